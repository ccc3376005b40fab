# Runs two scripts one after the other on one fresh data folder: the second launch sees what the
# first one stored. Both must pass.
file(REMOVE_RECURSE ${DATA})
foreach(script IN ITEMS ${FIRST} ${SECOND})
  execute_process(COMMAND ${TRAINSIM} headless --script ${script} --data-dir ${DATA}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} ended with status ${status}\n${out}\n${err}")
  endif()
endforeach()
