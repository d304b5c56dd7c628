# Run after a test program is linked (cmake -P): lists its GoogleTest cases and writes a CTest
# file that runs them in batches of BATCH cases, one process per batch, named <target>:<n> (or, one
# case a batch, after the case).
# Starting a test program costs more than most of its cases (the dynamic loader, and under the
# sanitizers their set-up and leak check at exit), so a batch pays it once for many cases.
#   -DTEST_EXECUTABLE= -DTEST_TARGET= -DTEST_DIR= -DBATCH= -DTIMEOUT= -DCTEST_FILE=
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_DIR}" OUTPUT_VARIABLE listing RESULT_VARIABLE status
                ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# The listing: a suite per unindented line ("Suite." or "Prefix/Suite."), its cases indented
# under it, a value-parameterised one followed by "  # GetParam() = ...".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(cases)
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^[^ ]")
    string(STRIP "${line}" suite)
  elseif(line MATCHES "^  ([^ ]+)")
    list(APPEND cases "${suite}${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "# Written by TestBatches.cmake for ${TEST_TARGET}: do not edit.\n")
list(LENGTH cases count)
# The cases are dealt in turn, batch n taking cases n, n + batches, ...: the cases of one suite that
# each run long (the groups of one parameterised case) go to different batches, which run side by
# side, rather than one after the other in one.
math(EXPR batches "(${count} + ${BATCH} - 1) / ${BATCH}")
set(number 0)
while(number LESS batches)
  set(filter "")
  set(i ${number})
  while(i LESS count)
    list(GET cases ${i} case)
    string(APPEND filter ":${case}")
    math(EXPR i "${i} + ${batches}")
  endwhile()
  math(EXPR number "${number} + 1")
  string(SUBSTRING "${filter}" 1 -1 filter)
  if(BATCH EQUAL 1)
    set(name "${filter}")
  else()
    set(name "${TEST_TARGET}:${number}")
  endif()
  string(APPEND script
    "add_test([=[${name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${TEST_DIR}]=] TIMEOUT ${TIMEOUT})\n")
endwhile()
file(WRITE "${CTEST_FILE}" "${script}")
