# tessavel_nsis_installed_files(OUTPUT file): writes the list of
# installed_files.cmake (included before) as NSIS, for the setup's scripts:
#   INSTALLED_<ID>_NAME, _DIR (the folder as the setup names it: $Folder64,
#   $Folder32, $INSTDIR), _FOLDER (64, 32, install), _REGISTER (64, 32, or
#   none) and _STEP (main: written by the install step, which fails as a
#   whole; windows11: written with the Windows 11 entry, whose failure loses
#   only that entry; uninstaller: the uninstaller itself);
#   INSTALLED_<ID>_CARRIED, defined when the setup carries the file;
#   INSTALLED_<ID>_PATH_OF_EARLIER, defined when an earlier entry has the
#   same folder and name (the x64 and the ARM64 file of one place: a file
#   counted once);
#   Var Here_<ID>  1 when this setup puts the file on this Windows: a kind of
#                  Windows the file is for (targets.nsh decides each kind)
#                  and, but for the uninstaller, the setup carries it
#                  (makensis -DINSTALLED_<ID>_SOURCE=file);
#   Var Aside_<ID> where the install step moved the file it replaced;
#   Var Placed_<ID> 1 once the install step has put the new file in place;
#   DecideInstalledFiles, which sets every Here_<ID>;
#   ForEachInstalledFile MACRO and ForEachInstalledFileReversed MACRO, which
#   insert MACRO with each ID, in the list's order or the other way round.
function(tessavel_nsis_installed_files)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT" "")
  set(dir_64 "$Folder64")
  set(dir_32 "$Folder32")
  set(dir_install "$INSTDIR")
  set(text "; What Tessavel installs, written from installed_files.cmake when the release\n")
  string(APPEND text "; is configured: change that list, not this file.\n")
  string(APPEND text "!ifndef TESSAVEL_INSTALLED_FILES_NSH\n!define TESSAVEL_INSTALLED_FILES_NSH\n")
  set(decide "!macro DecideInstalledFiles\n")
  set(each "!macro ForEachInstalledFile MACRO\n")
  set(reversed "")
  set(places "")
  foreach(id IN LISTS TESSAVEL_INSTALLED_FILES)
    set(folder ${TESSAVEL_INSTALLED_${id}_FOLDER})
    set(register ${TESSAVEL_INSTALLED_${id}_REGISTER})
    if(NOT register)
      set(register none)
    endif()
    set(kinds ${TESSAVEL_INSTALLED_${id}_WINDOWS})
    if(TESSAVEL_INSTALLED_${id}_FROM STREQUAL "UNINSTALLER")
      set(step uninstaller)
    else()
      list(FILTER kinds EXCLUDE REGEX "^windows11_")
      if(kinds)
        set(step main)
      else()
        set(step windows11)
      endif()
      set(kinds ${TESSAVEL_INSTALLED_${id}_WINDOWS})
    endif()
    string(APPEND text "!define INSTALLED_${id}_NAME \"${TESSAVEL_INSTALLED_${id}_NAME}\"\n")
    string(APPEND text "!define INSTALLED_${id}_DIR \"${dir_${folder}}\"\n")
    string(APPEND text "!define INSTALLED_${id}_FOLDER ${folder}\n")
    string(APPEND text "!define INSTALLED_${id}_REGISTER ${register}\n")
    string(APPEND text "!define INSTALLED_${id}_STEP ${step}\n")
    set(place "${folder}/${TESSAVEL_INSTALLED_${id}_NAME}")
    if(place IN_LIST places)
      string(APPEND text "!define INSTALLED_${id}_PATH_OF_EARLIER\n")
    endif()
    list(APPEND places "${place}")
    if(step STREQUAL "uninstaller")
      string(APPEND text "!define INSTALLED_${id}_CARRIED\n")
    else()
      string(APPEND text "!ifdef INSTALLED_${id}_SOURCE\n  !define INSTALLED_${id}_CARRIED\n!endif\n")
    endif()
    string(APPEND text "Var Here_${id}\nVar Aside_${id}\nVar Placed_${id}\n")
    string(APPEND decide "  StrCpy $Here_${id} 0\n  !ifdef INSTALLED_${id}_CARRIED\n")
    set(condition "\${If}")
    foreach(kind IN LISTS kinds)
      string(APPEND decide "  ${condition} $On_${kind} == 1\n")
      set(condition "\${OrIf}")
    endforeach()
    string(APPEND decide "    StrCpy $Here_${id} 1\n  \${EndIf}\n  !endif\n")
    string(APPEND each "  !insertmacro \${MACRO} ${id}\n")
    string(PREPEND reversed "  !insertmacro \${MACRO} ${id}\n")
  endforeach()
  string(APPEND text "${decide}!macroend\n${each}!macroend\n")
  string(APPEND text "!macro ForEachInstalledFileReversed MACRO\n${reversed}!macroend\n!endif\n")
  file(CONFIGURE OUTPUT ${arg_OUTPUT} CONTENT "${text}" @ONLY)
endfunction()
