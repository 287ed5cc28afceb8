# How ctest runs the unit tests: one executable per layer (tests/CMakeLists.txt),
# whose suites ctest runs side by side, each a test of its own, EXE.SUITE.
# The cases of a file listed here (they take long against the simulator) are
# registered one by one instead, EXE.SUITE.CASE, so that they run side by
# side too. Suites and cases are read from the program itself
# (--gtest_list_tests) each time it is built; each test carries the name of
# its file as a label (ctest -L cli_controller_test) and gets the
# unprivileged twin its file has (cmake/unprivileged_tests.cmake).
set(ORA_TESTS_BY_CASE
    cli_controller_test cli_network_line_test clock_transfer_test program_transfer_test seeprom_transfer_test
    sim_strict_test sim_test)

# ora_add_unit_test(NAME): the tests of the executable target NAME.
function(ora_add_unit_test name)
  # A test that ends the program with unsaved programs keeps them in the tree, not the user's home.
  set(environment "ORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORA_BUILD_DIR=${CMAKE_BINARY_DIR};${ORA_TEST_PORTS};XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
  set(timeout 300)
  get_target_property(sources ${name} SOURCES)
  set(by_case "")
  set(twins "")
  foreach(src ${sources})
    get_filename_component(file ${src} NAME_WE)
    set_property(GLOBAL APPEND PROPERTY ORA_UNIT_TEST_FILES ${file})
    if(file IN_LIST ORA_TESTS_BY_CASE)
      list(APPEND by_case ${file})
    endif()
    ora_unprivileged_wanted(${file} twin)
    if(twin)
      list(APPEND twins ${file})
    endif()
  endforeach()
  # What the script that writes the tests needs, kept in a file: the
  # environment is a list, which a command line would split.
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/test_cases)
  set(settings ${dir}/${name}_settings.cmake)
  set(cases ${dir}/${name}_cases.cmake)
  file(GENERATE OUTPUT ${settings} CONTENT
"set(name [==[${name}]==])
set(program [==[$<TARGET_FILE:${name}>]==])
set(environment [==[${environment}]==])
set(working_directory [==[${CMAKE_BINARY_DIR}]==])
set(timeout ${timeout})
set(by_case [==[${by_case}]==])
set(twins [==[${twins}]==])
set(twin_runner [==[${CMAKE_SOURCE_DIR}/tests/run_unprivileged.sh]==])
set(output [==[${cases}]==])
")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D settings=${settings} -P ${CMAKE_SOURCE_DIR}/cmake/test_cases.cmake
    BYPRODUCTS ${cases}
    COMMENT "Listing the suites and cases of ${name}"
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

# ora_test_file_names(OUT): the names of every test file in tests/, NAME of
# tests/FOLDER/NAME.cpp.
function(ora_test_file_names out)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
  set(files "")
  foreach(src ${all})
    get_filename_component(file ${src} NAME_WE)
    list(APPEND files ${file})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# After every unit test is registered: a file named in ORA_TESTS_BY_CASE
# that no test has is a slip.
function(ora_unit_test_check)
  ora_test_file_names(files)
  foreach(file ${ORA_TESTS_BY_CASE})
    if(NOT file IN_LIST files)
      message(FATAL_ERROR "ORA_TESTS_BY_CASE names ${file}, which is no test file")
    endif()
  endforeach()
endfunction()
