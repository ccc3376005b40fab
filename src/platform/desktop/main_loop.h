#pragma once
// The desktop main loop: one world step per displayed frame, with the real time between frames.

#include <filesystem>
#include <functional>

#include "platform/desktop/painter.h"

namespace engine {
class World;
}

namespace desktop {

struct WindowOptions {
    int width = 1280, height = 720;             // the window's size at start
    int fps_cap = 60;                           // frames a second at most where vsync does not pace; 0 = no cap
    std::filesystem::path screenshot_folder;    // where F12 saves (the data folder); empty: the working folder
};

/// Opens a window on `world` and steps it at the display's pace until the window is closed,
/// Escape is pressed, the game quits or `keep_running` says no. Returns 0 then, or 2 (with the
/// reason logged) when no window can be opened. `overlay` draws over the widgets every frame.
/// F3 shows the frame times, F11 toggles fullscreen, F12 saves a screenshot.
int run_window(engine::World& world, const std::function<bool()>& keep_running, const Overlay& overlay = {}, const WindowOptions& options = {});

}  // namespace desktop
