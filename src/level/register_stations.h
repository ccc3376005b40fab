#pragma once
// The station components' types, by the names scene files use.

namespace level {

/// Registers stationEntryExit, traindoorandstaircontroller, randomannocement, lightonoff and
/// interactiveSoundManager with engine::types() (idempotent).
void register_stations();

}  // namespace level
