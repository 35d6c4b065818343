# tessavel_nsis_installed_files(OUTPUT file): writes the list of
# installed_files.cmake (included before, with what it derives) as NSIS, for
# the setup's scripts:
#   INSTALLED_<ID>_NAME, _DIR (the folder as the setup names it: $Folder64,
#   $Folder32, $INSTDIR), _PATH (_DIR\_NAME), _FOLDER (64, 32, install),
#   _REGISTER (64, 32, or none) and _STEP (main or windows11, as the list
#   derives it);
#   INSTALLED_<ID>_UNINSTALLER, defined for the uninstaller itself, which the
#   setup writes rather than carries;
#   INSTALLED_<ID>_CARRIED, defined when the setup carries the file;
#   INSTALLED_<ID>_PATH_OF_EARLIER, defined when an earlier entry has the
#   same place (a file counted once);
#   Var Here_<ID>  1 when this setup puts the file on this Windows: a kind of
#                  Windows the file is for (targets.nsh decides each kind)
#                  and, but for the uninstaller, the setup carries it
#                  (makensis -DINSTALLED_<ID>_SOURCE=file);
#   Var Aside_<ID> where the install step moved the file it replaced;
#   Var Placed_<ID> 1 once the install step has put the new file in place;
#   Var On_<kind>  for each kind of Windows, 1 when this Windows is one
#                  (targets.nsh sets them), and On_windows11, 1 on any of
#                  Windows 11's kinds (DecideInstalledFiles sets it);
#   ForgetWindowsKinds, which sets every On_<kind> to 0;
#   DecideInstalledFiles, which sets every Here_<ID> and On_windows11;
#   ForEachInstalledFile MACRO and ForEachInstalledFileReversed MACRO, which
#   insert MACRO with each ID, in the list's order or the other way round;
#   and so, over the files of one kind only: ForEachMainFile[Reversed] (the
#   install step's), ForEachWindows11File[Reversed] (the Windows 11 entry's
#   that the setup carries) and ForEachRegisteredFile[Reversed] (in the
#   order they are registered).
function(tessavel_nsis_installed_files)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT" "")
  # The install step writes and registers its files in one pass, and the
  # uninstaller, the rollback and the repair register them in the
  # registration order: so the pass takes the files in the list's order, but
  # the registered ones, in the places the list gives them, in the
  # registration order (TESSAVEL_INSTALLED_REGISTERED_FILES).
  set(main_order "")
  set(registered_in_turn "")
  foreach(id IN LISTS TESSAVEL_INSTALLED_REGISTERED_FILES)
    if(id IN_LIST TESSAVEL_INSTALLED_MAIN_FILES)
      list(APPEND registered_in_turn ${id})
    endif()
  endforeach()
  foreach(id IN LISTS TESSAVEL_INSTALLED_MAIN_FILES)
    if(TESSAVEL_INSTALLED_${id}_REGISTER)
      list(POP_FRONT registered_in_turn id)
    endif()
    list(APPEND main_order ${id})
  endforeach()
  set(dir_64 "$Folder64")
  set(dir_32 "$Folder32")
  set(dir_install "$INSTDIR")
  set(text "; What ${TESSAVEL_PRODUCT_NAME} installs, written from installed_files.cmake when the release\n")
  string(APPEND text "; is configured: change that list, not this file.\n")
  string(APPEND text "!ifndef TESSAVEL_INSTALLED_FILES_NSH\n!define TESSAVEL_INSTALLED_FILES_NSH\n")
  set(forget "!macro ForgetWindowsKinds\n")
  foreach(kind IN LISTS TESSAVEL_INSTALLED_WINDOWS_KINDS)
    string(APPEND text "Var On_${kind}\n")
    string(APPEND forget "  StrCpy $On_${kind} 0\n")
  endforeach()
  string(APPEND text "Var On_windows11\n${forget}!macroend\n")
  set(decide "!macro DecideInstalledFiles\n  StrCpy $On_windows11 0\n")
  set(condition "\${If}")
  foreach(kind IN LISTS TESSAVEL_INSTALLED_WINDOWS11_KINDS)
    string(APPEND decide "  ${condition} $On_${kind} == 1\n")
    set(condition "\${OrIf}")
  endforeach()
  string(APPEND decide "    StrCpy $On_windows11 1\n  \${EndIf}\n")
  foreach(loop IN ITEMS InstalledFile MainFile Windows11File RegisteredFile)
    set(loop_${loop} "")
    set(reversed_${loop} "")
  endforeach()
  foreach(id IN LISTS TESSAVEL_INSTALLED_FILES)
    set(folder ${TESSAVEL_INSTALLED_${id}_FOLDER})
    set(register ${TESSAVEL_INSTALLED_${id}_REGISTER})
    if(NOT register)
      set(register none)
    endif()
    set(dir "${dir_${folder}}")
    set(name "${TESSAVEL_INSTALLED_${id}_NAME}")
    string(APPEND text "!define INSTALLED_${id}_NAME \"${name}\"\n")
    string(APPEND text "!define INSTALLED_${id}_DIR \"${dir}\"\n")
    string(APPEND text "!define INSTALLED_${id}_PATH \"${dir}\\${name}\"\n")
    string(APPEND text "!define INSTALLED_${id}_FOLDER ${folder}\n")
    string(APPEND text "!define INSTALLED_${id}_REGISTER ${register}\n")
    string(APPEND text "!define INSTALLED_${id}_STEP ${TESSAVEL_INSTALLED_${id}_STEP}\n")
    if(TESSAVEL_INSTALLED_${id}_SAME_PLACE_AS)
      string(APPEND text "!define INSTALLED_${id}_PATH_OF_EARLIER\n")
    endif()
    if(TESSAVEL_INSTALLED_${id}_FROM STREQUAL "UNINSTALLER")
      string(APPEND text "!define INSTALLED_${id}_UNINSTALLER\n!define INSTALLED_${id}_CARRIED\n")
    else()
      string(APPEND text "!ifdef INSTALLED_${id}_SOURCE\n  !define INSTALLED_${id}_CARRIED\n!endif\n")
    endif()
    string(APPEND text "Var Here_${id}\nVar Aside_${id}\nVar Placed_${id}\n")
    string(APPEND decide "  StrCpy $Here_${id} 0\n  !ifdef INSTALLED_${id}_CARRIED\n")
    set(condition "\${If}")
    foreach(kind IN LISTS TESSAVEL_INSTALLED_${id}_WINDOWS)
      string(APPEND decide "  ${condition} $On_${kind} == 1\n")
      set(condition "\${OrIf}")
    endforeach()
    string(APPEND decide "    StrCpy $Here_${id} 1\n  \${EndIf}\n  !endif\n")
    set(insert "  !insertmacro \${MACRO} ${id}\n")
    string(APPEND loop_InstalledFile "${insert}")
    string(PREPEND reversed_InstalledFile "${insert}")
    if(TESSAVEL_INSTALLED_${id}_STEP STREQUAL "windows11")
      # Only the files the setup carries: without them there is no entry.
      set(step_insert "  !ifdef INSTALLED_${id}_CARRIED\n  ${insert}  !endif\n")
      string(APPEND loop_Windows11File "${step_insert}")
      string(PREPEND reversed_Windows11File "${step_insert}")
    endif()
  endforeach()
  # The install step's files in their pass's order, the registered files in
  # the registration order.
  foreach(loop_and_ids IN ITEMS "MainFile;main_order" "RegisteredFile;TESSAVEL_INSTALLED_REGISTERED_FILES")
    list(GET loop_and_ids 0 loop)
    list(GET loop_and_ids 1 ids)
    foreach(id IN LISTS ${ids})
      string(APPEND loop_${loop} "  !insertmacro \${MACRO} ${id}\n")
      string(PREPEND reversed_${loop} "  !insertmacro \${MACRO} ${id}\n")
    endforeach()
  endforeach()
  string(APPEND text "${decide}!macroend\n")
  foreach(loop IN ITEMS InstalledFile MainFile Windows11File RegisteredFile)
    string(APPEND text "!macro ForEach${loop} MACRO\n${loop_${loop}}!macroend\n")
    string(APPEND text "!macro ForEach${loop}Reversed MACRO\n${reversed_${loop}}!macroend\n")
  endforeach()
  string(APPEND text "!endif\n")
  file(CONFIGURE OUTPUT ${arg_OUTPUT} CONTENT "${text}" @ONLY)
endfunction()
