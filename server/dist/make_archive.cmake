# Packs a release archive: the DLL, its install text and the DLL's SHA-256.
#   cmake -DDLL=... -DINSTALL_TEXT=... -DSTAGE=... -DARCHIVE=... -P make_archive.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${DLL} DESTINATION ${STAGE})
file(COPY ${INSTALL_TEXT} DESTINATION ${STAGE})
get_filename_component(dll_name ${DLL} NAME)
file(SHA256 ${STAGE}/${dll_name} digest)
# The form sha256sum writes and checks: digest, two spaces, file name.
file(WRITE ${STAGE}/${dll_name}.sha256 "${digest}  ${dll_name}\n")
get_filename_component(text_name ${INSTALL_TEXT} NAME)
file(REMOVE ${ARCHIVE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip ${dll_name} ${text_name} ${dll_name}.sha256
  WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not write ${ARCHIVE}")
endif()
message(STATUS "${ARCHIVE}: SHA-256 of ${dll_name} ${digest}")
