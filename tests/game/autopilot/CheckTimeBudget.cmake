# The autopilot's search on a real course with a budget far too small: it must stop with exit 3,
# say so on stderr, still print the best run so far, and leave the --write file untouched.
#   cmake -DPROGRAM=... -DCOURSE=ID -DASSETS=DIR -DWORK=DIR -P CheckTimeBudget.cmake
file(MAKE_DIRECTORY ${WORK})
set(script ${WORK}/budget_${COURSE}.inputs)
file(WRITE ${script} "# left as it was\n")
execute_process(COMMAND ${PROGRAM} --course ${COURSE} --assets ${ASSETS} --time-budget 0.2 --write ${script}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "${COURSE}: exit ${rc}, not 3\n${out}\n${err}")
endif()
if(NOT err MATCHES "ran out of its time budget of 0.2 s")
  message(FATAL_ERROR "${COURSE}: no word of the time budget on stderr\n${err}")
endif()
if(NOT out MATCHES "\"course\":\"${COURSE}\"")
  message(FATAL_ERROR "${COURSE}: no report of the best run so far\n${out}")
endif()
file(READ ${script} kept)
if(NOT kept STREQUAL "# left as it was\n")
  message(FATAL_ERROR "${COURSE}: ${script} was written")
endif()
