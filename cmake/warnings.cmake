# The compiler's warnings on the project's own targets, not as global flags:
# nothing that find_package brings gets them, and a packager's own flags
# stand beside them. Errors only where ORA_WERROR says so (our own trees).
# ORA_CLANG_TIDY runs the checks of .clang-tidy on each file as it builds.
option(ORA_CLANG_TIDY "Run clang-tidy (.clang-tidy) on the program's sources as they build" OFF)
if(ORA_CLANG_TIDY)
  find_program(ORA_CLANG_TIDY_PROGRAM NAMES clang-tidy clang-tidy-14 REQUIRED)
endif()
function(ora_target_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ORA_WERROR}>:-Werror>)
      # The program's own code, not the tests' or the fuzzers'.
      if(ORA_CLANG_TIDY AND NOT dir MATCHES "/(tests|fuzz)$")
        set(tidy ${ORA_CLANG_TIDY_PROGRAM})
        if(ORA_WERROR)
          list(APPEND tidy --warnings-as-errors=*)
        endif()
        set_target_properties(${target} PROPERTIES CXX_CLANG_TIDY "${tidy}")
      endif()
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    ora_target_warnings(${folder})
  endforeach()
endfunction()
