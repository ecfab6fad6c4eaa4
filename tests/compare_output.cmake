# Runs PROG (with the arguments ARGS, when given; under the command EMULATOR,
# when given) and compares its standard output with the file EXPECTED.
execute_process(COMMAND ${EMULATOR} ${PROG} ${ARGS} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROG} exited with ${rc}\n${out}")
endif()
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
  file(WRITE ${PROG}.out "${out}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; got (also in ${PROG}.out):\n${out}")
endif()
