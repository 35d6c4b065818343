# The product's facts, stated once. The setup (as NSIS defines), the MSIs'
# templates, the Windows 11 package and winget's manifests are all written
# from here: a fact changed here changes in every release file, and nowhere
# else need be read. The identifiers (the GUIDs and the registry scripts'
# names) are beside it in identifiers.cmake, included here: they are chosen
# once and never change, while these facts may.
include(${CMAKE_CURRENT_LIST_DIR}/identifiers.cmake)
set(TESSAVEL_PRODUCT_NAME       Tessavel)
set(TESSAVEL_PUBLISHER          Veskaro)
# winget's PackageIdentifier, and the Windows 11 package's identity name.
set(TESSAVEL_WINGET_IDENTIFIER  ${TESSAVEL_PUBLISHER}.${TESSAVEL_PRODUCT_NAME})
set(TESSAVEL_PACKAGE_NAME       ${TESSAVEL_PUBLISHER}.${TESSAVEL_PRODUCT_NAME})
# The one line that says what it is: the menu entry's help text, the MSI's
# Comments, winget's Description.
set(TESSAVEL_DESCRIPTION        "File Checksum Extension by ${TESSAVEL_PUBLISHER}")

# Registry keys under HKLM: where the setup and the MSIs keep their state
# (InstallDir, InstallDir32, Version, MsiProductCode), and the Uninstall entry.
set(TESSAVEL_STATE_KEY          "Software\\${TESSAVEL_PUBLISHER}\\${TESSAVEL_PRODUCT_NAME}")
set(TESSAVEL_UNINSTALL_KEY      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${TESSAVEL_PRODUCT_NAME}")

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
# How long one regsvr32 may take: a DllRegisterServer that never returns must
# not hold the setup forever.
set(TESSAVEL_REGSVR32_TIME_LIMIT_SECONDS 60)

# The order the DLLs are registered in, by bitness: the 64-bit DLL before the
# x86 one. Unregistering and rolling back go the other way.
set(TESSAVEL_REGISTRATION_ORDER 64 32)

set(TESSAVEL_UNINSTALLER_NAME   uninstall.exe)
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

# The facts as NSIS defines (!define TESSAVEL_... "..."), for product.nsh.
# Lists become NSIS words separated by spaces.
function(tessavel_product_nsis_defines out)
  set(text "")
  foreach(fact IN ITEMS PRODUCT_NAME PUBLISHER DESCRIPTION WINGET_IDENTIFIER PACKAGE_NAME STATE_KEY UNINSTALL_KEY FOLDER_NAME
      X86_FOLDER_NAME WINDOWS11_BUILD POWERSHELL_PATH POWERSHELL_TIME_LIMIT_SECONDS
      REGSVR32_TIME_LIMIT_SECONDS REGISTRATION_ORDER UNINSTALLER_NAME)
    string(REPLACE ";" " " value "${TESSAVEL_${fact}}")
    string(APPEND text "!define TESSAVEL_${fact} \"${value}\"\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
