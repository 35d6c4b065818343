# The MSIs: Tessavel-<version>-x64.msi for 64-bit Windows and
# Tessavel-<version>-x86.msi for 32-bit Windows, made with wixl from the one
# list of what Tessavel installs (installed_files.cmake), their registry rows
# generated from each DLL's own registry scripts and type library.
#
# Included by the release project; sets msi_release_files (names in
# ${release_dir}) and tessavel_msi(), which test builds use too.
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(FAKETIME faketime REQUIRED)
enable_language(CXX)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/rows ${PROJECT_BINARY_DIR}/msi-rows)
if(NOT DEFINED TESSAVEL_INSTALLED_FILES)
  include(${PROJECT_SOURCE_DIR}/installed_files.cmake)
endif()

# One UpgradeCode for every version and both MSIs; the ProductCode follows
# from it, the architecture and the version, so that a build of the same
# version gives the same code (and the same file).
set(msi_upgrade_code ${TESSAVEL_GUID_MSIUPGRADECODE})

# tessavel_msi_product_code(VARIABLE ARCH VERSION): {ProductCode} of that MSI.
function(tessavel_msi_product_code variable arch msi_version)
  string(UUID code NAMESPACE ${msi_upgrade_code} NAME "${TESSAVEL_PRODUCT_NAME} ${arch} ${msi_version}" TYPE SHA1 UPPER)
  set(${variable} ${code} PARENT_SCOPE)
endfunction()

# The Windows 11 entry of the x64 MSI: tessavel_msi_windows11().
include(${CMAKE_CURRENT_LIST_DIR}/windows11.cmake)

# Which kind of Windows of installed_files.cmake each MSI serves.
set(msi_windows_x64 windows_x64)
set(msi_windows_x86 windows_x86)
# And of Windows 11's, for the Windows 11 entry's files: the x64 MSI alone.
set(msi_windows11_x64 windows11_x64)
set(msi_windows11_x86 "")

# tessavel_msi_sequence(WORK FRAGMENTS SQL_VARIABLE): where each action that
# the MSI's configured fragments (in WORK) and SQL statements (in the
# variable) define runs, as sequence.txt has it: sequence.wxi for wixl, and
# rows added to the SQL statements for what msibuild adds after it.
# RemoveExistingProducts, a standard action without a standard place, is in
# every MSI.
function(tessavel_msi_sequence work fragments sql_variable)
  set(wxs_actions RemoveExistingProducts)
  foreach(fragment IN LISTS fragments)
    file(READ ${work}/${fragment} text)
    string(REGEX MATCHALL "<CustomAction Id=\"[A-Za-z0-9_]+\"" found "${text}")
    list(TRANSFORM found REPLACE "^<CustomAction Id=\"(.*)\"$" "\\1")
    list(APPEND wxs_actions ${found})
  endforeach()
  set(sql_actions "")
  set(text "${${sql_variable}}")
  if(text)
    string(REGEX MATCHALL "INSERT INTO `CustomAction` [^\n]* VALUES \\('[A-Za-z0-9_]+'" found "${text}")
    list(TRANSFORM found REPLACE "^.* VALUES \\('(.*)'$" "\\1")
    set(sql_actions ${found})
  endif()
  set(placed "")
  set(ui "")
  set(execute "")
  set(sql_rows "")
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sequence.txt lines REGEX "^[A-Za-z]")
  foreach(line IN LISTS lines)
    # Conditions name product facts (@TESSAVEL_WINDOWS11_BUILD@).
    string(CONFIGURE "${line}" line @ONLY)
    if(NOT line MATCHES "^([A-Za-z0-9_]+) +([0-9]+) +[A-Za-z]+ +[A-Za-z]+ +(UI,Execute|Execute)( +(.*))?$")
      message(FATAL_ERROR "sequence.txt: cannot read: ${line}")
    endif()
    set(action ${CMAKE_MATCH_1})
    set(number ${CMAKE_MATCH_2})
    set(sequences ${CMAKE_MATCH_3})
    set(condition "${CMAKE_MATCH_5}")
    if(action IN_LIST wxs_actions)
      string(REPLACE "&" "&amp;" xml_condition "${condition}")
      string(REPLACE "<" "&lt;" xml_condition "${xml_condition}")
      string(REPLACE ">" "&gt;" xml_condition "${xml_condition}")
      if(action STREQUAL "RemoveExistingProducts")
        set(element "      <RemoveExistingProducts Sequence=\"${number}\">${xml_condition}</RemoveExistingProducts>\n")
      else()
        set(element "      <Custom Action=\"${action}\" Sequence=\"${number}\">${xml_condition}</Custom>\n")
      endif()
      string(APPEND execute "${element}")
      if(sequences STREQUAL "UI,Execute")
        string(APPEND ui "${element}")
      endif()
    elseif(action IN_LIST sql_actions)
      if(condition MATCHES "'" OR NOT sequences STREQUAL "Execute")
        message(FATAL_ERROR "sequence.txt: ${action} is added with msibuild: the execute sequence only, and no quote in its condition")
      endif()
      string(APPEND sql_rows "INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('${action}', '${condition}', ${number})\n")
    else()
      continue()
    endif()
    list(APPEND placed ${action})
  endforeach()
  foreach(action IN LISTS wxs_actions sql_actions)
    if(NOT action IN_LIST placed)
      message(FATAL_ERROR "sequence.txt places no ${action}: say where it runs there")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${work}/sequence.wxi CONTENT "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<!-- Written by msi.cmake from sequence.txt. -->
