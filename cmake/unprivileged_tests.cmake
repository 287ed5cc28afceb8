# The tests that touch devices, files and permissions run a second time as
# an ordinary user when ctest runs as root, so that what only root gets away
# with (a file it may always open, a line it may always take) fails there:
# NAME_unprivileged, labelled unprivileged, runs NAME's command through
# tests/run_unprivileged.sh, after NAME. Not as root it is skipped: NAME ran
# as that user already. The sanitizer and fuzzing trees leave them out.
# Listed are end-to-end scripts (e2e_NAME), other scripts by their test's
# name, and files of unit tests (NAME for tests/<folder>/NAME.cpp): every
# suite or case of such a file gets its twin (cmake/unit_tests.cmake).
set(ORA_UNPRIVILEGED_TESTS
    app_startup_test cli_controller_test cli_network_line_test cli_files_test cli_schedule_test cli_usage_test clock_transfer_test
    config_dialog_test file_stream_test help_file_test help_window_test list_dialog_test
    mikro_dialog_test program_file_test program_transfer_test seeprom_transfer_test
    serial_port_test serial_port_keys_test sim_test sim_strict_test csv_import_test os_files_test terminal_charset_test
    terminal_driver_test tvhc_test
    help_path_test program_help_test recovery_file_test spreadsheet_round_trip
    ports_file_test ports_command_test serial_device_test saved_programs_test
    e2e_charsets e2e_controller_dialog e2e_help_folder e2e_ora_edit_slot e2e_ora_file_faults
    e2e_ora_line_faults e2e_ora_recovery e2e_ora_session e2e_ora_shared_line e2e_ora_signals e2e_ora_startup
    e2e_readme_screens e2e_run_with_sim e2e_ora_ports_file)

# ora_unprivileged_wanted(NAME VAR): VAR is true when test or test file NAME gets its twin.
function(ora_unprivileged_wanted name var)
  if(ORA_SANITIZE OR ORA_FUZZ OR NOT name IN_LIST ORA_UNPRIVILEGED_TESTS)
    set(${var} FALSE PARENT_SCOPE)
  else()
    set(${var} TRUE PARENT_SCOPE)
  endif()
endfunction()

# ora_unprivileged_twin(NAME COMMAND...): the second run of test NAME, whose
# command is COMMAND, when NAME is in the list.
function(ora_unprivileged_twin name)
  ora_unprivileged_wanted(${name} twin)
  if(NOT twin)
    return()
  endif()
  add_test(NAME ${name}_unprivileged COMMAND bash ${CMAKE_SOURCE_DIR}/tests/run_unprivileged.sh ${ARGN})
  get_test_property(${name} ENVIRONMENT environment)
  get_test_property(${name} LABELS labels)
  get_test_property(${name} TIMEOUT timeout)
  if(NOT labels)
    set(labels "")
  endif()
  set_tests_properties(${name}_unprivileged PROPERTIES
    ENVIRONMENT "${environment}" LABELS "unprivileged;${labels}" TIMEOUT ${timeout}
    SKIP_RETURN_CODE 77 DEPENDS ${name})
endfunction()

# After every test is registered: a name in the list that is neither an
# end-to-end script nor a file of unit tests is a slip. (The core-only tree
# has neither the scripts nor the views' tests: their names only need to exist.)
function(ora_unprivileged_check)
  if(ORA_SANITIZE OR ORA_FUZZ)
    return()
  endif()
  get_property(registered GLOBAL PROPERTY ORA_UNIT_TEST_FILES)
  ora_test_file_names(files)
  foreach(name ${ORA_UNPRIVILEGED_TESTS})
    if(TEST ${name}_unprivileged OR name IN_LIST registered)
      continue()
    endif()
    if(ORA_CORE_ONLY)
      if(name IN_LIST files)
        continue()
      endif()
      string(REGEX REPLACE "^e2e_" "" script ${name})
      if(NOT script STREQUAL name AND EXISTS ${CMAKE_SOURCE_DIR}/tests/e2e/${script}.sh)
        continue()
      endif()
    endif()
    message(FATAL_ERROR "ORA_UNPRIVILEGED_TESTS names ${name}, which is no test")
  endforeach()
endfunction()
