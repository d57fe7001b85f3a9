# Runs COMMAND (a ;-list) and fails unless it succeeds and prints nothing:
# for linters that report on standard error but may still exit with 0.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "${COMMAND}\nexit status ${rc}\n${out}${err}")
endif()
