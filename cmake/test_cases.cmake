# cmake -D settings=FILE -P test_cases.cmake: writes ctest's tests for every
# case of a GoogleTest program, one test per case, and its unprivileged twin
# where it has one. FILE (written by ora_add_unit_test) names the program,
# its environment and timeout, whether it has twins, and the output.
include(${settings})
execute_process(COMMAND ${program} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${program} --gtest_list_tests failed: ${status}")
endif()

set(script "")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  # "Suite." then "  Case", either followed by "  # GetParam() = ..." and the like.
  string(REGEX REPLACE "  #.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  (.+)$" AND NOT suite STREQUAL "")
    set(case "${suite}.${CMAKE_MATCH_1}")
    if(case MATCHES "(^|\\.|/)DISABLED_")
      continue()
    endif()
    set(test "${name}.${case}")
    string(APPEND script
"add_test([==[${test}]==] [==[${program}]==] [==[--gtest_filter=${case}]==])
set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT [==[${environment}]==] TIMEOUT ${timeout})
")
    if(twin)
      string(APPEND script
"add_test([==[${test}_unprivileged]==] bash [==[${twin_runner}]==] [==[${program}]==] [==[--gtest_filter=${case}]==])
set_tests_properties([==[${test}_unprivileged]==] PROPERTIES ENVIRONMENT [==[${environment}]==] LABELS unprivileged TIMEOUT ${timeout} SKIP_RETURN_CODE 77 DEPENDS [==[${test}]==])
")
    endif()
  endif()
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${program} --gtest_list_tests gave no case")
endif()
file(WRITE ${output} "${script}")
