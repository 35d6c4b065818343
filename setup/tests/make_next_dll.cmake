# A program that differs from SOURCE but works the same: SOURCE with bytes
# after its last section (NOTE, a line), where the loader never looks.
#   cmake -DSOURCE=... -DTARGET=... [-DNOTE=...] -P make_next_dll.cmake
if(NOT NOTE)
  set(NOTE "Tessavel upgrade test: the next version's DLL")
endif()
get_filename_component(folder ${TARGET} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE} ${TARGET})
file(APPEND ${TARGET} "${NOTE}\n")
