# What Tessavel installs: every file, once. The NSIS setup's writes, its
# clean-up of deletions due at restart, the Uninstall entry's EstimatedSize
# and the uninstaller's removals are generated from this list
# (nsis_installed_files.cmake), and the MSI reads it too.
#
# One entry a line, each a call that a line-based tool can read as well as
# CMake, by splitting the text between the parentheses at blanks (no value
# holds a blank, a quote, a parenthesis or a semicolon):
#
#   tessavel_installed_file(ID NAME file FROM source FOLDER folder WINDOWS kind... [REGISTER bits])
#
#   ID       the entry's own name, [a-z0-9_]: the variables and NSIS defines
#            of the entry are named after it (TESSAVEL_INSTALLED_<ID>_NAME, ...)
#   NAME     the file's name in its folder
#   FROM     where the file comes from in the build: a variable of the
#            release project that holds the file's path, either one that a
#            Windows build's release-inputs.cmake sets
#            (TESSAVEL_RELEASE_<arch>_<what>: a program of that build, staged
#            into stage/<arch>/ and signed when the release is), or one that
#            the release project sets itself (explorer_package, the Windows
#            11 package; package_script, its PowerShell steps; the logos,
#            package/package.cmake); or UNINSTALLER, the uninstaller that the
#            setup writes
#   FOLDER   64       the 64-bit folder (Program Files\Tessavel, or the folder
#                     /D names), on 64-bit Windows only
#            32       the 32-bit folder (Program Files (x86)\Tessavel, or
#                     <folder>\x86, on 64-bit Windows; the install folder on
#                     32-bit Windows)
#            install  the install folder, where the uninstaller is: the
#                     64-bit folder on 64-bit Windows, the 32-bit one on 32-bit
#   WINDOWS  every kind of Windows that gets the file:
#            windows_x64     64-bit Windows on an x64 processor, any version
#            windows_arm64   64-bit Windows on an ARM64 processor, any version
#            windows_x86     32-bit Windows
#            windows11_x64   Windows 11 (TESSAVEL_WINDOWS11_BUILD on) on an x64 processor,
#                            and only when the setup carries the file (a file
#                            for this kind alone is part of the Windows 11
#                            entry: its failure loses that entry, not the setup)
#            windows11_arm64 the same on an ARM64 processor
#            (windows_x64 and windows_arm64 include Windows 11: a file for
#            every 64-bit Windows on that processor names that kind alone)
#   REGISTER 64 or 32: registered by that bitness's regsvr32 (the 64-bit one
#            in System32, the 32-bit one in SysWOW64 or, on 32-bit Windows, in
#            System32); without it the file is not registered
#
# To add a file, add a line. To add a kind of Windows, name it in the
# WINDOWS of the lines it gets and in TESSAVEL_INSTALLED_WINDOWS_KINDS below,
# and decide it in targets.nsh (FindTargets sets $On_<kind>); the format
# stays as it is.
#
# Included (after setup/product.cmake), the list sets TESSAVEL_INSTALLED_FILES
# (the IDs, in order) and, for each ID, TESSAVEL_INSTALLED_<ID>_NAME, _FROM,
# _FOLDER, _WINDOWS (a list) and _REGISTER ("" for none); and what follows
# from them, once, for every format the list is written into:
#   TESSAVEL_INSTALLED_<ID>_STEP   main: written by the install step, which
#                                  fails as a whole (the uninstaller too);
#                                  windows11: a file for Windows 11's kinds
#                                  alone, written with the Windows 11 entry,
#                                  whose failure loses only that entry
#   TESSAVEL_INSTALLED_<ID>_PLACE  FOLDER/NAME, where it goes
#   TESSAVEL_INSTALLED_<ID>_SAME_PLACE_AS  the earlier entry of the same place
#                                  (the x64 and the ARM64 file of one place:
#                                  one file on any Windows), "" for none
#   TESSAVEL_INSTALLED_MAIN_FILES, TESSAVEL_INSTALLED_WINDOWS11_FILES
#                                  the IDs of each step, in the list's order
#   TESSAVEL_INSTALLED_REGISTERED_FILES  the registered IDs in the order they
#                                  are registered: by bitness as
#                                  TESSAVEL_REGISTRATION_ORDER says, then in
#                                  the list's order
#   TESSAVEL_INSTALLED_WINDOWS_KINDS, TESSAVEL_INSTALLED_WINDOWS11_KINDS
#                                  the kinds of Windows, and Windows 11's

