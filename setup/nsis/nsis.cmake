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

# facts.nsh: every fact of product.cmake and identifiers.cmake as an NSIS
# define of its own name (!define TESSAVEL_... "..."), the GUIDs in their
# registry form ({...}), lists as NSIS words separated by spaces.
set(facts_text "; Written from setup/product.cmake and setup/identifiers.cmake by the release\n")
string(APPEND facts_text "; project: change those, not this file.\n!ifndef TESSAVEL_FACTS_NSH\n!define TESSAVEL_FACTS_NSH\n")
foreach(fact IN LISTS TESSAVEL_FACTS)
  string(REPLACE ";" " " value "${${fact}}")
  if(value MATCHES "[\"$`]")
    message(FATAL_ERROR "${fact} holds a character NSIS would read: ${value}")
  elseif(value MATCHES "^[0-9A-F]+-[0-9A-F]+-[0-9A-F]+-[0-9A-F]+-[0-9A-F]+$")
    set(value "{${value}}")
  endif()
  string(APPEND facts_text "!define ${fact} \"${value}\"\n")
endforeach()
string(APPEND facts_text "!endif\n")
set(facts_nsh ${PROJECT_BINARY_DIR}/facts.nsh)
file(CONFIGURE OUTPUT ${facts_nsh} CONTENT "${facts_text}" @ONLY)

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
  set(defines -DVERSION=${arg_VERSION} -DOUTFILE=${arg_OUTPUT} -DICON=${setup_icon} -DFACTS_NSH=${facts_nsh}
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
    DEPENDS ${nsis_sources} ${facts_nsh} ${installed_files_nsh} ${setup_icon} ${wizard_bitmap} ${arg_DEPENDS}
    COMMENT "Making ${name}"
    VERBATIM)
endfunction()