<Include>
    <InstallUISequence>
${ui}    </InstallUISequence>
    <InstallExecuteSequence>
${execute}    </InstallExecuteSequence>
</Include>
" @ONLY)
  set(${sql_variable} "${text}${sql_rows}" PARENT_SCOPE)
endfunction()

# tessavel_msi(ARCH x64|x86 OUTPUT msi [VERSION v] [SIGN] [FILES id=path...] DEPENDS ...):
# FILES replaces an entry's file (test builds of other DLLs), and gives the
# Windows 11 entry's files: an x64 MSI given them carries the package, which
# it installs on Windows 11 x64 only and stages, provisions and removes with
# the package's own PowerShell steps.
function(tessavel_msi)
  cmake_parse_arguments(PARSE_ARGV 0 arg "SIGN" "ARCH;OUTPUT;VERSION" "FILES;DEPENDS")
  if(NOT arg_VERSION)
    set(arg_VERSION ${version})
  endif()
  set(arch ${arg_ARCH})
  get_filename_component(name ${arg_OUTPUT} NAME)
  string(REGEX REPLACE "\\.msi$" "" name ${name})
  set(work ${PROJECT_BINARY_DIR}/msi/${name})
  file(MAKE_DIRECTORY ${work})
  tessavel_msi_product_code(product_code ${arch} ${arg_VERSION})

  tessavel_release_file_name(TESSAVEL_MSI_FILE_NAME "${TESSAVEL_MSI_FILE_NAME_PATTERN}" VERSION ${arg_VERSION} ARCH ${arch})
  tessavel_release_file_name(TESSAVEL_MSI_X64_FILE_NAME "${TESSAVEL_MSI_FILE_NAME_PATTERN}" VERSION ${arg_VERSION} ARCH x64)
  tessavel_release_file_name(TESSAVEL_MSI_X86_FILE_NAME "${TESSAVEL_MSI_FILE_NAME_PATTERN}" VERSION ${arg_VERSION} ARCH x86)
  tessavel_release_file_name(TESSAVEL_SETUP_FILE_NAME "${TESSAVEL_SETUP_FILE_NAME_PATTERN}" VERSION ${arg_VERSION})
  # The folder each entry's FOLDER names, in this MSI.
  if(arch STREQUAL "x64")
    set(TESSAVEL_MSI_WIN64 " Win64=\"yes\"")
    set(folder_64 INSTALLDIR)
    set(folder_32 INSTALLDIR32)
  else()
    set(TESSAVEL_MSI_WIN64 "")
    set(folder_32 INSTALLDIR)
  endif()
  set(folder_install INSTALLDIR)

  # The components, one a file, from the list: in the folder the entry
  # names, of the bitness it is registered with (or its folder's), with the
  # registry rows of its registration.
  set(components_INSTALLDIR "")
  set(components_INSTALLDIR32 "")
  set(refs "")
  set(inputs "")
  set(registered_here "")
  set(windows11_components "")
  foreach(id IN LISTS TESSAVEL_INSTALLED_FILES)
    set(from ${TESSAVEL_INSTALLED_${id}_FROM})
    set(given "")
    foreach(replacement IN LISTS arg_FILES)
      if(replacement MATCHES "^${id}=(.*)$")
        set(given ${CMAKE_MATCH_1})
      endif()
    endforeach()
    set(windows11 FALSE)
    if(from STREQUAL "UNINSTALLER")
      # Windows Installer removes what it installed: no uninstaller of ours.
      continue()
    elseif(NOT msi_windows_${arch} IN_LIST TESSAVEL_INSTALLED_${id}_WINDOWS)
      if(NOT (TESSAVEL_INSTALLED_${id}_STEP STREQUAL "windows11" AND msi_windows11_${arch}
          AND msi_windows11_${arch} IN_LIST TESSAVEL_INSTALLED_${id}_WINDOWS AND given))
        continue()
      endif()
      set(windows11 TRUE)
      list(APPEND windows11_components ${id})
    endif()
    set(folder ${folder_${TESSAVEL_INSTALLED_${id}_FOLDER}})
    set(source ${given})
    if(NOT source)
      # The file as the release project staged (and signed) it.
      set(source ${installed_source_${id}})
      if(NOT source)
        message(FATAL_ERROR "the MSI cannot take ${id} from ${from}")
      endif()
    endif()
    set(register ${TESSAVEL_INSTALLED_${id}_REGISTER})
    if(register STREQUAL "64" OR (NOT register AND folder STREQUAL "INSTALLDIR" AND arch STREQUAL "x64"))
      set(win64 " Win64=\"yes\"")
    else()
      set(win64 "")
    endif()
    set(include "")
    if(register)
      list(APPEND registered_here ${id})
      set(rows_source_${id} ${source})
      set(rows_folder_${id} ${folder})
      set(include "            <?include rows_${id}.wxi?>\n")
    endif()
    string(APPEND components_${folder} "          <Component Id=\"${id}\" Guid=\"*\"${win64}>
            <File Id=\"${id}\" Name=\"${TESSAVEL_INSTALLED_${id}_NAME}\" Source=\"files/${id}/${TESSAVEL_INSTALLED_${id}_NAME}\" KeyPath=\"yes\"/>
${include}          </Component>
")
    string(APPEND refs "      <ComponentRef Id=\"${id}\"/>\n")
    list(APPEND inputs "${id}=${source}")
  endforeach()
  # The registry rows of each registered file. The type library's HELPDIR is
  # written by its first registration alone, as the setup registers the
  # DLLs: the first of this MSI's in the registration order
  # (TESSAVEL_INSTALLED_REGISTERED_FILES).
  set(rows_commands "")
  set(help "")
  foreach(id IN LISTS TESSAVEL_INSTALLED_REGISTERED_FILES)
    if(id IN_LIST registered_here)
      list(APPEND rows_commands COMMAND $<TARGET_FILE:msi_registry_rows> ${rows_source_${id}} ${id} ${rows_folder_${id}}
        {${TESSAVEL_APPID_SERVER}} ${work}/rows_${id}.wxi ${help})
      set(help --no-help-folder)
    endif()
  endforeach()
  # The Windows 11 entry's fragment, its statements for msibuild and its
  # components' condition (windows11.cmake).
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(fragments tessavel.wxs install_state.wxi)
  if(arch STREQUAL "x64")
    list(APPEND fragments x64_folders.wxi)
  endif()
  set(configured_fragments ${fragments})
  set(sql "")
  set(sql_text "")
  set(windows11_conditions "")
  set(windows11_inputs "")
  set(windows11 no)
  if(windows11_components)
    tessavel_msi_windows11(WORK ${work} COMPONENTS ${windows11_components})
    list(APPEND fragments ${windows11_fragment})
    set(sql windows11_actions.sql)
    set(sql_text "${windows11_statements}")
    set(windows11 yes)
  endif()
  set(TESSAVEL_MSI_COMPONENT_REFS "${refs}")
  set(TESSAVEL_MSI_VERSION ${arg_VERSION})
  set(TESSAVEL_MSI_ARCH ${arch})
  set(TESSAVEL_MSI_PRODUCT_CODE ${product_code})
  set(TESSAVEL_MSI_UPGRADE_CODE ${msi_upgrade_code})
  set(wxs_inputs ${here}/sequence.txt)
  # Read at configure time: a change to them configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${here}/sequence.txt ${windows11_inputs})
  foreach(fragment IN LISTS configured_fragments)
    configure_file(${here}/${fragment}.in ${work}/${fragment} @ONLY)
    list(APPEND wxs_inputs ${here}/${fragment}.in)
  endforeach()
  foreach(folder IN ITEMS INSTALLDIR INSTALLDIR32)
    file(CONFIGURE OUTPUT ${work}/components_${folder}.wxi
      CONTENT "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Include>\n${components_${folder}}</Include>\n" @ONLY)
  endforeach()
  tessavel_msi_sequence(${work} "${fragments}" sql_text)
  if(sql)
    file(CONFIGURE OUTPUT ${work}/${sql} CONTENT "${sql_text}" @ONLY)
  endif()

  set(sign "")
  set(env "")
  if(arg_SIGN AND sign_script)
    set(sign ${sign_script})
    set(env ${sign_env})
  endif()
  set(sources ${inputs})
  list(TRANSFORM sources REPLACE "^[^=]*=" "")
  add_custom_command(OUTPUT ${arg_OUTPUT}
    ${rows_commands}
    COMMAND ${env} ${CMAKE_COMMAND} -DWORK=${work} -DOUTPUT=${arg_OUTPUT} "-DFILES=${inputs}" -DICON=${setup_icon}
      -DARCH=${arch} -DSOURCE_DATE_EPOCH=${TESSAVEL_RELEASE_SOURCE_DATE_EPOCH} -DPRODUCT_CODE=${product_code}
      "-DPRODUCT_NAME=${TESSAVEL_PRODUCT_NAME}" "-DPUBLISHER=${TESSAVEL_PUBLISHER}"
      -DWIXL=${WIXL} -DMSIBUILD=${MSIBUILD} -DFAKETIME=${FAKETIME} -DSIGN=${sign} "-DNAME=${name}.msi"
      -DWINDOWS11=${windows11} "-DCOMPONENT_CONDITIONS=${windows11_conditions}" "-DSQL=${sql}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/build_msi.cmake
    DEPENDS ${sources} ${setup_icon} ${wxs_inputs} msi_registry_rows ${arg_DEPENDS}
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/build_msi.cmake ${PROJECT_SOURCE_DIR}/installed_files.cmake
      ${windows11_inputs}
    COMMENT "Making ${name}.msi"
    VERBATIM)
endfunction()

set(msi_release_files "")
foreach(arch IN ITEMS x64 x86)
  tessavel_release_file_name(msi_name "${TESSAVEL_MSI_FILE_NAME_PATTERN}" VERSION ${version} ARCH ${arch})
  set(package "")
  if(arch STREQUAL "x64")
    # Signed releases only, as for the setup: Windows installs no unsigned package.
    set(package ${explorer_package_setup})
  endif()
  tessavel_msi(ARCH ${arch} OUTPUT ${release_dir}/${msi_name} SIGN ${package})
  list(APPEND msi_release_files ${msi_name})
endforeach()
