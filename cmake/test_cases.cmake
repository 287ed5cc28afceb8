# cmake -D settings=FILE -P test_cases.cmake: writes ctest's tests for a
# GoogleTest program: one test per suite, or per case for the files to be
# run case by case, each labelled with its file and with its unprivileged
# twin where its file has one. FILE (written by ora_add_unit_test) names the
# program, its environment and timeout, those files, and the output.
cmake_minimum_required(VERSION 3.20)
include(${settings})
# The listing as XML names each case's file.
set(listing ${output}.xml)
execute_process(COMMAND ${program} --gtest_list_tests --gtest_output=xml:${listing}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${program} --gtest_list_tests failed: ${status}")
endif()
file(READ ${listing} xml)
# Parameter values may hold anything, a list separator too: they go first.
string(REGEX REPLACE " (value|type)_param=\"[^\"]*\"" "" xml "${xml}")
string(REGEX MATCHALL "<testsuite name=\"[^\"]*\"|<testcase name=\"[^\"]*\" file=\"[^\"]*\"" items "${xml}")

set(script "")
# add(TEST FILTER FILE): the test TEST running the cases FILTER of FILE, and its twin.
function(add test filter file)
  string(APPEND script
"add_test([==[${test}]==] [==[${program}]==] [==[--gtest_filter=${filter}]==])
set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT [==[${environment}]==] LABELS [==[${file}]==] WORKING_DIRECTORY [==[${working_directory}]==] TIMEOUT ${timeout})
")
  if(file IN_LIST twins)
    string(APPEND script
"add_test([==[${test}_unprivileged]==] bash [==[${twin_runner}]==] [==[${program}]==] [==[--gtest_filter=${filter}]==])
set_tests_properties([==[${test}_unprivileged]==] PROPERTIES ENVIRONMENT [==[${environment}]==] LABELS [==[unprivileged;${file}]==] TIMEOUT ${timeout} SKIP_RETURN_CODE 77 DEPENDS [==[${test}]==])
")
  endif()
  set(script "${script}" PARENT_SCOPE)
endfunction()

set(suite "")
set(suite_file "")
foreach(item IN LISTS items)
  if(item MATCHES "^<testsuite name=\"(.*)\"$")
    # A suite to be run whole is registered once its file is known.
    set(suite "${CMAKE_MATCH_1}")
    set(suite_file "")
  elseif(item MATCHES "^<testcase name=\"(.*)\" file=\"(.*)\"$" AND NOT suite STREQUAL "")
    set(case "${suite}.${CMAKE_MATCH_1}")
    get_filename_component(file "${CMAKE_MATCH_2}" NAME_WE)
    if(case MATCHES "(^|\\.|/)DISABLED_")
      continue()
    endif()
    if(file IN_LIST by_case)
      add("${name}.${case}" "${case}" "${file}")
    elseif(suite_file STREQUAL "")
      set(suite_file "${file}")
      add("${name}.${suite}" "${suite}.*" "${file}")
    elseif(NOT file STREQUAL suite_file)
      message(FATAL_ERROR "${program}: suite ${suite} lies in ${suite_file} and ${file}")
    endif()
  endif()
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${program} --gtest_list_tests gave no case")
endif()
file(WRITE ${output} "${script}")
