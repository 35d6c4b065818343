# Shared by the MinGW-w64 toolchain files; TESSAVEL_MINGW_TRIPLE names the
# target. Debian's gcc serves x86 and x64; ARM64 takes the clang toolchain
# that scripts/build-arm64-toolchain.sh builds, named by TESSAVEL_MINGW_CLANG_DIR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TESSAVEL_MINGW_TRIPLE})

if(TESSAVEL_MINGW_CLANG_DIR)
  set(tessavel_tools ${TESSAVEL_MINGW_CLANG_DIR}/bin/${TESSAVEL_MINGW_TRIPLE})
  set(CMAKE_C_COMPILER   ${tessavel_tools}-clang)
  set(CMAKE_CXX_COMPILER ${tessavel_tools}-clang++)
  set(CMAKE_FIND_ROOT_PATH ${TESSAVEL_MINGW_CLANG_DIR}/sysroot)
else()
  # The posix thread model gives std::thread and std::mutex; the win32 model lacks them.
  set(tessavel_tools ${TESSAVEL_MINGW_TRIPLE})
  set(CMAKE_C_COMPILER   ${tessavel_tools}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${tessavel_tools}-g++-posix)
  set(CMAKE_FIND_ROOT_PATH /usr/${TESSAVEL_MINGW_TRIPLE})
endif()
set(CMAKE_RC_COMPILER  ${tessavel_tools}-windres)
set(TESSAVEL_OBJDUMP   ${tessavel_tools}-objdump)
set(CMAKE_AR           ${tessavel_tools}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${tessavel_tools}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything links the C and C++ runtimes (and winpthreads) statically, so the
# DLL and the test programs import system DLLs only and load on a clean Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
