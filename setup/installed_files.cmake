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
#            windows11_x64   Windows 11 (build 22000 on) on an x64 processor,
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
# WINDOWS of the lines it gets and in
# tessavel_installed_windows_kinds below, and decide it in targets.nsh
# (Var OnWindows_<kind>, set by FindTargets); the format stays as it is.
#
# Included, the list sets TESSAVEL_INSTALLED_FILES (the IDs, in order) and,
# for each ID, TESSAVEL_INSTALLED_<ID>_NAME, _FROM, _FOLDER, _WINDOWS (a
# list) and _REGISTER ("" for none).

set(tessavel_installed_windows_kinds windows_x64 windows_arm64 windows_x86 windows11_x64 windows11_arm64)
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
    if(NOT "${kind}" IN_LIST tessavel_installed_windows_kinds)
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
tessavel_installed_file(uninstaller NAME uninstall.exe FROM UNINSTALLER FOLDER install WINDOWS windows_x64 windows_arm64 windows_x86)
