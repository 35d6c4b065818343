# 64-bit Windows: the DLL that 64-bit Explorer loads.
set(TESSAVEL_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# The machine its PE files name in their headers.
set(TESSAVEL_PE_MACHINE 0x8664)
