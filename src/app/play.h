#pragma once
// `trainsim play`: the game's main job, in a window when a display is there. Without one it runs
// headless and tells what happens in a readable account on standard output.

#include <iosfwd>

#include "app/headless.h"

namespace app {

int run_play(HeadlessOptions options, std::ostream& out, std::ostream& err);

}  // namespace app
