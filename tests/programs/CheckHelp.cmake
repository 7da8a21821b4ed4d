# Runs PROGRAM --help: it must exit 0 with its usage on standard output.
#   cmake -DPROGRAM=... -P CheckHelp.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited with ${rc}\n${err}")
endif()
if(NOT out MATCHES "^usage: ")
  message(FATAL_ERROR "${PROGRAM} --help printed no usage on standard output:\n${out}")
endif()
