#pragma once
// The synthesised clips: the locomotive's running engine and the menu music. Both loop without
// a seam: every tone repeats a whole number of times in the clip, and tails wrap to its start.

#include "wav.h"

namespace tools {

/// A diesel engine at idle, 4 s: a low firing rumble with its harmonics and some exhaust noise.
/// Quiet, as it runs under every other sound; the front end plays it faster as the train speeds up.
[[nodiscard]] Clip engine_loop();
/// Eight bars of calm pads, bass and arpeggio at 100 beats per minute (19.2 s).
[[nodiscard]] Clip menu_music();

}  // namespace tools
