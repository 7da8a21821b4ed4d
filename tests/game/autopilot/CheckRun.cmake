# Runs one course with the driver (MODE replay: the stored script) or with the live autopilot
# (MODE live: from the stored settings, no search) and fails unless the run reaches the goal
# with at most two resets.
#   cmake -DPROGRAM=... -DCOURSE=ID -DINPUTS=FILE -DASSETS=DIR -DMODE=replay|live -P CheckRun.cmake
foreach(v PROGRAM COURSE INPUTS ASSETS MODE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CheckRun.cmake needs -D${v}=...")
  endif()
endforeach()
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
message(STATUS "${COURSE} (${MODE}): goal reached, final time ${finalTime} ms, ${resets} resets")
