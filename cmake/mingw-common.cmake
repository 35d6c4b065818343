# Shared by both MinGW-w64 toolchain files; TESSAVEL_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TESSAVEL_MINGW_TRIPLE})

# The posix thread model gives std::thread and std::mutex; the win32 model lacks them.
set(CMAKE_C_COMPILER   ${TESSAVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSAVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TESSAVEL_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${TESSAVEL_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${TESSAVEL_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TESSAVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything links the C and C++ runtimes (and winpthreads) statically, so the
# DLL and the test programs import system DLLs only and load on a clean Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
