# Records a script's run (its own expectations must hold), then replays the recording headless
# at 30, 60 and 144 frames a second: each replay's transcript must equal the recorded run's,
# line for line, and the recorded run's store must be left alone. FIRST, when given, is a script
# run before on the same data folder.
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

if(FIRST)
  run("the first launch" ${TRAINSIM} headless --script ${FIRST} --data-dir ${WORK}/data)
endif()
run("the recorded run" ${TRAINSIM} headless --script ${SCRIPT} --scene Level --data-dir ${WORK}/data
    --transcript ${WORK}/recorded.jsonl --record ${WORK}/run.replay)
file(STRINGS ${WORK}/recorded.jsonl recorded)
list(LENGTH recorded count)
if(count LESS 10)
  message(FATAL_ERROR "the recorded transcript has only ${count} lines")
endif()

# A replay keeps its preferences in memory: the store the run was recorded on stays as it was.
file(SHA256 ${WORK}/data/prefs.sqlite3 store_before)

foreach(fps IN ITEMS 30 60 144)
  run("the replay at ${fps} fps" ${TRAINSIM} replay ${WORK}/run.replay --headless --fps ${fps} --transcript ${WORK}/replayed-${fps}.jsonl)
  file(STRINGS ${WORK}/replayed-${fps}.jsonl replayed)
  list(LENGTH replayed replayed_count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET recorded ${i} a)
    if(i LESS replayed_count)
      list(GET replayed ${i} b)
    else()
      set(b "(nothing: the replay's transcript ends here)")
    endif()
    if(NOT a STREQUAL b)
      math(EXPR line "${i} + 1")
      message(FATAL_ERROR "the replay at ${fps} fps differs at transcript line ${line}:\nrecorded: ${a}\nreplayed: ${b}")
    endif()
  endforeach()
  if(NOT replayed_count EQUAL count)
    message(FATAL_ERROR "the replay at ${fps} fps has ${replayed_count} transcript lines, the recorded run ${count}")
  endif()
endforeach()
file(SHA256 ${WORK}/data/prefs.sqlite3 store_after)
if(NOT store_before STREQUAL store_after)
  message(FATAL_ERROR "a replay changed the preferences store it was recorded on")
endif()
file(SIZE ${WORK}/run.replay size)
message(STATUS "replay file: ${size} bytes, ${count} transcript lines")
