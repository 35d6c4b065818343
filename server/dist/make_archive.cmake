# Packs a release archive: the DLL, its install text and the DLL's SHA-256.
#   cmake -DDLL=... -DINSTALL_TEXT=... -DSTAGE=... -DARCHIVE=... -DSOURCE_DATE_EPOCH=... -P make_archive.cmake
# The same inputs give the same archive, byte for byte: the members in a fixed
# order, each with the commit's time and fixed permissions, and no extra
# fields (CMake's own zip writer stores each file's change time, which no
# one can set).
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${DLL} DESTINATION ${STAGE})
file(COPY ${INSTALL_TEXT} DESTINATION ${STAGE})
get_filename_component(dll_name ${DLL} NAME)
file(SHA256 ${STAGE}/${dll_name} digest)
# The form sha256sum writes and checks: digest, two spaces, file name.
file(WRITE ${STAGE}/${dll_name}.sha256 "${digest}  ${dll_name}\n")
get_filename_component(text_name ${INSTALL_TEXT} NAME)
set(members ${dll_name} ${text_name} ${dll_name}.sha256)
foreach(member IN LISTS members)
  file(CHMOD ${STAGE}/${member} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND touch -d @${SOURCE_DATE_EPOCH} ${STAGE}/${member})
endforeach()
file(REMOVE ${ARCHIVE})
# zip writes local times: UTC, for the same bytes in every time zone.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -q ${ARCHIVE} ${members}
  WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not write ${ARCHIVE}")
endif()
message(STATUS "${ARCHIVE}: SHA-256 of ${dll_name} ${digest}")
