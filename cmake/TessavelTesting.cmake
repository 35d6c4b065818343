# tessavel_add_test(NAME SOURCES file... [LIBRARIES lib...] [CLIPBOARD] [REGISTRATION] [TIMEOUT seconds])
#
# One GoogleTest program, its cases discovered by CTest when the tests run
# (through Wine for the Windows targets). CLIPBOARD marks programs that use the
# clipboard or message boxes, REGISTRATION those that register the server or
# depend on it not being registered: both are state of the whole Wine prefix,
# so CTest runs such cases one at a time. (One lock serves both: discovered
# tests take a single lock name.) TIMEOUT bounds each case (120 s unless given).
function(tessavel_add_test name)
  if(NOT TESSAVEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "CLIPBOARD;REGISTRATION" "TIMEOUT" "SOURCES;LIBRARIES")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties TIMEOUT ${arg_TIMEOUT})
  if(WIN32)
    list(APPEND properties FIXTURES_REQUIRED wine)
  endif()
  if(arg_CLIPBOARD OR arg_REGISTRATION)
    list(APPEND properties RESOURCE_LOCK wine_prefix_state)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

if(WIN32 AND TESSAVEL_TESTS)
  # The Wine session (prefix, X display) starts on first use; this ends it after the run.
  add_test(NAME wine.session.end
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${PROJECT_BINARY_DIR}/wine --end)
  set_tests_properties(wine.session.end PROPERTIES FIXTURES_CLEANUP wine)
endif()
