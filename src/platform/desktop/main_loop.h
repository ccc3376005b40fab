#pragma once
// The desktop main loop: one world step per displayed frame, with the real time between frames.

#include <functional>

#include "platform/desktop/painter.h"

namespace engine {
class World;
}

namespace desktop {

/// Opens a window on `world` and steps it at the display's pace until the window is closed,
/// the game quits or `keep_running` says no. Returns 0 then, or 2 (with the
/// reason logged) when no window can be opened. `overlay` draws over the widgets every frame.
int run_window(engine::World& world, const std::function<bool()>& keep_running, const Overlay& overlay = {});

}  // namespace desktop
