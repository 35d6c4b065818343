# Checks the export and import tables of a built DLL with objdump:
#   cmake -DOBJDUMP=... -DDLL=... -P check_dll_file.cmake
# The shell loads the DLL by the four COM entry points, by name; the DLL must
# import nothing but system DLLs, so that it loads on a clean Windows and no
# runtime DLL planted beside it can be picked up.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

set(failures "")
if(NOT dump MATCHES "Name[ \t]+[0-9a-fA-F]+[ \t]+Tessavel\\.DLL")
  list(APPEND failures "the export directory does not name the module Tessavel.DLL")
endif()

# Ordinals 1 to 4, in alphabetical order of the names.
set(ordinal 1)
foreach(name DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
  if(NOT dump MATCHES "\\[[ ]*[0-9]+\\] \\+base\\[[ ]*${ordinal}\\][ ]+[0-9a-fA-F]+ Export RVA[^\n]*\n?[^\n]*${name}"
     AND NOT dump MATCHES "[ \t]${ordinal}[ \t]+[0-9a-fA-F]+[ \t]+${name}")
    list(APPEND failures "${name} is not exported by name with ordinal ${ordinal}")
  endif()
  math(EXPR ordinal "${ordinal} + 1")
endforeach()
string(REGEX MATCHALL "\\[Ordinal/Name Pointer\\] Table[^\n]*" tables "${dump}")
string(REGEX MATCHALL "\n[ \t]+\\[[ ]*[0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*" exported "${dump}")
list(LENGTH exported export_count)
if(NOT export_count EQUAL 4)
  list(APPEND failures "expected exactly 4 exports, found ${export_count}: ${exported}")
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
message(STATUS "${DLL}: 4 exports with ordinals 1-4, module Tessavel.DLL; ${text}")
