# Unpacks a release archive and checks that it holds what it says: the DLL
# (the one built, with its COM exports), the install text, and a SHA-256 that
# matches the DLL.
#   cmake -DARCHIVE=... -DBUILT_DLL=... -DOBJDUMP=... -DCHECK_DLL=... -DWORK=... -P check_archive.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${ARCHIVE} does not unpack")
endif()
file(GLOB entries RELATIVE ${WORK} ${WORK}/*)
list(SORT entries)
if(NOT entries STREQUAL "INSTALL.txt;Tessavel.dll;Tessavel.dll.sha256")
  message(FATAL_ERROR "${ARCHIVE} holds [${entries}]")
endif()

file(READ ${WORK}/Tessavel.dll.sha256 recorded)
file(SHA256 ${WORK}/Tessavel.dll actual)
if(NOT recorded STREQUAL "${actual}  Tessavel.dll\n")
  message(FATAL_ERROR "Tessavel.dll.sha256 reads '${recorded}', the DLL's SHA-256 is ${actual}")
endif()
file(SHA256 ${BUILT_DLL} built)
if(NOT built STREQUAL actual)
  message(FATAL_ERROR "the archive's DLL is not the one built")
endif()

file(READ ${WORK}/INSTALL.txt install_text)
foreach(needed "regsvr32" "regsvr32.exe /u" "administrator")
  string(FIND "${install_text}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "INSTALL.txt does not mention '${needed}'")
  endif()
endforeach()

set(DLL ${WORK}/Tessavel.dll)
include(${CHECK_DLL})
