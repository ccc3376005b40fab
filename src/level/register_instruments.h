#pragma once
// The driving instruments and the level's report screens, by the names scene files use.

namespace level {

/// Registers the instrument, stop-timer, hint-column, report and layout components (idempotent).
void register_instruments();

}  // namespace level
