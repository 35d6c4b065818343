# Builds one MSI with wixl, the same bytes from the same inputs: the files
# it packs are copied into WORK with their times pinned at SOURCE_DATE_EPOCH,
# wixl runs at that time (faketime: it stamps the summary and the cabinet
# with the clock), and the PackageCode, which wixl draws at random, is set
# afterwards from a digest of everything the package holds. Signed when
# SIGN names the signing script.
#   cmake -DWORK=... -DOUTPUT=... -DFILES=id=path;... -DICON=... -DARCH=x64|x86
#         -DSOURCE_DATE_EPOCH=... -DPRODUCT_CODE=... -DPRODUCT_NAME=... -DPUBLISHER=...
#         -DWIXL=... -DMSIBUILD=... -DFAKETIME=...
#         [-DSIGN=sign.sh -DNAME=...] [-DWINDOWS11=yes -DSQL=file -DCOMPONENT_CONDITIONS=id=condition;...]
#         -P build_msi.cmake
# (SQL: statements msibuild adds after wixl; COMPONENT_CONDITIONS: the
# components' conditions, which wixl cannot write; both the Windows 11
# entry's, windows11.cmake.)
cmake_minimum_required(VERSION 3.25)

set(digest_input "${ARCH} ${PRODUCT_CODE}")
file(REMOVE_RECURSE ${WORK}/files)
foreach(entry IN LISTS FILES)
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${entry}")
  set(id ${CMAKE_MATCH_1})
  set(source ${CMAKE_MATCH_2})
  get_filename_component(file_name ${source} NAME)
  file(MAKE_DIRECTORY ${WORK}/files/${id})
  file(COPY_FILE ${source} ${WORK}/files/${id}/${file_name})
  file(SHA256 ${source} digest)
  string(APPEND digest_input " ${id}=${digest}")
endforeach()
file(COPY_FILE ${ICON} ${WORK}/tessavel.ico)
# Every fragment msi.cmake configured and the rows msi_registry_rows wrote.
file(GLOB fragments ${WORK}/*.wxi)
if(SQL)
  list(APPEND fragments ${WORK}/${SQL})
endif()
foreach(input IN LISTS fragments ITEMS ${WORK}/tessavel.wxs ${WORK}/tessavel.ico)
  file(SHA256 ${input} digest)
  string(APPEND digest_input " ${digest}")
endforeach()
file(GLOB_RECURSE packed ${WORK}/files/* ${WORK}/tessavel.ico)
execute_process(COMMAND touch -h -d @${SOURCE_DATE_EPOCH} ${packed} COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND date -u -d @${SOURCE_DATE_EPOCH} "+%Y-%m-%d %H:%M:%S"
  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(built ${WORK}/built.msi)
file(REMOVE ${built})
# wixl resolves sources relative to its working folder only.
if(NOT WINDOWS11)
  set(WINDOWS11 no)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${FAKETIME} -f "@${date}"
    ${WIXL} -a ${ARCH} -D Arch=${ARCH} -D Windows11=${WINDOWS11} -o built.msi tessavel.wxs
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 300)
if(NOT result EQUAL 0 OR NOT EXISTS ${built})
  message(FATAL_ERROR "wixl could not make ${NAME}: ${errors}")
endif()
# wixl carries on past what it cannot read; its warnings are errors here.
if(errors MATCHES "WARNING|CRITICAL")
  message(FATAL_ERROR "wixl warned while making ${NAME}:\n${errors}")
endif()

# What wixl cannot write: the statements, then the components' conditions.
if(SQL)
  file(STRINGS ${WORK}/${SQL} statements REGEX "^INSERT ")
  foreach(statement IN LISTS statements)
    execute_process(COMMAND ${MSIBUILD} ${built} -q "${statement}" RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 60)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "msibuild could not add to ${NAME}: ${statement}: ${errors}")
    endif()
  endforeach()
endif()
foreach(entry IN LISTS COMPONENT_CONDITIONS)
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${entry}")
  set(component ${CMAKE_MATCH_1})
  execute_process(COMMAND ${MSIBUILD} ${built}
      -q "UPDATE `Component` SET `Condition` = '${CMAKE_MATCH_2}' WHERE `Component` = '${component}'"
    RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "msibuild could not set the condition of ${component} in ${NAME}: ${errors}")
  endif()
endforeach()

string(UUID package_code NAMESPACE ${PRODUCT_CODE} NAME "${digest_input}" TYPE SHA1 UPPER)
if(ARCH STREQUAL "x64")
  set(template "x64;1033")
else()
  set(template "Intel;1033")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${FAKETIME} -f "@${date}"
    ${MSIBUILD} ${built} -s "${PRODUCT_NAME}" "${PUBLISHER}" "${template}" "{${package_code}}"
  RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msibuild could not set the PackageCode of ${NAME}: ${errors}")
endif()
if(SIGN)
  execute_process(COMMAND ${SIGN} ${built} ${NAME} RESULT_VARIABLE result TIMEOUT 300)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not sign ${NAME}")
  endif()
endif()
get_filename_component(output_folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_folder})
file(RENAME ${built} ${OUTPUT})
