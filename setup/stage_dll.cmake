# Copies a built DLL to where the release files are made from, and signs the
# copy when a certificate is set (SIGN: the signing script, or empty).
#   cmake -DSOURCE=... -DTARGET=... -DSIGN=... [-DNAME=...] -P stage_dll.cmake
# (NAME: how the signing messages call the DLL)
get_filename_component(folder ${TARGET} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE} ${TARGET})
if(SIGN)
  if(NOT NAME)
    set(NAME ${TARGET})
  endif()
  execute_process(COMMAND ${SIGN} ${TARGET} "${NAME}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE ${TARGET})
    message(FATAL_ERROR "could not sign ${NAME} (${TARGET})")
  endif()
endif()
