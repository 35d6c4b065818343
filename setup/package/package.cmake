# The Windows 11 package: a package with external location whose manifest
# declares TessavelCommand.dll's class for Explorer's first context menu.
# Included by the release project after the signing settings; it sets
#   explorer_package        the package (signed when a certificate is given)
#   staged_command_dll      TessavelCommand.dll as the setup installs it
#   staged_package_app      Tessavel.exe, the package's application, likewise
#   package_store_logo, package_square150_logo, package_square44_logo
#                           the logos the manifest names, in the package and
#                           at the same paths in the install folder
#   package_script          TessavelPackage.ps1, the PowerShell steps that
#                           stage, provision, register and remove the package
#   explorer_package_files  the FILES of tessavel_setup() that make a setup
#                           carry the package and every file that goes with it
#   explorer_package_setup  those FILES for the release setup: empty without
#                           a certificate, since Windows installs no unsigned
#                           package
include(${PROJECT_SOURCE_DIR}/../cmake/TessavelIcon.cmake)
# Debian's own Python first; the packer needs nothing beyond its standard library.
find_program(PYTHON3 python3 HINTS /usr/bin REQUIRED)

set(package_dir ${PROJECT_BINARY_DIR}/package)
set(explorer_package ${package_dir}/${TESSAVEL_INSTALLED_explorer_package_NAME})
set(PACKAGE_NAME ${TESSAVEL_PACKAGE_NAME})
set(COMMAND_DLL_NAME ${TESSAVEL_INSTALLED_command_dll_x64_NAME})
set(PACKAGE_APP_NAME ${TESSAVEL_INSTALLED_package_app_x64_NAME})

# A package version has four parts.
string(REGEX MATCHALL "[0-9]+" version_parts "${version}")
list(LENGTH version_parts part_count)
while(part_count LESS 4)
  list(APPEND version_parts 0)
  math(EXPR part_count "${part_count} + 1")
endwhile()
list(JOIN version_parts "." PACKAGE_VERSION)

# The logos in the sizes their manifest entries name, at the top of the
# package and of the install folder, named as installed_files.cmake names them.
set(package_files "")
set(package_inputs "")
foreach(logo IN ITEMS "STORE_LOGO;store_logo;50" "SQUARE150_LOGO;square150_logo;150" "SQUARE44_LOGO;square44_logo;44")
  list(GET logo 0 variable)
  list(GET logo 1 id)
  list(GET logo 2 size)
  set(name ${TESSAVEL_INSTALLED_${id}_NAME})
  set(${variable} ${name})
  set(package_${id} ${package_dir}/logos/${name})
  tessavel_icon_png(OUTPUT ${package_${id}} SIZE ${size})
  list(APPEND package_files ${name}=${package_${id}})
  list(APPEND package_inputs ${package_${id}})
endforeach()
set(PUBLISHER "@PUBLISHER@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/AppxManifest.xml.in ${package_dir}/AppxManifest.xml.in @ONLY)

# The PowerShell steps, with the package's name and version written in.
set(package_script ${package_dir}/${TESSAVEL_INSTALLED_package_script_NAME})
set(PACKAGE_SCRIPT_NAME ${TESSAVEL_INSTALLED_package_script_NAME})
set(PACKAGE_FILE_NAME ${TESSAVEL_INSTALLED_explorer_package_NAME})
configure_file(${CMAKE_CURRENT_LIST_DIR}/TessavelPackage.ps1.in ${package_script} @ONLY NEWLINE_STYLE CRLF)

# Staged with the other programs of the Windows builds (installed_files.cmake).
set(staged_command_dll ${installed_source_command_dll_x64})
set(staged_package_app ${installed_source_package_app_x64})

# The one package serves x64 and ARM64 alike, with each processor's DLL and
# program: every file of the Windows 11 entry, as staged, or as this file
# makes it (the variable its FROM names).
set(explorer_package_files FILES)
foreach(id IN LISTS TESSAVEL_INSTALLED_WINDOWS11_FILES)
  if(installed_source_${id})
    list(APPEND explorer_package_files ${id}=${installed_source_${id}})
  elseif(DEFINED ${TESSAVEL_INSTALLED_${id}_FROM})
    list(APPEND explorer_package_files ${id}=${${TESSAVEL_INSTALLED_${id}_FROM}})
  else()
    message(FATAL_ERROR "package.cmake makes no ${TESSAVEL_INSTALLED_${id}_FROM} for ${id} of the Windows 11 entry")
  endif()
endforeach()

set(packer ${CMAKE_CURRENT_LIST_DIR}/make_package.py ${CMAKE_CURRENT_LIST_DIR}/publisher_name.py)
if(signed)
  # APPX signing came with osslsigncode 2.7, but 2.7 and 2.8 write packages
  # that Windows refuses ("Error in parsing the app package"): 2.9 fixed the
  # order of the central directory. The DLLs and the setup sign with 2.5 on;
  # Debian 12's own is 2.5, so the package asks for a newer one.
  find_program(OSSLSIGNCODE osslsigncode REQUIRED)
  execute_process(COMMAND ${OSSLSIGNCODE} --version OUTPUT_VARIABLE osslsigncode_output ERROR_QUIET)
  string(REGEX MATCH "osslsigncode ([0-9]+\\.[0-9]+)" _ "${osslsigncode_output}")
  if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 VERSION_LESS 2.9)
    message(FATAL_ERROR "${OSSLSIGNCODE} is version '${CMAKE_MATCH_1}': signing the Windows 11 package (APPX) "
      "needs osslsigncode 2.9 or later (2.7 and 2.8 write packages Windows refuses to install)")
  endif()
  set(publisher --publisher-from-certificate)
  set(sign_package COMMAND ${sign_env} ${sign_script} ${explorer_package})
  set(explorer_package_setup ${explorer_package_files})
  set(package_comment "Packing and signing the Windows 11 package")
else()
  set(publisher --publisher CN=${TESSAVEL_PUBLISHER})
  # Said when the package is made, the way the release says "nothing signed".
  set(sign_package COMMAND ${CMAKE_COMMAND} -E echo
    "-- No SIGN_CERT: the Windows 11 package ${explorer_package} is built unsigned, for inspection only, and the setup does not carry it")
  set(explorer_package_setup "")
  set(package_comment "Packing the Windows 11 package, unsigned")
endif()
add_custom_command(OUTPUT ${explorer_package}
  COMMAND ${sign_env} ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/make_package.py --output ${explorer_package}
    --manifest ${package_dir}/AppxManifest.xml.in --epoch ${TESSAVEL_RELEASE_SOURCE_DATE_EPOCH} ${publisher}
    ${package_files}
  ${sign_package}
  DEPENDS ${packer} ${package_inputs} ${package_dir}/AppxManifest.xml.in
  COMMENT "${package_comment}"
  VERBATIM)
add_custom_target(explorer_package ALL DEPENDS ${explorer_package} ${staged_command_dll} ${staged_package_app}
  ${installed_source_command_dll_arm64} ${installed_source_package_app_arm64})
