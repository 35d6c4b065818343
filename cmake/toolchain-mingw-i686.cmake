# 32-bit Windows: the product, the DLL that 32-bit Explorer loads.
set(TESSAVEL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# The machine its PE files name in their headers.
set(TESSAVEL_PE_MACHINE 0x14C)
