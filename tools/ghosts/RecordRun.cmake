# Records one stored run as the driver replays it: cmake -DPROGRAM=torvex-drive -DCOURSE=ID
# -DINPUTS=run.inputs -DASSETS=dir -DOUT=file [-DREPORT=file] -P RecordRun.cmake
# REPORT keeps the driver's JSON outcome of that run (the game's own replay is checked against it).
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(
  COMMAND ${PROGRAM} --course ${COURSE} --inputs ${INPUTS} --assets ${ASSETS} --record ${OUT}.part --quiet
  OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "The stored run of ${COURSE} could not be recorded (exit ${rc}):\n${errors}${report}")
endif()
string(JSON reached ERROR_VARIABLE json_error GET "${report}" reachedGoal)
if(json_error OR NOT reached)
  # The ghost is still that run; the ghost tests and the course replay tests say it falls short.
  message(WARNING "The stored run of ${COURSE} does not reach the goal: its ghost stops short of it")
endif()
if(DEFINED REPORT)
  file(WRITE ${REPORT} "${report}")
endif()
file(RENAME ${OUT}.part ${OUT})
