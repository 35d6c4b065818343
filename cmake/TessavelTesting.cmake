# tessavel_add_test(NAME SOURCES file... [LIBRARIES lib...] [CLIPBOARD] [REGISTRATION] [TIMEOUT seconds]
#                   [FIXTURES fixture...])
#
# One GoogleTest program, its cases discovered by CTest when the tests run
# (through Wine for the Windows targets). CLIPBOARD marks programs that use the
# clipboard or message boxes, REGISTRATION those that register the server or
# depend on it not being registered: both are state of the whole Wine prefix,
# so CTest runs such cases one at a time. (One lock serves both: discovered
# tests take a single lock name.) TIMEOUT bounds each case (120 s unless given).
# FIXTURES names CTest fixtures whose set-up must run before every case.
function(tessavel_add_test name)
  if(NOT TESSAVEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "CLIPBOARD;REGISTRATION" "TIMEOUT" "SOURCES;LIBRARIES;FIXTURES")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties TIMEOUT ${arg_TIMEOUT})
  set(fixtures ${arg_FIXTURES})
  if(WIN32)
    list(APPEND fixtures wine)
  endif()
  list(LENGTH fixtures fixture_count)
  if(fixture_count EQUAL 1)
    list(APPEND properties FIXTURES_REQUIRED ${fixtures})
  endif()
  if(TESSAVEL_WINE_RUN_HOST_CPU)
    list(APPEND properties ENVIRONMENT TESSAVEL_EXPECTED_SHA=armv8)
  endif()
  if(arg_CLIPBOARD OR arg_REGISTRATION)
    list(APPEND properties RESOURCE_LOCK wine_prefix_state)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
  if(fixture_count GREATER 1)
    # gtest_discover_tests splits a property's list into separate arguments,
    # so a second fixture would be lost: the cases get their list of fixtures
    # once they are discovered, from a file CTest reads after the discovery.
    set(fixtures_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_fixtures.cmake)
    file(GENERATE OUTPUT ${fixtures_file} CONTENT
      "foreach(test IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${test}\" PROPERTIES FIXTURES_REQUIRED \"${fixtures}\")\nendforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${fixtures_file})
  endif()
endfunction()

if(WIN32 AND TESSAVEL_TESTS)
  # The PE header's machine, read the same way for every target.
  find_program(TESSAVEL_READOBJ NAMES llvm-readobj-16 llvm-readobj REQUIRED)
  # The Wine session (prefix, X display) starts on first use; this ends it after the run.
  add_test(NAME wine.session.end COMMAND ${TESSAVEL_WINE_RUN} --end)
  set_tests_properties(wine.session.end PROPERTIES FIXTURES_CLEANUP wine)
  if(TESSAVEL_WINE_RUN_HOST_CPU)
    add_test(NAME wine_host_cpu.session.end COMMAND ${TESSAVEL_WINE_RUN_HOST_CPU} --end)
    set_tests_properties(wine_host_cpu.session.end PROPERTIES FIXTURES_CLEANUP wine_host_cpu)
  endif()
endif()

# tessavel_add_host_cpu_test(NAME SOURCES file... [LIBRARIES lib...])
#
# On ARM64, the same GoogleTest program once more as NAME, run on the
# machine's own processor description, where Crypto++ takes its plain C++
# code (its cases named host_cpu.*); elsewhere nothing. TESSAVEL_EXPECTED_SHA
# tells each program which of Crypto++'s paths it must find.
function(tessavel_add_host_cpu_test name)
  if(NOT TESSAVEL_TESTS OR NOT TESSAVEL_WINE_RUN_HOST_CPU)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${TESSAVEL_WINE_RUN_HOST_CPU}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_PREFIX host_cpu.
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED wine_host_cpu ENVIRONMENT TESSAVEL_EXPECTED_SHA=plain)
endfunction()

# tessavel_add_fuzzer(NAME TEST test SOURCES file... [LIBRARIES lib...] RUNS n MAX_LEN n
#                     DICT file [SEED_INPUTS file])
#
# A libFuzzer target over a reader of outside text, natively under ASan and
# UBSan, and a bounded run of it with a fixed seed as the CTest test TEST.
# Only SOURCES carry the coverage instrumentation: what the reader calls
# comes linked from LIBRARIES. libFuzzer is clang's, so other compilers and
# the Windows targets build no fuzzer.
function(tessavel_add_fuzzer name)
  if(NOT TESSAVEL_TESTS OR WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST;RUNS;MAX_LEN;DICT;SEED_INPUTS" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_compile_options(${name} PRIVATE -O1 -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(seed_inputs "")
  if(arg_SEED_INPUTS)
    set(seed_inputs -seed_inputs=${arg_SEED_INPUTS})
  endif()
  add_test(NAME ${arg_TEST}
    COMMAND ${name} -runs=${arg_RUNS} -seed=1 -max_len=${arg_MAX_LEN} ${seed_inputs}
      -dict=${arg_DICT} -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/fuzz-)
  set_tests_properties(${arg_TEST} PROPERTIES TIMEOUT 120)
endfunction()
