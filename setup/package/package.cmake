# The Windows 11 package: a package with external location whose manifest
# declares TessavelCommand.dll's class for Explorer's first context menu.
# Included by the release project after the signing settings; it sets
#   explorer_package        the package (signed when a certificate is given)
#   staged_command_dll      TessavelCommand.dll as the setup installs it
#   explorer_package_setup  the arguments of tessavel_setup() that make a
#                           setup carry both: empty without a certificate,
#                           since Windows installs no unsigned package
include(${PROJECT_SOURCE_DIR}/../server/identifiers.cmake)
include(${PROJECT_SOURCE_DIR}/../cmake/TessavelIcon.cmake)
# Debian's own Python first; the packer needs nothing beyond its standard library.
find_program(PYTHON3 python3 HINTS /usr/bin REQUIRED)

set(package_dir ${PROJECT_BINARY_DIR}/package)
set(explorer_package ${package_dir}/${TESSAVEL_INSTALLED_explorer_package_NAME})
set(PACKAGE_NAME Veskaro.Tessavel)
set(COMMAND_DLL_NAME ${TESSAVEL_INSTALLED_command_dll_x64_NAME})

# A package version has four parts.
string(REGEX MATCHALL "[0-9]+" version_parts "${version}")
list(LENGTH version_parts part_count)
while(part_count LESS 4)
  list(APPEND version_parts 0)
  math(EXPR part_count "${part_count} + 1")
endwhile()
list(JOIN version_parts "." PACKAGE_VERSION)

# The logos in the sizes their manifest entries name.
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

# Staged with the other programs of the Windows builds (installed_files.cmake).
set(staged_command_dll ${installed_source_command_dll_x64})

set(packer ${CMAKE_CURRENT_LIST_DIR}/make_package.py ${CMAKE_CURRENT_LIST_DIR}/publisher_name.py)
if(signed)
  # APPX signing came with osslsigncode 2.7; Debian 12's own is 2.5.
  find_program(OSSLSIGNCODE osslsigncode REQUIRED)
  execute_process(COMMAND ${OSSLSIGNCODE} --version OUTPUT_VARIABLE osslsigncode_output ERROR_QUIET)
  string(REGEX MATCH "osslsigncode ([0-9]+\\.[0-9]+)" _ "${osslsigncode_output}")
  if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 VERSION_LESS 2.7)
    message(FATAL_ERROR "${OSSLSIGNCODE} is version '${CMAKE_MATCH_1}': signing the Windows 11 package (APPX) "
      "needs osslsigncode 2.7 or later")
  endif()
  set(publisher --publisher-from-certificate)
  set(sign_package COMMAND ${sign_env} ${sign_script} ${explorer_package})
  set(explorer_package_setup FILES explorer_package=${explorer_package} command_dll_x64=${staged_command_dll})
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
add_custom_target(explorer_package ALL DEPENDS ${explorer_package} ${staged_command_dll})
