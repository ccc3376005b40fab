#pragma once
// A look at a headless run: with TRAINSIM_DEBUG_SHOTS=FOLDER set, the run also draws into a
// window, and each time a script writes the preference "debug_shot" (pref set debug_shot int N)
// the frame is saved as FOLDER/shot_N.png.

#include "app/headless.h"

namespace app {

/// Installs the window and the shots into `hooks` when the variable is set.
void add_debug_shots(RunnerHooks& hooks);

}  // namespace app
