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

# How long one of the Windows 11 package's PowerShell steps may take before
# it is ended (its failure is ignored: the classic entry stays), as long as
# the setup gives one: Windows Installer itself waits without end.
math(EXPR msi_powershell_time_limit_ms "${TESSAVEL_POWERSHELL_TIME_LIMIT_SECONDS} * 1000")

# Which kind of Windows of installed_files.cmake each MSI serves.
set(msi_windows_x64 windows_x64)
set(msi_windows_x86 windows_x86)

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
  tessavel_release_file_name(x64_msi_name "${TESSAVEL_MSI_FILE_NAME_PATTERN}" VERSION ${arg_VERSION} ARCH x64)
  tessavel_release_file_name(x86_msi_name "${TESSAVEL_MSI_FILE_NAME_PATTERN}" VERSION ${arg_VERSION} ARCH x86)
  tessavel_release_file_name(TESSAVEL_SETUP_FILE_NAME "${TESSAVEL_SETUP_FILE_NAME_PATTERN}" VERSION ${arg_VERSION})
  if(arch STREQUAL "x64")
    set(TESSAVEL_MSI_WIN64 " Win64=\"yes\"")
    set(TESSAVEL_MSI_BITNESS_CONDITION
      "    <Condition Message=\"This is ${TESSAVEL_PRODUCT_NAME} for 64-bit Windows: on 32-bit Windows install ${x86_msi_name}.\">VersionNT64</Condition>")
    # Folders as the setup has them; a custom INSTALLDIR takes the 32-bit
    # DLL into its subfolder x86, as the setup's /D does. Set before
    # CostFinalize resolves the folders, and only when the 32-bit folder is
    # neither stored by an earlier install nor given.
    set(TESSAVEL_MSI_SEARCH_32 "    <Property Id=\"INSTALLDIR32\">
      <RegistrySearch Id=\"installdir32\" Root=\"HKLM\" Key=\"${TESSAVEL_STATE_KEY}\" Name=\"InstallDir32\" Type=\"raw\" Win64=\"yes\"/>
    </Property>")
    set(TESSAVEL_MSI_CUSTOM_ACTIONS "    <CustomAction Id=\"SetInstallDir32\" Property=\"INSTALLDIR32\" Value=\"[INSTALLDIR]${TESSAVEL_X86_FOLDER_NAME}\\\" Impersonate=\"yes\"/>
    <CustomAction Id=\"SetInstallDir32Separated\" Property=\"INSTALLDIR32\" Value=\"[INSTALLDIR]\\${TESSAVEL_X86_FOLDER_NAME}\\\" Impersonate=\"yes\"/>
    <InstallExecuteSequence>
      <Custom Action=\"SetInstallDir32\" Sequence=\"60\">INSTALLDIR AND NOT INSTALLDIR32 AND (INSTALLDIR &gt;&gt; \"\\\")</Custom>
      <Custom Action=\"SetInstallDir32Separated\" Sequence=\"61\">INSTALLDIR AND NOT INSTALLDIR32 AND NOT (INSTALLDIR &gt;&gt; \"\\\")</Custom>
    </InstallExecuteSequence>
")
    set(folder_64 INSTALLDIR)
    set(folder_32 INSTALLDIR32)
    set(folder_install INSTALLDIR)
    set(directories "      <Directory Id=\"ProgramFiles64Folder\">
        <Directory Id=\"INSTALLDIR\" Name=\"${TESSAVEL_FOLDER_NAME}\">
@components_INSTALLDIR@        </Directory>
      </Directory>
      <Directory Id=\"ProgramFilesFolder\">
        <Directory Id=\"INSTALLDIR32\" Name=\"${TESSAVEL_FOLDER_NAME}\">
@components_INSTALLDIR32@        </Directory>
      </Directory>")
  else()
    set(TESSAVEL_MSI_WIN64 "")
    set(TESSAVEL_MSI_BITNESS_CONDITION
      "    <Condition Message=\"This is ${TESSAVEL_PRODUCT_NAME} for 32-bit Windows: on 64-bit Windows install ${x64_msi_name}.\">NOT VersionNT64</Condition>")
    set(TESSAVEL_MSI_SEARCH_32 "")
    set(TESSAVEL_MSI_CUSTOM_ACTIONS "")
    set(folder_32 INSTALLDIR)
    set(folder_install INSTALLDIR)
    set(directories "      <Directory Id=\"ProgramFilesFolder\">
        <Directory Id=\"INSTALLDIR\" Name=\"${TESSAVEL_FOLDER_NAME}\">
@components_INSTALLDIR@        </Directory>
      </Directory>")
  endif()

  # The components, one a file, from the list: in the folder the entry
  # names, of the bitness it is registered with (or its folder's), with the
  # registry rows of its registration.
  set(components_INSTALLDIR "")
  set(components_INSTALLDIR32 "")
  set(refs "")
  set(inputs "")
  set(rows_commands "")
  set(first_registered TRUE)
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
      if(NOT (arch STREQUAL "x64" AND "windows11_x64" IN_LIST TESSAVEL_INSTALLED_${id}_WINDOWS AND given))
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
      # The type library's HELPDIR is written by its first registration
      # alone, as the setup registers the DLLs: the first one in the list.
      set(help "")
      if(NOT first_registered)
        set(help --no-help-folder)
      endif()
      set(first_registered FALSE)
      list(APPEND rows_commands COMMAND $<TARGET_FILE:msi_registry_rows> ${source} ${id} ${folder}
        {${TESSAVEL_APPID_SERVER}} ${work}/rows_${id}.wxi ${help})
      set(include "            <?include rows_${id}.wxi?>\n")
    endif()
    string(APPEND components_${folder} "          <Component Id=\"${id}\" Guid=\"*\"${win64}>
            <File Id=\"${id}\" Name=\"${TESSAVEL_INSTALLED_${id}_NAME}\" Source=\"files/${id}/${TESSAVEL_INSTALLED_${id}_NAME}\" KeyPath=\"yes\"/>
${include}          </Component>
")
    string(APPEND refs "      <ComponentRef Id=\"${id}\"/>\n")
    list(APPEND inputs "${id}=${source}")
  endforeach()
  # Where it is installed, for removal and upgrades to read back, and the
  # mark by which the setup knows that the MSI owns Tessavel.
  set(state_folder ${folder_install})
  string(APPEND components_${state_folder} "          <Component Id=\"install_state\" Guid=\"*\"${TESSAVEL_MSI_WIN64}>
            <RegistryValue Root=\"HKLM\" Key=\"${TESSAVEL_STATE_KEY}\" Name=\"InstallDir\" Type=\"string\" Value=\"[INSTALLDIR]\" KeyPath=\"yes\"/>
")
  if(arch STREQUAL "x64")
    string(APPEND components_${state_folder} "            <RegistryValue Root=\"HKLM\" Key=\"${TESSAVEL_STATE_KEY}\" Name=\"InstallDir32\" Type=\"string\" Value=\"[INSTALLDIR32]\"/>\n")
  endif()
  string(APPEND components_${state_folder} "            <RegistryValue Root=\"HKLM\" Key=\"${TESSAVEL_STATE_KEY}\" Name=\"Version\" Type=\"string\" Value=\"${arg_VERSION}\"/>
            <RegistryValue Root=\"HKLM\" Key=\"${TESSAVEL_STATE_KEY}\" Name=\"MsiProductCode\" Type=\"string\" Value=\"[ProductCode]\"/>
          </Component>
")
  string(APPEND refs "      <ComponentRef Id=\"install_state\"/>")
  # The Windows 11 entry: its files only on Windows 11 (TESSAVEL_WINDOWS11_BUILD on) on an
  # x64 processor, and there the package's steps (windows11_actions.sql).
  # The steps and the components' conditions are added after wixl
  # (build_msi.cmake): wixl leaves out an ExeCommand run in a Directory and
  # fails on a Condition inside a Component.
  set(TESSAVEL_MSI_WINDOWS11 "")
  set(windows11_inputs "")
  if(windows11_components)
    set(windows11_inputs ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_actions.wxs.in
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_actions.sql ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_step.ps1.in)
    if(NOT "package_script" IN_LIST windows11_components)
      message(FATAL_ERROR "an MSI carrying the Windows 11 files needs the package's steps (package_script)")
    endif()
    file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_actions.wxs.in actions)
    string(CONFIGURE "${actions}" TESSAVEL_MSI_WINDOWS11 @ONLY)
    # Each step's command: the fixed script, encoded as PowerShell's
    # -EncodedCommand takes it (UTF-16LE, base64), with the step and the time
    # limit written in.
    file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_step.ps1.in step_script)
    string(STRIP "${step_script}" step_script)
    set(PACKAGE_SCRIPT_NAME ${TESSAVEL_INSTALLED_package_script_NAME})
    set(TIME_LIMIT_MS ${msi_powershell_time_limit_ms})
    foreach(STEP IN ITEMS Remove Stage Provision)
      string(CONFIGURE "${step_script}" script @ONLY)
      execute_process(COMMAND ${PYTHON3} -c
          "import base64, sys; print(base64.b64encode(sys.argv[1].encode('utf-16-le')).decode())" "${script}"
        OUTPUT_VARIABLE encoded OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      string(TOUPPER ${STEP} upper)
      set(${upper}_COMMAND "\"[System64Folder]${TESSAVEL_POWERSHELL_PATH}\" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -EncodedCommand ${encoded}")
    endforeach()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_actions.sql ${work}/windows11_actions.sql @ONLY)
  endif()
  string(CONFIGURE "${directories}" TESSAVEL_MSI_DIRECTORIES @ONLY)
  set(TESSAVEL_MSI_COMPONENT_REFS "${refs}")
  set(TESSAVEL_MSI_VERSION ${arg_VERSION})
  set(TESSAVEL_MSI_ARCH ${arch})
  set(TESSAVEL_MSI_PRODUCT_CODE ${product_code})
  set(TESSAVEL_MSI_UPGRADE_CODE ${msi_upgrade_code})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tessavel.wxs.in ${work}/tessavel.wxs @ONLY)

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
      "-DWINDOWS11_COMPONENTS=${windows11_components}"
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/build_msi.cmake
    DEPENDS ${sources} ${setup_icon} ${work}/tessavel.wxs msi_registry_rows ${arg_DEPENDS}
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
