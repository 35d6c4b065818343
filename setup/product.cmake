# The product's facts, stated once. The setup (as NSIS defines), the MSIs'
# templates, the Windows 11 package and winget's manifests are all written
# from here: a fact changed here changes in every release file, and nowhere
# else need be read. The identifiers (the GUIDs and the registry scripts'
# names) are beside it in identifiers.cmake, included here: they are chosen
# once and never change, while these facts may.
#
# Included by the DLLs' build (before its project(), which takes the name and
# the version from here) and by the release project. TESSAVEL_FACTS, at the
# end, lists every fact both files set: the generators of facts.nsh and of
# the C++ header write them all from it, so that a fact added here reaches
# both; the templates take the ones they name (@TESSAVEL_...@), and
# facts.stated_once decides for each whether it can be searched for.
include_guard(GLOBAL)
get_cmake_property(tessavel_variables_before VARIABLES)
include(${CMAKE_CURRENT_LIST_DIR}/identifiers.cmake)
set(TESSAVEL_PRODUCT_NAME       Tessavel)
set(TESSAVEL_PUBLISHER          Veskaro)
# The version of every release file and DLL; the root project takes it.
set(TESSAVEL_VERSION            1.0.0)
# winget's PackageIdentifier, and the Windows 11 package's identity name.
set(TESSAVEL_WINGET_IDENTIFIER  ${TESSAVEL_PUBLISHER}.${TESSAVEL_PRODUCT_NAME})
set(TESSAVEL_PACKAGE_NAME       ${TESSAVEL_PUBLISHER}.${TESSAVEL_PRODUCT_NAME})
# What it is: the DLLs' FileDescription and the zips' title; and the one
# line that says so with its publisher: the menu entry's help text, the MSI's
# Comments, winget's Description.
set(TESSAVEL_FILE_DESCRIPTION   "File Checksum Extension")
set(TESSAVEL_DESCRIPTION        "${TESSAVEL_FILE_DESCRIPTION} by ${TESSAVEL_PUBLISHER}")
# The menu entry, for one file and for several; and both at once, as the
# texts that name the command for any selection say it.
set(TESSAVEL_MENU_TEXT_ONE_FILE       "Create Checksum")
set(TESSAVEL_MENU_TEXT_SEVERAL_FILES  "Create Checksums")
set(TESSAVEL_MENU_TEXT_ANY_FILES      "${TESSAVEL_MENU_TEXT_ONE_FILE}(s)")

# Registry keys under HKLM: where the setup and the MSIs keep their state
# (InstallDir, InstallDir32, Version, MsiProductCode), and the Uninstall entry.
set(TESSAVEL_STATE_KEY          "Software\\${TESSAVEL_PUBLISHER}\\${TESSAVEL_PRODUCT_NAME}")
set(TESSAVEL_UNINSTALL_KEY      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${TESSAVEL_PRODUCT_NAME}")
# The state key's values: the folders, the version installed, and the
# product code of the MSI that owns the install (the setup refuses then).
set(TESSAVEL_STATE_INSTALL_DIR_VALUE      InstallDir)
set(TESSAVEL_STATE_INSTALL_DIR32_VALUE    InstallDir32)
set(TESSAVEL_STATE_VERSION_VALUE          Version)
set(TESSAVEL_STATE_MSI_PRODUCT_CODE_VALUE MsiProductCode)

# The install folder's name under Program Files, and the subfolder that holds
# the x86 DLL of 64-bit Windows in a folder of the user's choice.
set(TESSAVEL_FOLDER_NAME        ${TESSAVEL_PRODUCT_NAME})
set(TESSAVEL_X86_FOLDER_NAME    x86)

# Windows 11's first build: from it on, Explorer's first menu shows only
# packaged IExplorerCommand handlers.
set(TESSAVEL_WINDOWS11_BUILD    22000)

# PowerShell, relative to System32, and how long one run of it may take before
# the setup ends it and counts the step as failed.
set(TESSAVEL_POWERSHELL_PATH    "WindowsPowerShell\\v1.0\\powershell.exe")
set(TESSAVEL_POWERSHELL_TIME_LIMIT_SECONDS 180)
# How both installers start it: no profile or prompt of the machine's, and
# the package's own script whatever the execution policy.
set(TESSAVEL_POWERSHELL_ARGUMENTS "-NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass")
# How long one regsvr32 may take: a DllRegisterServer that never returns must
# not hold the setup forever.
set(TESSAVEL_REGSVR32_TIME_LIMIT_SECONDS 60)

# The order the DLLs are registered in, by bitness: the 64-bit DLL before the
# x86 one. Unregistering and rolling back go the other way.
set(TESSAVEL_REGISTRATION_ORDER 64 32)

set(TESSAVEL_UNINSTALLER_NAME   uninstall.exe)
# The logs the setup and the uninstaller write in %TEMP%.
set(TESSAVEL_SETUP_LOG_NAME     ${TESSAVEL_PRODUCT_NAME}-setup.log)
set(TESSAVEL_UNINSTALL_LOG_NAME ${TESSAVEL_PRODUCT_NAME}-uninstall.log)
# The setup's exit codes besides 0 (installed), as winget is told them.
set(TESSAVEL_SETUP_EXIT_CANCELLED 1)
set(TESSAVEL_SETUP_EXIT_FAILED    2)
# The release's list of checksums, as `sha256sum -c` reads it.
set(TESSAVEL_CHECKSUMS_FILE_NAME SHA256SUMS)
# The release files' names; <version> and <arch> are filled in by
# tessavel_release_file_name.
set(TESSAVEL_SETUP_FILE_NAME_PATTERN "${TESSAVEL_PRODUCT_NAME}-<version>-setup.exe")
set(TESSAVEL_MSI_FILE_NAME_PATTERN   "${TESSAVEL_PRODUCT_NAME}-<version>-<arch>.msi")
set(TESSAVEL_ZIP_FILE_NAME_PATTERN   "${TESSAVEL_PRODUCT_NAME}-<version>-<arch>.zip")

# tessavel_release_file_name(<out> <pattern> VERSION <v> [ARCH <a>])
function(tessavel_release_file_name out pattern)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "VERSION;ARCH" "")
  if(NOT arg_VERSION)
    message(FATAL_ERROR "tessavel_release_file_name: no VERSION")
  endif()
  string(REPLACE "<version>" "${arg_VERSION}" name "${pattern}")
  if(name MATCHES "<arch>")
    if(NOT arg_ARCH)
      message(FATAL_ERROR "tessavel_release_file_name: ${pattern} needs an ARCH")
    endif()
    string(REPLACE "<arch>" "${arg_ARCH}" name "${name}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Every fact set above and in identifiers.cmake, by name.
get_cmake_property(tessavel_variables_after VARIABLES)
set(TESSAVEL_FACTS ${tessavel_variables_after})
list(REMOVE_ITEM TESSAVEL_FACTS ${tessavel_variables_before} tessavel_variables_before)
list(FILTER TESSAVEL_FACTS INCLUDE REGEX "^TESSAVEL_")
unset(tessavel_variables_before)
unset(tessavel_variables_after)
