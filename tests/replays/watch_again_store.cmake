# Watching a run again writes nothing to the store: after an overrun of level 1 shown again from
# its fail screen, the data folder holds the one run that was played and its own preferences.
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

run("the run and its replay" ${XVFB_RUN} -a -n ${DISPLAY_NUMBER} -s "-screen 0 1280x720x24"
    ${TRAINSIM} play --script ${SCRIPT} --data-dir ${WORK}/data --size 640x360 --fps 15 --fps-cap 0 --ads ${ADS})
run("the record" ${TRAINSIM} records --json --data-dir ${WORK}/data)
string(JSON levels LENGTH "${out}" levels)
if(NOT levels EQUAL 1)
  message(FATAL_ERROR "expected the record of one level, got:\n${out}")
endif()
string(JSON runs GET "${out}" levels 0 runs)
if(NOT runs EQUAL 1)
  message(FATAL_ERROR "the replay was kept as another run (${runs} runs):\n${out}")
endif()
