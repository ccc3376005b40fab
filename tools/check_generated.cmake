# Regenerates an asset and fails when the shipped copy differs (run the generator and commit).
execute_process(COMMAND ${GEN} ${ASSETS} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SHIPPED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${SHIPPED} is out of date: run ${GEN} ${ASSETS} ${SHIPPED}")
endif()
