# 64-bit Windows on ARM: the DLL that ARM64 Explorer loads. Debian's MinGW gcc
# has no ARM64 target: clang, lld and llvm 16 compile and link, over
# mingw-w64 and LLVM's runtimes built from Debian's source packages, once per
# build folder (another build folder's copy may be named to share one).
set(TESSAVEL_MINGW_TRIPLE aarch64-w64-mingw32)
if(NOT TESSAVEL_MINGW_CLANG_DIR)
  set(TESSAVEL_MINGW_CLANG_DIR ${CMAKE_BINARY_DIR}/deps/arm64-toolchain CACHE PATH
    "The ARM64 toolchain, built on first use")
endif()
# Test projects that CMake makes to probe the compiler read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSAVEL_MINGW_CLANG_DIR)
execute_process(
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/build-arm64-toolchain.sh ${TESSAVEL_MINGW_CLANG_DIR}
  RESULT_VARIABLE tessavel_toolchain_result)
if(NOT tessavel_toolchain_result EQUAL 0)
  message(FATAL_ERROR "Building the ARM64 toolchain failed")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# The machine its PE files name in their headers.
set(TESSAVEL_PE_MACHINE 0xAA64)
# The type libraries: widl of the x64 target writes the same 64-bit kind.
set(TESSAVEL_WIDL x86_64-w64-mingw32-widl)
