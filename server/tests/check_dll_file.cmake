cmake_policy(SET CMP0057 NEW)
# Checks the export and import tables of a built DLL with objdump:
#   cmake -DOBJDUMP=... -DDLL=... [-DMODULE_NAME=...] [-DEXPORTS=ordinal:name,...] [-DNO_EXPORTS=ON]
#         -P check_dll_file.cmake
# The shell loads the DLL by its COM entry points, by name; the DLL must
# import nothing but system DLLs, so that it loads on a clean Windows and no
# runtime DLL planted beside it can be picked up. Without MODULE_NAME and
# EXPORTS, the DLL checked is Tessavel.dll with its four entry points; with
# NO_EXPORTS, a program that exports nothing, whose imports are checked alike.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

if(NOT DEFINED MODULE_NAME)
  set(MODULE_NAME Tessavel.DLL)
endif()
if(NOT DEFINED EXPORTS)
  set(EXPORTS "1:DllCanUnloadNow,2:DllGetClassObject,3:DllRegisterServer,4:DllUnregisterServer")
endif()
# Commas on the command line, where a semicolon would split the argument.
string(REPLACE "," ";" EXPORTS "${EXPORTS}")

set(failures "")
string(REPLACE "." "\\." module_pattern "${MODULE_NAME}")
if(NO_EXPORTS)
  if(dump MATCHES "The Export Tables")
    list(APPEND failures "it has an export table")
  endif()
elseif(NOT dump MATCHES "Name[ \t]+[0-9a-fA-F]+[ \t]+${module_pattern}")
  list(APPEND failures "the export directory does not name the module ${MODULE_NAME}")
endif()

# Ordinals from 1, in alphabetical order of the names. objdump lists each
# name with its index into the address table; the ordinal adds the base.
string(REGEX MATCH "Ordinal Base ([0-9]+)" base_line "${dump}")
set(base ${CMAKE_MATCH_1})
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n?)+)" table "${dump}")
string(REGEX MATCHALL "\\[[ 0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*" exported "${CMAKE_MATCH_1}")
set(found "")
foreach(entry IN LISTS exported)
  string(REGEX REPLACE "\\[ *([0-9]+)\\] (.*)" "\\1;\\2" pair "${entry}")
  list(GET pair 0 index)
  list(GET pair 1 name)
  math(EXPR ordinal "${index} + ${base}")
  list(APPEND found "${ordinal}:${name}")
endforeach()
if(NOT NO_EXPORTS AND NOT found STREQUAL EXPORTS)
  list(APPEND failures "exports are [${found}], expected [${EXPORTS}]")
endif()

set(system_dlls
  kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll shlwapi.dll ole32.dll oleaut32.dll
  msvcrt.dll uuid.dll psapi.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: ([^ \t\r\n]+).*" "\\1" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    list(APPEND failures "imports ${dll}, which is not a system DLL")
  endif()
endforeach()
if(imports STREQUAL "")
  list(APPEND failures "no import table found")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
list(JOIN imports ", " text)
list(LENGTH EXPORTS export_count)
if(NO_EXPORTS)
  message(STATUS "${DLL}: no exports; ${text}")
  return()
endif()
message(STATUS "${DLL}: ${export_count} exports with ordinals 1-${export_count}, module ${MODULE_NAME}; ${text}")
