# goal_tick_of(LINE VAR): VAR becomes the tick of the reached_goal event of the JSON outcome
# LINE, or empty when it has none; the run's events are in tick order.
function(goal_tick_of line var)
  set(goal_tick "")
  string(JSON count ERROR_VARIABLE jerr LENGTH "${line}" events)
  if(NOT jerr AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON type GET "${line}" events ${i} type)
      if(type STREQUAL "reached_goal")
        string(JSON goal_tick GET "${line}" events ${i} tick)
        break()
      endif()
    endforeach()
  endif()
  set(${var} "${goal_tick}" PARENT_SCOPE)
endfunction()

# run_outcome(PROGRAM COURSE INPUTS ASSETS PREFIX): replays a stored run with torvex-drive and
# sets PREFIX_line (the JSON outcome, empty when there is none), PREFIX_rc, PREFIX_err and,
# when the run reached the goal, PREFIX_goal_tick (the tick of its reached_goal event) and
# PREFIX_final_time (ms).
function(run_outcome program course inputs assets prefix)
  execute_process(COMMAND ${program} --course ${course} --inputs ${inputs} --assets ${assets} --json --quiet
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REGEX MATCH "(^|\n)\\{[^\n]*" line "${out}")
  string(STRIP "${line}" line)
  set(final_time "")
  if(NOT line STREQUAL "")
    string(JSON final_time ERROR_VARIABLE jerr GET "${line}" finalTime)
  endif()
  goal_tick_of("${line}" goal_tick)
  set(${prefix}_line "${line}" PARENT_SCOPE)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
  set(${prefix}_goal_tick "${goal_tick}" PARENT_SCOPE)
  set(${prefix}_final_time "${final_time}" PARENT_SCOPE)
endfunction()

# expected_outcome(FILE COURSE PREFIX): reads the row of COURSE from the expected-results file
# and sets PREFIX_goal_tick and PREFIX_final_time (both empty when the file has no such row).
function(expected_outcome file course prefix)
  set(goal "")
  set(final "")
  if(EXISTS ${file})
    file(STRINGS ${file} rows REGEX "^${course}[ \t]")
    foreach(row ${rows})
      string(REGEX MATCH "^${course}[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]*$" ok "${row}")
      if(ok)
        set(goal ${CMAKE_MATCH_1})
        set(final ${CMAKE_MATCH_2})
      endif()
    endforeach()
  endif()
  set(${prefix}_goal_tick "${goal}" PARENT_SCOPE)
  set(${prefix}_final_time "${final}" PARENT_SCOPE)
endfunction()
