#pragma once
// The component types of junctions, signals and crashes, by the names scene files use.

namespace level {

/// Registers track_swich, other_game_controler, explodOther, explodMe and RailSensor with
/// engine::types() (idempotent). Runs rail::register_types() first, which RailSensor derives from.
void register_hazards();

}  // namespace level
