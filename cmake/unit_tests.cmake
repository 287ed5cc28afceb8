# How ctest runs the unit tests: one executable per tests/*_test.cpp, and
# ctest runs executables side by side. An executable whose cases take long
# against the simulator (listed here) is registered case by case instead,
# EXE.SUITE.CASE, so that its cases run side by side too. Its cases are read
# from the program itself (--gtest_list_tests) each time it is built; each
# gets the unprivileged twin the executable would have had.
set(ORA_TESTS_BY_CASE
    cli_controller_test clock_transfer_test program_transfer_test seeprom_transfer_test
    sim_strict_test sim_test)

# ora_add_unit_test(NAME): the tests of the executable target NAME.
function(ora_add_unit_test name)
  # A test that ends the program with unsaved programs keeps them in the tree, not the user's home.
  set(environment "ORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORA_BUILD_DIR=${CMAKE_BINARY_DIR};${ORA_TEST_PORTS};XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
  set(timeout 300)
  if(NOT name IN_LIST ORA_TESTS_BY_CASE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout})
    ora_unprivileged_twin(${name} $<TARGET_FILE:${name}>)
    return()
  endif()
  ora_unprivileged_wanted(${name} twin)
  if(twin)
    ora_unprivileged_by_case(${name})
  endif()
  # What the script that writes the cases' tests needs, kept in a file: the
  # environment is a list, which a command line would split.
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/test_cases)
  set(settings ${dir}/${name}_settings.cmake)
  set(cases ${dir}/${name}_cases.cmake)
  file(GENERATE OUTPUT ${settings} CONTENT
"set(name [==[${name}]==])
set(program [==[$<TARGET_FILE:${name}>]==])
set(environment [==[${environment}]==])
set(timeout ${timeout})
set(twin ${twin})
set(twin_runner [==[${CMAKE_SOURCE_DIR}/tests/run_unprivileged.sh]==])
set(output [==[${cases}]==])
")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D settings=${settings} -P ${CMAKE_SOURCE_DIR}/cmake/test_cases.cmake
    BYPRODUCTS ${cases}
    COMMENT "Listing the cases of ${name}"
    VERBATIM)
  # Read by ctest; before the program is built, a test that says so fails.
  set(include ${dir}/${name}_include.cmake)
  file(WRITE ${include}
"if(EXISTS [==[${cases}]==])
  include([==[${cases}]==])
else()
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
