# Plays carselect.inputs on the game headless and checks where the player ended: the look
# reached by the arrows is the saved one, and the screenshots were written.
#   cmake -DPROGRAM=... -DSCRIPT=... -DASSETS=DIR -DOUT=DIR -P CheckCarSelect.cmake
foreach(v PROGRAM SCRIPT ASSETS OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CheckCarSelect.cmake needs -D${v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${PROGRAM} --headless --input ${SCRIPT} --assets ${ASSETS} --data-dir ${OUT}/data
                        --screenshot ${OUT}/last.png
                WORKING_DIRECTORY ${OUT} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}\n${err}")
endif()
foreach(shot loading turntable stepped last)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no screenshot ${shot}.png")
  endif()
endforeach()
file(READ ${OUT}/data/cn.kolvani.TorvexBrvoik.json store)
string(JSON look ERROR_VARIABLE jerr GET "${store}" vehicle)
if(jerr)
  message(FATAL_ERROR "no saved look: ${jerr}\n${store}")
endif()
if(NOT look STREQUAL "classic|green_flames|true|null")
  message(FATAL_ERROR "the saved look is \"${look}\", not the one the arrows reached")
endif()
