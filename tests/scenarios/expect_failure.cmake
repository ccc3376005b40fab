# Runs a script that must fail: exit status 1 and the expected message on stderr or stdout.
execute_process(COMMAND ${TRAINSIM} headless --script ${SCRIPT} --data-dir none
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${status}\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected the message '${EXPECTED}', got:\n${out}\n${err}")
endif()