set(TESSAVEL_INSTALLED_WINDOWS_KINDS windows_x64 windows_arm64 windows_x86 windows11_x64 windows11_arm64)
set(TESSAVEL_INSTALLED_WINDOWS11_KINDS ${TESSAVEL_INSTALLED_WINDOWS_KINDS})
list(FILTER TESSAVEL_INSTALLED_WINDOWS11_KINDS INCLUDE REGEX "^windows11_")
set(TESSAVEL_INSTALLED_FILES "")

macro(tessavel_installed_file id)
  cmake_parse_arguments(tessavel_file "" "NAME;FROM;FOLDER;REGISTER" "WINDOWS" ${ARGN})
  if(NOT "${id}" MATCHES "^[a-z0-9_]+$" OR "${id}" IN_LIST TESSAVEL_INSTALLED_FILES)
    message(FATAL_ERROR "installed_files.cmake: '${id}' is no new [a-z0-9_] ID")
  endif()
  if(NOT tessavel_file_NAME OR NOT tessavel_file_FROM OR NOT tessavel_file_WINDOWS
      OR NOT "${tessavel_file_FOLDER}" MATCHES "^(64|32|install)$"
      OR NOT "${tessavel_file_REGISTER}" MATCHES "^(64|32|)$" OR tessavel_file_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "installed_files.cmake: the entry ${id} is not as the header says")
  endif()
  foreach(kind IN LISTS tessavel_file_WINDOWS)
    if(NOT "${kind}" IN_LIST TESSAVEL_INSTALLED_WINDOWS_KINDS)
      message(FATAL_ERROR "installed_files.cmake: ${id} names no known kind of Windows: ${kind}")
    endif()
  endforeach()
  list(APPEND TESSAVEL_INSTALLED_FILES ${id})
  foreach(field IN ITEMS NAME FROM FOLDER WINDOWS REGISTER)
    set(TESSAVEL_INSTALLED_${id}_${field} "${tessavel_file_${field}}")
  endforeach()
endmacro()

# The DLL of the processor's own Explorer in the 64-bit folder; the x86 one
# for 32-bit programs' dialogs on every Windows.
tessavel_installed_file(dll_x64 NAME Tessavel.dll FROM TESSAVEL_RELEASE_x64_DLL FOLDER 64 WINDOWS windows_x64 REGISTER 64)
tessavel_installed_file(dll_arm64 NAME Tessavel.dll FROM TESSAVEL_RELEASE_arm64_DLL FOLDER 64 WINDOWS windows_arm64 REGISTER 64)
tessavel_installed_file(dll_x86 NAME Tessavel.dll FROM TESSAVEL_RELEASE_x86_DLL FOLDER 32 WINDOWS windows_x64 windows_arm64 windows_x86 REGISTER 32)
tessavel_installed_file(command_dll_x64 NAME TessavelCommand.dll FROM TESSAVEL_RELEASE_x64_COMMAND_DLL FOLDER install WINDOWS windows11_x64)
tessavel_installed_file(command_dll_arm64 NAME TessavelCommand.dll FROM TESSAVEL_RELEASE_arm64_COMMAND_DLL FOLDER install WINDOWS windows11_arm64)
# The application the package declares, the logos its manifest names (in the
# package and, at the same paths, here, where Windows looks for them) and the
# PowerShell steps that stage, provision, register and remove it; the
# package last, once everything it names is in place.
tessavel_installed_file(package_app_x64 NAME Tessavel.exe FROM TESSAVEL_RELEASE_x64_PACKAGE_APP FOLDER install WINDOWS windows11_x64)
tessavel_installed_file(package_app_arm64 NAME Tessavel.exe FROM TESSAVEL_RELEASE_arm64_PACKAGE_APP FOLDER install WINDOWS windows11_arm64)
tessavel_installed_file(store_logo NAME StoreLogo.png FROM package_store_logo FOLDER install WINDOWS windows11_x64 windows11_arm64)
tessavel_installed_file(square150_logo NAME Square150x150Logo.png FROM package_square150_logo FOLDER install WINDOWS windows11_x64 windows11_arm64)
tessavel_installed_file(square44_logo NAME Square44x44Logo.png FROM package_square44_logo FOLDER install WINDOWS windows11_x64 windows11_arm64)
tessavel_installed_file(package_script NAME TessavelPackage.ps1 FROM package_script FOLDER install WINDOWS windows11_x64 windows11_arm64)
tessavel_installed_file(explorer_package NAME Tessavel.msix FROM explorer_package FOLDER install WINDOWS windows11_x64 windows11_arm64)
tessavel_installed_file(uninstaller NAME ${TESSAVEL_UNINSTALLER_NAME} FROM UNINSTALLER FOLDER install WINDOWS windows_x64 windows_arm64 windows_x86)

