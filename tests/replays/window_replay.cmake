# A run recorded in a window, with a finger's press through the window's own events, replays in a
# window and headless to the same transcript, and the windowed replay takes a picture.
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

set(window ${XVFB_RUN} -a -n ${DISPLAY_NUMBER} -s "-screen 0 1280x720x24")
run("the recorded run" ${window} ${TRAINSIM} play --script ${SCRIPT} --data-dir none --size 640x360 --fps 15 --fps-cap 0
    --record ${WORK}/run.replay)
file(STRINGS ${WORK}/run.replay presses REGEX "^press 1 ")
if(NOT presses)
  message(FATAL_ERROR "the finger's press is not in the recording")
endif()
run("the replay in a window" ${window} ${TRAINSIM} replay ${WORK}/run.replay --fps 30 --transcript ${WORK}/window.jsonl
    --shot 4 ${WORK}/driving.png)
run("the headless replay" ${TRAINSIM} replay ${WORK}/run.replay --headless --transcript ${WORK}/headless.jsonl)
if(NOT EXISTS ${WORK}/driving.png)
  message(FATAL_ERROR "the windowed replay wrote no picture")
endif()

# The window's own notices (no sound device on the virtual display) are not the game's.
file(STRINGS ${WORK}/window.jsonl in_window REGEX "^.*$")
list(FILTER in_window EXCLUDE REGEX "no audio device")
file(STRINGS ${WORK}/headless.jsonl headless REGEX "^.*$")
list(FILTER headless EXCLUDE REGEX "no audio device")
if(NOT in_window STREQUAL headless)
  message(FATAL_ERROR "the replay in a window and the headless one differ:\n${in_window}\n---\n${headless}")
endif()
file(STRINGS ${WORK}/headless.jsonl started REGEX "autopilot|\"scene\".*Level")
if(NOT started)
  message(FATAL_ERROR "the replay never reached the level")
endif()
