# Crypto++ and GoogleTest for the target being built.

if(WIN32)
  # Crypto++ from Debian's source package, built once per build folder.
  # Another build folder's copy may be named here to share one build of it.
  set(TESSAVEL_CRYPTOPP_DIR ${PROJECT_BINARY_DIR}/deps/cryptopp CACHE PATH "Crypto++ for this target, built on first use")
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-cryptopp.sh ${TESSAVEL_MINGW_TRIPLE} ${TESSAVEL_CRYPTOPP_DIR}
            ${CMAKE_CXX_COMPILER} ${CMAKE_AR} ${CMAKE_RANLIB}
    RESULT_VARIABLE cryptopp_result)
  if(NOT cryptopp_result EQUAL 0)
    message(FATAL_ERROR "Building Crypto++ for ${TESSAVEL_MINGW_TRIPLE} failed")
  endif()
  add_library(CryptoPP::cryptopp STATIC IMPORTED GLOBAL)
  set_target_properties(CryptoPP::cryptopp PROPERTIES
    IMPORTED_LOCATION ${TESSAVEL_CRYPTOPP_DIR}/lib/libcrypto++.a
    INTERFACE_INCLUDE_DIRECTORIES ${TESSAVEL_CRYPTOPP_DIR}/include)
else()
  # Debian's libcrypto++-dev; its headers are reachable as <cryptopp/...>.
  find_library(TESSAVEL_CRYPTOPP_LIBRARY NAMES crypto++ cryptopp REQUIRED)
  find_path(TESSAVEL_CRYPTOPP_INCLUDE cryptopp/cryptlib.h REQUIRED)
  add_library(CryptoPP::cryptopp UNKNOWN IMPORTED GLOBAL)
  set_target_properties(CryptoPP::cryptopp PROPERTIES
    IMPORTED_LOCATION ${TESSAVEL_CRYPTOPP_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${TESSAVEL_CRYPTOPP_INCLUDE})
endif()

if(TESSAVEL_TESTS)
  # GoogleTest from the sources Debian's googletest package installs, built with
  # this build's compiler and flags (the sanitizers natively, MinGW otherwise).
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
endif()
