# tessavel_winget_manifests(OUTPUT_DIR dir FILES_DIR dir RELEASE_URL address [OUTPUTS var]):
# winget's three manifests of the release files in FILES_DIR, written into
# OUTPUT_DIR. Sets winget_manifest_names (the file names), and OUTPUTS to
# their paths.
set(winget_manifest_names ${TESSAVEL_WINGET_IDENTIFIER}.yaml ${TESSAVEL_WINGET_IDENTIFIER}.locale.en-US.yaml
  ${TESSAVEL_WINGET_IDENTIFIER}.installer.yaml)
# winget finds the setup's install by the name of its Uninstall entry's key.
string(REGEX REPLACE "^.*\\\\" "" winget_setup_entry "${TESSAVEL_UNINSTALL_KEY}")

function(tessavel_winget_manifests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT_DIR;FILES_DIR;RELEASE_URL;OUTPUTS" "")
  set(outputs ${winget_manifest_names})
  list(TRANSFORM outputs PREPEND ${arg_OUTPUT_DIR}/)
  set(msi_arguments "")
  set(inputs ${arg_FILES_DIR}/${setup_name})
  foreach(arch IN ITEMS x64 x86)
    tessavel_msi_product_code(code ${arch} ${version})
    tessavel_release_file_name(msi_name "${TESSAVEL_MSI_FILE_NAME_PATTERN}" VERSION ${version} ARCH ${arch})
    list(APPEND msi_arguments --msi "${arch}=${msi_name}:{${code}}")
    list(APPEND inputs ${arg_FILES_DIR}/${msi_name})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${PYTHON3} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write_manifests.py --output ${arg_OUTPUT_DIR}
      --files ${arg_FILES_DIR} --release-url ${arg_RELEASE_URL} --version ${version} --setup ${setup_name}
      ${msi_arguments} --upgrade-code {${msi_upgrade_code}}
      --identifier ${TESSAVEL_WINGET_IDENTIFIER} --publisher ${TESSAVEL_PUBLISHER} --name ${TESSAVEL_PRODUCT_NAME}
      --description ${TESSAVEL_DESCRIPTION} --setup-entry ${winget_setup_entry}
      --exit-cancelled ${TESSAVEL_SETUP_EXIT_CANCELLED} --exit-failed ${TESSAVEL_SETUP_EXIT_FAILED}
    DEPENDS ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write_manifests.py ${PROJECT_SOURCE_DIR}/product.cmake
    COMMENT "Writing winget's manifests"
    VERBATIM)
  if(arg_OUTPUTS)
    set(${arg_OUTPUTS} ${outputs} PARENT_SCOPE)
  endif()
endfunction()
