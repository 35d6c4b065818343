# A DLL that differs from SOURCE but works the same: SOURCE with bytes after
# its last section, where the loader never looks.
#   cmake -DSOURCE=... -DTARGET=... -P make_next_dll.cmake
get_filename_component(folder ${TARGET} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE} ${TARGET})
file(APPEND ${TARGET} "Tessavel upgrade test: the next version's DLL\n")
