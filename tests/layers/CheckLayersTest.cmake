cmake_minimum_required(VERSION 3.25)

# Runs the layer check over tree/, a small source tree with one wrong include per layer, and
# wants exactly these reported (allowed includes, relative ones inside a layer and library
# headers pass).
set(expected
  "src/apps/Tool.cpp: apps may not include ui/Panel.h"
  "src/dataDef/Data.h: dataDef may not include game/Level.h"
  "src/game/Run.cpp: game may not include ui/Panel.h"
  "src/platform/Window.h: platform may not include util/Widget.h"
  "src/cn/Service.cpp: cn may not include game/Level.h"
  "src/util/Widget.cpp: util may not include Document.h")

execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${TREE} -DCORE=Config -P ${CHECKER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes:\n${out}")
endif()
string(REGEX MATCHALL "src/[^ ]+: [a-zA-Z]+ may not include [^ ]+" found "${out}")
list(LENGTH found count)
list(LENGTH expected want)
foreach(line ${expected})
  if(NOT line IN_LIST found)
    message(FATAL_ERROR "not reported: ${line}\n${out}")
  endif()
endforeach()
if(NOT count EQUAL want)
  message(FATAL_ERROR "reported ${count} breaks, want ${want}:\n${out}")
endif()
message(STATUS "the layer check reports the ${want} wrong includes")
