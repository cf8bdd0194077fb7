# How the tests become ctest entries. A gtest executable is not one entry a case (a process
# each, which under the sanitizers costs more than the tests themselves) but a few entries a
# kind of test: the kind's cases (a gtest filter) split into shards by gtest's own sharding,
# which ctest -j then spreads over the cores. Every entry carries its kind as a label:
#
#   unit      in-process tests of the runtime, the data, the components and the front ends
#   process   tests that start the game's executables and read what they print and write
#   window    the game in a real window under Xvfb
#   scenario  one scenario script, one process
#   package   the Debian package (the optimised tree only)
#   fuzz      the fuzz targets' regression inputs and short fixed runs (the sanitizer tree)
#   web       the browser build in headless Chromium (the browser tree)
#
#   ctest --test-dir build -L process          one kind
#   build/tests/wr_unit_tests --gtest_filter='SaveFileTest.*'   some cases
#
# In the sanitizer tree every entry gets the sanitizers' options (WR_SANITIZER_ENVIRONMENT).

set(WR_TEST_SHARDS 4 CACHE STRING "Into how many ctest entries the cases of one kind in one test executable are split")

if(WR_SANITIZE)
  # Leaks inside the system's window and driver libraries are not ours: see the suppressions.
  set(WR_SANITIZER_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "ASAN_OPTIONS=detect_stack_use_after_return=1:strict_init_order=1")
else()
  set(WR_SANITIZER_ENVIRONMENT "")
endif()

# wr_test_kind(TEST... LABEL kind [ENVIRONMENT var=value...]): labels entries made with
# add_test and gives them the tree's environment.
function(wr_test_kind)
  cmake_parse_arguments(arg "" "LABEL" "ENVIRONMENT" ${ARGN})
  set_tests_properties(${arg_UNPARSED_ARGUMENTS} PROPERTIES LABELS ${arg_LABEL}
    ENVIRONMENT "${WR_SANITIZER_ENVIRONMENT};${arg_ENVIRONMENT}")
endfunction()

# wr_gtest_kind(EXECUTABLE KIND [FILTER gtest-filter] [SHARDS n] [ENVIRONMENT var=value...]):
# the executable's cases that match FILTER (all of them when none is given), as SHARDS
# entries named EXECUTABLE.KIND.i, labelled KIND. Give one kind a filter and the rest
# its negation ("-" and the same patterns), so that no case is left out and none runs twice.
function(wr_gtest_kind executable kind)
  cmake_parse_arguments(arg "" "FILTER;SHARDS" "ENVIRONMENT" ${ARGN})
  if(NOT arg_SHARDS)
    set(arg_SHARDS ${WR_TEST_SHARDS})
  endif()
  set(filter "*")
  if(arg_FILTER)
    set(filter "${arg_FILTER}")
  endif()
  math(EXPR last "${arg_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(name ${executable}.${kind}.${shard})
    add_test(NAME ${name} COMMAND ${executable} --gtest_filter=${filter} --gtest_brief=1)
    wr_test_kind(${name} LABEL ${kind} ENVIRONMENT
      GTEST_TOTAL_SHARDS=${arg_SHARDS} GTEST_SHARD_INDEX=${shard} ${arg_ENVIRONMENT})
  endforeach()
endfunction()
