cmake_policy(SET CMP0057 NEW)
# Checks the machine, the export and the import tables of a built DLL with
# objdump (binutils' or llvm's, whose listings differ) and llvm-readobj:
#   cmake -DOBJDUMP=... -DREADOBJ=... -DMACHINE=0x... -DDLL=... [-DMODULE_NAME=...]
#         [-DEXPORTS=ordinal:name,...] [-DNO_EXPORTS=ON] -P check_dll_file.cmake
# Explorer loads only a DLL of its own machine; the shell loads the DLL by its
# COM entry points, by name; the DLL must import nothing but system DLLs, so
# that it loads on a clean Windows and no runtime DLL planted beside it can be
# picked up. Without MODULE_NAME and EXPORTS, the DLL checked is Tessavel.dll
# with its four entry points; with NO_EXPORTS, a program that exports nothing,
# whose machine and imports are checked alike.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()
execute_process(COMMAND ${READOBJ} --file-headers ${DLL} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "llvm-readobj failed on ${DLL}")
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
string(REGEX MATCH "Machine: [A-Z0-9_]+ \\((0x[0-9A-Fa-f]+)\\)" machine_line "${headers}")
string(TOUPPER "${CMAKE_MATCH_1}" machine)
string(TOUPPER "${MACHINE}" wanted_machine)
if(NOT machine STREQUAL wanted_machine)
  list(APPEND failures "the machine is ${machine}, expected ${wanted_machine}")
endif()

# A module's name is compared as Windows compares it, whatever its case
# (binutils writes Tessavel.DLL, lld Tessavel.dll).
string(TOLOWER "${dump}" lower_dump)
string(TOLOWER "${MODULE_NAME}" module_pattern)
string(REPLACE "." "\\." module_pattern "${module_pattern}")
if(NO_EXPORTS)
  if(dump MATCHES "The Export Tables" OR dump MATCHES "Export Table:")
    list(APPEND failures "it has an export table")
  endif()
elseif(NOT lower_dump MATCHES "name[ \t]+[0-9a-f]+[ \t]+${module_pattern}[\r\n]"
   AND NOT lower_dump MATCHES "dll name: ${module_pattern}[\r\n]")
  list(APPEND failures "the export directory does not name the module ${MODULE_NAME}")
endif()

# Ordinals from 1, in alphabetical order of the names. binutils' objdump
# lists each name with its index into the address table (the ordinal adds the
# base); llvm's lists the ordinals themselves.
set(found "")
if(dump MATCHES "Export Table:\n DLL name: [^\n]+\n Ordinal base: [0-9]+\n Ordinal +RVA +Name\n(( +[0-9]+ +0x[0-9a-f]+ +[^\n]+\n?)+)")
  string(REGEX MATCHALL " +[0-9]+ +0x[0-9a-f]+ +[A-Za-z_][A-Za-z0-9_@]*" exported "${CMAKE_MATCH_1}")
  foreach(entry IN LISTS exported)
    string(REGEX REPLACE " +([0-9]+) +0x[0-9a-f]+ +(.*)" "\\1:\\2" pair "${entry}")
    list(APPEND found "${pair}")
  endforeach()
else()
  string(REGEX MATCH "Ordinal Base ([0-9]+)" base_line "${dump}")
  set(base ${CMAKE_MATCH_1})
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n?)+)" table "${dump}")
  string(REGEX MATCHALL "\\[[ 0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*" exported "${CMAKE_MATCH_1}")
  foreach(entry IN LISTS exported)
    string(REGEX REPLACE "\\[ *([0-9]+)\\] (.*)" "\\1;\\2" pair "${entry}")
    list(GET pair 0 index)
    list(GET pair 1 name)
    math(EXPR ordinal "${index} + ${base}")
    list(APPEND found "${ordinal}:${name}")
  endforeach()
endif()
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
  message(STATUS "${DLL}: machine ${machine}, no exports; ${text}")
  return()
endif()
message(STATUS "${DLL}: machine ${machine}, ${export_count} exports with ordinals 1-${export_count}, module ${MODULE_NAME}; ${text}")
