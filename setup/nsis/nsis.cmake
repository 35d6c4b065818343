# The NSIS setup: Tessavel-<version>-setup.exe, one 32-bit program for both
# bitnesses of Windows, made with makensis from tessavel.nsi and the facts
# and the list of installed files written out as NSIS.
#
# Included by the release project once the programs are staged (their
# installed_source_<id>) and the package is made; sets tessavel_setup(),
# which test builds use too.
set(nsis_sources tessavel.nsi targets.nsh log.nsh dll_file.nsh registration.nsh pending_operations.nsh
  uninstall_entry.nsh install.nsh uninstall.nsh explorer_package.nsh nsis_installed_files.cmake)
list(TRANSFORM nsis_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND nsis_sources ${PROJECT_SOURCE_DIR}/product.cmake ${PROJECT_SOURCE_DIR}/identifiers.cmake
  ${PROJECT_SOURCE_DIR}/installed_files.cmake)

# The identifiers and the registry scripts' names as the setup names them,
# from identifiers.cmake, which the registry scripts and the type library take too.
get_cmake_property(variables VARIABLES)
set(TESSAVEL_IDENTIFIER_DEFINES "")
foreach(variable IN LISTS variables)
  if(variable MATCHES "^TESSAVEL_(CLSID|IID|LIBID|APPID|GUID)_" AND ${variable} MATCHES "^[0-9A-F-]+$")
    string(APPEND TESSAVEL_IDENTIFIER_DEFINES "!define ${variable} \"{${${variable}}}\"\n")
  endif()
endforeach()
foreach(variable IN ITEMS TESSAVEL_HANDLER_NAME TESSAVEL_APPID_NAME TESSAVEL_TYPELIB_VERSION)
  string(APPEND TESSAVEL_IDENTIFIER_DEFINES "!define ${variable} \"${${variable}}\"\n")
endforeach()
set(identifiers_nsh ${PROJECT_BINARY_DIR}/identifiers.nsh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/identifiers.nsh.in ${identifiers_nsh} @ONLY)
# The product's facts as the setup names them.
tessavel_product_nsis_defines(TESSAVEL_PRODUCT_DEFINES)
set(product_nsh ${PROJECT_BINARY_DIR}/product.nsh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product.nsh.in ${product_nsh} @ONLY)

# What the setup installs, from the one list, written out for NSIS.
include(${CMAKE_CURRENT_LIST_DIR}/nsis_installed_files.cmake)
set(installed_files_nsh ${PROJECT_BINARY_DIR}/installed_files.nsh)
tessavel_nsis_installed_files(OUTPUT ${installed_files_nsh})

# tessavel_setup(OUTPUT exe [FILES id=file ...] [SIGN] [VERSION v] [DEFINES -D...] [DEPENDS ...]
#   [PACKAGE_UNSIGNED_FOR_TESTS]): the setup of the files of installed_files.cmake:
# each file of the install step as staged, unless FILES gives another for its
# id; the Windows 11 entry's files only where FILES gives them. VERSION,
# DEFINES, PACKAGE_UNSIGNED_FOR_TESTS and other files for test setups only.
function(tessavel_setup)
  cmake_parse_arguments(PARSE_ARGV 0 arg "SIGN;PACKAGE_UNSIGNED_FOR_TESTS"
    "OUTPUT;VERSION" "FILES;DEPENDS;DEFINES")
  if(NOT arg_VERSION)
    set(arg_VERSION ${version})
  endif()
  set(defines -DVERSION=${arg_VERSION} -DOUTFILE=${arg_OUTPUT} -DICON=${setup_icon} -DIDENTIFIERS_NSH=${identifiers_nsh} -DPRODUCT_NSH=${product_nsh}
    -DINSTALLED_FILES_NSH=${installed_files_nsh} -DWIZARD_BITMAP=${wizard_bitmap}
    ${arg_DEFINES})
  # Written into the entry only when set.
  if(TESSAVEL_ABOUT_URL)
    list(APPEND defines -DABOUT_URL=${TESSAVEL_ABOUT_URL})
  endif()
  if(TESSAVEL_HELP_URL)
    list(APPEND defines -DHELP_URL=${TESSAVEL_HELP_URL})
  endif()
  foreach(id IN LISTS installed_main_files)
    set(source_${id} ${installed_source_${id}})
  endforeach()
  foreach(given IN LISTS arg_FILES)
    if(NOT given MATCHES "^([a-z0-9_]+)=(.+)$" OR NOT CMAKE_MATCH_1 IN_LIST TESSAVEL_INSTALLED_FILES)
      message(FATAL_ERROR "tessavel_setup: FILES ${given} names no file of installed_files.cmake")
    endif()
    set(source_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endforeach()
  foreach(id IN LISTS TESSAVEL_INSTALLED_FILES)
    if(source_${id})
      list(APPEND defines -DINSTALLED_${id}_SOURCE=${source_${id}})
      list(APPEND arg_DEPENDS ${source_${id}})
    endif()
  endforeach()
  if(arg_PACKAGE_UNSIGNED_FOR_TESTS)
    list(APPEND defines -DPACKAGE_UNSIGNED_FOR_TESTS)
  endif()
  set(env "")
  if(arg_SIGN AND sign_script)
    list(APPEND defines -DSIGN_COMMAND=${sign_script})
    set(env ${sign_env})
  endif()
  get_filename_component(name ${arg_OUTPUT} NAME)
  add_custom_command(OUTPUT ${arg_OUTPUT}
    COMMAND ${env} ${MAKENSIS} -V2 -INPUTCHARSET UTF8 ${defines} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tessavel.nsi
    DEPENDS ${nsis_sources} ${identifiers_nsh} ${product_nsh} ${installed_files_nsh} ${setup_icon} ${wizard_bitmap} ${arg_DEPENDS}
    COMMENT "Making ${name}"
    VERBATIM)
endfunction()
