# The Windows 11 package: a package with external location whose manifest
# declares TessavelCommand.dll's class for Explorer's first context menu.
# Included by the release project after the signing settings; it sets
#   explorer_package        the package (signed when a certificate is given)
#   staged_command_dll      TessavelCommand.dll as the setup installs it
#   staged_package_app      Tessavel.exe, the package's application, likewise
#   package_logos_dir       the logos the manifest names, which the setup also
#                           installs at the same paths in the install folder
#   package_script          TessavelPackage.ps1, the PowerShell steps that
#                           stage, provision, register and remove the package
#   explorer_package_setup  the arguments of tessavel_setup() that make a
#                           setup carry the package: empty without a
#                           certificate, since Windows installs no unsigned
#                           package
include(${PROJECT_SOURCE_DIR}/../server/identifiers.cmake)
include(${PROJECT_SOURCE_DIR}/../cmake/TessavelIcon.cmake)
# Debian's own Python first; the packer needs nothing beyond its standard library.
find_program(PYTHON3 python3 HINTS /usr/bin REQUIRED)

set(package_dir ${PROJECT_BINARY_DIR}/package)
set(PACKAGE_FILE_NAME Tessavel.msix)
set(explorer_package ${package_dir}/${PACKAGE_FILE_NAME})
set(PACKAGE_NAME Veskaro.Tessavel)
set(COMMAND_DLL_NAME TessavelCommand.dll)
set(PACKAGE_APP_NAME Tessavel.exe)
set(PACKAGE_SCRIPT_NAME TessavelPackage.ps1)

# A package version has four parts.
string(REGEX MATCHALL "[0-9]+" version_parts "${version}")
list(LENGTH version_parts part_count)
while(part_count LESS 4)
  list(APPEND version_parts 0)
  math(EXPR part_count "${part_count} + 1")
endwhile()
list(JOIN version_parts "." PACKAGE_VERSION)

# The logos in the sizes their manifest entries name, in the package and, at
# the same paths, in the install folder.
set(package_logos_dir ${package_dir}/logos)
set(package_files "")
set(package_inputs "")
foreach(logo IN ITEMS "STORE_LOGO;StoreLogo;50" "SQUARE150_LOGO;Square150x150Logo;150" "SQUARE44_LOGO;Square44x44Logo;44")
  list(GET logo 0 variable)
  list(GET logo 1 name)
  list(GET logo 2 size)
  set(${variable} "Assets\\${name}.png")
  tessavel_icon_png(OUTPUT ${package_dir}/logos/${name}.png SIZE ${size})
  list(APPEND package_files Assets/${name}.png=${package_dir}/logos/${name}.png)
  list(APPEND package_inputs ${package_dir}/logos/${name}.png)
endforeach()
set(PUBLISHER "@PUBLISHER@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/AppxManifest.xml.in ${package_dir}/AppxManifest.xml.in @ONLY)

# The PowerShell steps, with the package's name and version written in.
set(package_script ${package_dir}/${PACKAGE_SCRIPT_NAME})
configure_file(${CMAKE_CURRENT_LIST_DIR}/TessavelPackage.ps1.in ${package_script} @ONLY NEWLINE_STYLE CRLF)

if(NOT TESSAVEL_RELEASE_x64_COMMAND_DLL)
  message(FATAL_ERROR "${TESSAVEL_X64_BUILD}/release-inputs.cmake names no TessavelCommand.dll: configure the win-x64 build again")
endif()
set(staged_command_dll ${stage}/x64/${COMMAND_DLL_NAME})
add_custom_command(OUTPUT ${staged_command_dll}
  COMMAND ${sign_env} ${CMAKE_COMMAND} -DSOURCE=${TESSAVEL_RELEASE_x64_COMMAND_DLL} -DTARGET=${staged_command_dll}
    -DSIGN=${sign_script} -DNAME=${COMMAND_DLL_NAME} -P ${PROJECT_SOURCE_DIR}/stage_dll.cmake
  DEPENDS ${TESSAVEL_RELEASE_x64_COMMAND_DLL} ${PROJECT_SOURCE_DIR}/stage_dll.cmake
  COMMENT "Staging ${COMMAND_DLL_NAME}"
  VERBATIM)

if(NOT TESSAVEL_RELEASE_x64_PACKAGE_APP)
  message(FATAL_ERROR "${TESSAVEL_X64_BUILD}/release-inputs.cmake names no Tessavel.exe: configure the win-x64 build again")
endif()
set(staged_package_app ${stage}/x64/${PACKAGE_APP_NAME})
add_custom_command(OUTPUT ${staged_package_app}
  COMMAND ${sign_env} ${CMAKE_COMMAND} -DSOURCE=${TESSAVEL_RELEASE_x64_PACKAGE_APP} -DTARGET=${staged_package_app}
    -DSIGN=${sign_script} -DNAME=${PACKAGE_APP_NAME} -P ${PROJECT_SOURCE_DIR}/stage_dll.cmake
  DEPENDS ${TESSAVEL_RELEASE_x64_PACKAGE_APP} ${PROJECT_SOURCE_DIR}/stage_dll.cmake
  COMMENT "Staging ${PACKAGE_APP_NAME}"
  VERBATIM)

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
  set(explorer_package_setup EXPLORER_PACKAGE ${explorer_package})
  set(package_comment "Packing and signing the Windows 11 package")
else()
  set(publisher --publisher CN=Veskaro)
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
add_custom_target(explorer_package ALL DEPENDS ${explorer_package} ${staged_command_dll} ${staged_package_app})
