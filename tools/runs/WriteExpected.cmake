# Replays every stored run (RUNS/*.inputs) and writes their goal ticks and final times to OUT,
# the file the course replays compare against. Run it through the build after a change that
# moves a run's outcome on purpose, and commit the diff with that change:
#   cmake --build build --target expected_results
#   cmake -DPROGRAM=... -DASSETS=DIR -DRUNS=DIR -DOUT=FILE -P WriteExpected.cmake
foreach(v PROGRAM ASSETS RUNS OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "WriteExpected.cmake needs -D${v}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/RunOutcome.cmake)

set(text "# What each stored run gives when torvex-drive replays it: course, tick of the goal, final time (ms).\n")
string(APPEND text "# The course replays (ctest -L courses) fail on any difference, so a change to the physics or to\n")
string(APPEND text "# a course that moves a run shows up here. Written by: cmake --build build --target expected_results\n")
file(GLOB runs ${RUNS}/*.inputs)
list(SORT runs)
set(failed "")
foreach(run ${runs})
  get_filename_component(id ${run} NAME_WE)
  run_outcome(${PROGRAM} ${id} ${run} ${ASSETS} got)
  if(got_goal_tick STREQUAL "" OR got_final_time STREQUAL "")
    # A run that misses the goal keeps no row: its replay fails on its own account.
    list(APPEND failed ${id})
    message(WARNING "${id}: the stored run does not reach the goal (exit ${got_rc}); no row written\n${got_err}")
    continue()
  endif()
  string(APPEND text "${id} ${got_goal_tick} ${got_final_time}\n")
endforeach()
file(WRITE ${OUT} "${text}")
message(STATUS "wrote ${OUT}")
if(failed)
  message(FATAL_ERROR "these stored runs do not reach the goal: ${failed}")
endif()
