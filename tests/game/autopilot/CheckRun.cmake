# Runs one course with the driver (MODE replay: the stored script) or with the live autopilot
# (MODE live: from the stored settings, no search) and fails unless the run reaches the goal
# with at most two resets. A replay also earns gold and, given TARGET_TICKS (the course's target
# length), reaches the goal within 0.8 to 1.25 of it; given EXPECTED (tools/runs/expected_results.txt),
# it reaches the goal at exactly the tick and with exactly the final time written there.
#   cmake -DPROGRAM=... -DCOURSE=ID -DINPUTS=FILE -DASSETS=DIR -DMODE=replay|live [-DTARGET_TICKS=N]
#         [-DEXPECTED=FILE] -P CheckRun.cmake
foreach(v PROGRAM COURSE INPUTS ASSETS MODE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CheckRun.cmake needs -D${v}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../../../tools/runs/RunOutcome.cmake)
string(TOLOWER ${COURSE} lower)
if(NOT EXISTS ${ASSETS}/${lower}.zip)
  message(FATAL_ERROR "${COURSE}: the course zip ${ASSETS}/${lower}.zip is missing (build torvex_assets)")
endif()

if(MODE STREQUAL "replay")
  set(cmd ${PROGRAM} --course ${COURSE} --inputs ${INPUTS} --assets ${ASSETS} --json --quiet)
elseif(MODE STREQUAL "live")
  set(cmd ${PROGRAM} --course ${COURSE} --from ${INPUTS} --no-search --assets ${ASSETS})
else()
  message(FATAL_ERROR "MODE must be replay or live, not \"${MODE}\"")
endif()
execute_process(COMMAND ${cmd} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)

# The outcome is the one JSON line of the output.
string(REGEX MATCH "(^|\n)\\{[^\n]*" line "${out}")
string(STRIP "${line}" line)
if(line STREQUAL "")
  message(FATAL_ERROR "${COURSE}: no outcome from ${PROGRAM} (exit ${rc})\n${err}")
endif()
string(JSON reached ERROR_VARIABLE jerr GET "${line}" reachedGoal)
if(jerr)
  message(FATAL_ERROR "${COURSE}: the outcome does not read: ${jerr}\n${line}")
endif()
string(JSON resets GET "${line}" resets)
string(JSON finalTime GET "${line}" finalTime)
if(NOT reached)
  string(JSON x GET "${line}" chassis x)
  message(FATAL_ERROR "${COURSE} (${MODE}): the goal was not reached; the car ended at x ${x} after ${resets} resets")
endif()
if(resets GREATER 2)
  message(FATAL_ERROR "${COURSE} (${MODE}): the goal took ${resets} resets, more than 2")
endif()
# The gold limit of the course settings must cover the stored best run: a skilled player can
# beat the autopilot, so gold is never out of reach of the run that set it.
if(MODE STREQUAL "replay")
  string(JSON medal ERROR_VARIABLE merr GET "${line}" medal)
  if(NOT medal STREQUAL "g")
    message(FATAL_ERROR "${COURSE}: the stored run's final time ${finalTime} ms earns \"${medal}\", not gold: "
                        "raise the course's gold time in level_config.xml")
  endif()
endif()
if(MODE STREQUAL "replay")
  goal_tick_of("${line}" goal_tick)
  if(goal_tick STREQUAL "")
    message(FATAL_ERROR "${COURSE}: the run reached the goal but logged no reached_goal event")
  endif()
endif()
if(MODE STREQUAL "replay" AND DEFINED EXPECTED)
  expected_outcome(${EXPECTED} ${COURSE} want)
  set(accept "If the change is meant to move the run, write the file again with "
             "`cmake --build build --target expected_results` and commit its diff with the change.")
  if(want_goal_tick STREQUAL "")
    message(FATAL_ERROR "${COURSE}: ${EXPECTED} has no row for this course (goal at tick ${goal_tick}, "
                        "final time ${finalTime} ms). ${accept}")
  endif()
  if(NOT goal_tick EQUAL want_goal_tick OR NOT finalTime EQUAL want_final_time)
    message(FATAL_ERROR "${COURSE}: the stored run now reaches the goal at tick ${goal_tick} with a final time of "
                        "${finalTime} ms; ${EXPECTED} expects tick ${want_goal_tick} and ${want_final_time} ms. ${accept}")
  endif()
endif()
if(MODE STREQUAL "replay" AND DEFINED TARGET_TICKS)
  if(NOT TARGET_TICKS MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${COURSE}: the course has no target length (add it to CourseLengths.cmake)")
  endif()
  # goal >= 0.8 target and goal <= 1.25 target, in whole numbers: 5 goal >= 4 target, 4 goal <= 5 target.
  math(EXPR low_lhs "${goal_tick} * 5")
  math(EXPR low_rhs "${TARGET_TICKS} * 4")
  math(EXPR high_lhs "${goal_tick} * 4")
  math(EXPR high_rhs "${TARGET_TICKS} * 5")
  if(low_lhs LESS low_rhs OR high_lhs GREATER high_rhs)
    math(EXPR pct "${goal_tick} * 100 / ${TARGET_TICKS}")
    message(FATAL_ERROR "${COURSE}: the stored run reaches the goal at tick ${goal_tick}, ${pct} % of the course's "
                        "target length of ${TARGET_TICKS} ticks (allowed: 80 % to 125 %)")
  endif()
  set(length_note ", goal at tick ${goal_tick} of a target ${TARGET_TICKS}")
endif()
message(STATUS "${COURSE} (${MODE}): goal reached, final time ${finalTime} ms, ${resets} resets${length_note}")
