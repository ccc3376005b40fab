#pragma once
// The desktop main loop: one world step per displayed frame, run one frame at a time by the caller
// (the game's own loop, or a script that sets the game's pace).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/input_tap.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/viewer_input.h"

namespace engine {
class World;
}

namespace desktop {

class Window;

/// How the window opens and how fast frames may come.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    /// Most frames a second when the display does not pace them (no vsync); 0 = no cap.
    int fps_cap = 60;
    /// Where F12 saves its screenshots (the data folder); empty: the working folder.
    std::filesystem::path screenshot_folder;
};

/// Runs after the world has drawn a frame and before it is shown: the window's pixels are that
/// frame's, widgets and overlay included.
using AfterDraw = std::function<void(Window&)>;

class MainLoop {
public:
    /// `world` must outlive the loop.
    MainLoop(engine::World& world, WindowOptions options, Overlay overlay = {});
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    /// Opens the window and starts drawing `world` into it. False, with the reason in error(),
    /// when no window can be opened.
    bool open();
    [[nodiscard]] const std::string& error() const { return error_; }

    /// One frame: pending events, a world step of `dt` seconds (the real time since the last
    /// frame when absent), drawing, the after-draw hook, present, then pacing. Returns false, with
    /// nothing stepped, once the player closed the window. F3 shows the frame
    /// times, F11 toggles fullscreen and F12 saves a screenshot into screenshot_folder.
    bool frame(std::optional<float> dt = std::nullopt);
    /// One frame at the real pace whose time the caller measured (`dt`, so that it can keep it):
    /// as frame() without a time, a still screen slows to the idle rate.
    bool frame_at_real_pace(float dt);
    /// One shown frame of `steps` world steps, drawing only the last; before each, `prepare(i)`
    /// hands the game that step's inputs and returns its seconds. With none, the world is drawn
    /// again as it stands. For replays, whose steps are recorded and need not match the display.
    bool frame_of(int steps, const std::function<float(int)>& prepare);
    /// `tap` (may be null) hears what the game receives from the window; it must outlive the
    /// loop (or be replaced first).
    void set_input_tap(InputTap* tap);
    /// With false the player's keys and pointers do not reach the game (a replay).
    void set_player_input(bool on);
    /// `viewer` (may be null) gets the player's key downs and presses while they do not reach
    /// the game; it must outlive the loop (or be replaced first).
    void set_viewer(ViewerInput* viewer);
    /// Draws and feeds `world` from the next frame on, in the same window; it must outlive the
    /// loop or be replaced first. The ads over the game start afresh on it.
    void set_world(engine::World& world);
    [[nodiscard]] engine::World& world() const { return *world_; }
    /// Drawn over everything else in each frame (empty: nothing).
    void set_overlay(Overlay overlay) { overlay_ = std::move(overlay); }
    /// Seconds the last frame took from its start to its present; pacing waits are not counted.
    [[nodiscard]] double last_frame_seconds() const { return last_frame_seconds_; }
    /// False when the last frame only stepped the world and left the window's picture as it was
    /// (a still screen while the player does nothing).
    [[nodiscard]] bool last_frame_drawn() const { return last_frame_drawn_; }
    void set_after_draw(AfterDraw hook) { after_draw_ = std::move(hook); }

    /// Stops drawing the world and closes the window (also done by the destructor).
    void close();

private:
    struct Parts;  // window, renderers and input, kept out of this header

    engine::World* world_;
    WindowOptions options_;
    Overlay overlay_;
    AfterDraw after_draw_;
    InputTap* tap_ = nullptr;
    ViewerInput* viewer_ = nullptr;
    bool player_input_ = true;
    void attach_screen();
    /// The frame around `step`, which gets the real time since the last frame.
    bool run_frame(const std::function<void(float real_dt)>& step, bool fixed_clock);
    std::unique_ptr<Parts> parts_;
    std::string error_;
    double last_frame_seconds_ = 0;
    bool last_frame_drawn_ = true;
};

}  // namespace desktop
