/*
 * Binds scene-file names to the components that measure, display and record a run. A name here
 * must match the scene files exactly.
 */
#include "level/register_instruments.h"

#include "level/driving_instruments.h"
#include "level/hand_layout.h"
#include "level/hint_column.h"
#include "level/level_report.h"
#include "level/look_ahead.h"
#include "level/run_recorder.h"
#include "level/speed_board.h"
#include "level/stop_timer.h"
#include "platform/engine/reflection.h"

namespace level {

void register_instruments() {
    auto& t = engine::types();
    // Sits on track zones rather than on the HUD, but is registered here because the instruments
    // read its limit.
    t.add<speed_board>("speed_board");
    t.add<driving_instruments>("driving_instruments");
    t.add<look_ahead>("look_ahead");
    t.add<stop_timer>("stop_timer");
    t.add<hint_column>("hint_column");
    t.add<level_report>("level_report");
    t.add<hand_layout>("hand_layout");
    t.add<run_recorder>("run_recorder");
}

}  // namespace level