# What follows from the entries (see the header).
set(TESSAVEL_INSTALLED_MAIN_FILES "")
set(TESSAVEL_INSTALLED_WINDOWS11_FILES "")
set(tessavel_places "")
foreach(tessavel_id IN LISTS TESSAVEL_INSTALLED_FILES)
  set(tessavel_kinds ${TESSAVEL_INSTALLED_${tessavel_id}_WINDOWS})
  list(REMOVE_ITEM tessavel_kinds ${TESSAVEL_INSTALLED_WINDOWS11_KINDS})
  if(tessavel_kinds)
    set(TESSAVEL_INSTALLED_${tessavel_id}_STEP main)
    list(APPEND TESSAVEL_INSTALLED_MAIN_FILES ${tessavel_id})
  else()
    set(TESSAVEL_INSTALLED_${tessavel_id}_STEP windows11)
    list(APPEND TESSAVEL_INSTALLED_WINDOWS11_FILES ${tessavel_id})
  endif()
  set(TESSAVEL_INSTALLED_${tessavel_id}_PLACE
    "${TESSAVEL_INSTALLED_${tessavel_id}_FOLDER}/${TESSAVEL_INSTALLED_${tessavel_id}_NAME}")
  set(TESSAVEL_INSTALLED_${tessavel_id}_SAME_PLACE_AS "")
  foreach(tessavel_earlier IN LISTS tessavel_places)
    if(TESSAVEL_INSTALLED_${tessavel_earlier}_PLACE STREQUAL TESSAVEL_INSTALLED_${tessavel_id}_PLACE)
      set(TESSAVEL_INSTALLED_${tessavel_id}_SAME_PLACE_AS ${tessavel_earlier})
      break()
    endif()
  endforeach()
  list(APPEND tessavel_places ${tessavel_id})
endforeach()
set(TESSAVEL_INSTALLED_REGISTERED_FILES "")
foreach(tessavel_bits IN LISTS TESSAVEL_REGISTRATION_ORDER)
  foreach(tessavel_id IN LISTS TESSAVEL_INSTALLED_FILES)
    if(TESSAVEL_INSTALLED_${tessavel_id}_REGISTER STREQUAL tessavel_bits)
      list(APPEND TESSAVEL_INSTALLED_REGISTERED_FILES ${tessavel_id})
    endif()
  endforeach()
endforeach()
foreach(tessavel_id IN LISTS TESSAVEL_INSTALLED_FILES)
  if(TESSAVEL_INSTALLED_${tessavel_id}_REGISTER AND NOT tessavel_id IN_LIST TESSAVEL_INSTALLED_REGISTERED_FILES)
    message(FATAL_ERROR "installed_files.cmake: ${tessavel_id} is registered by a bitness TESSAVEL_REGISTRATION_ORDER does not name")
  endif()
endforeach()
