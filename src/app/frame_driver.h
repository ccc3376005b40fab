#pragma once
// What the script runner steps its frames through: the bare world when headless, the window when
// playing. The runner owns the script, the time and the expectations; a driver only makes frames.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class World;
}
namespace desktop {
class InputTap;
class ViewerInput;
}  // namespace desktop

namespace app {

struct FrameResult {
    /// False once the player has closed the window (nothing was stepped then).
    bool window_open = true;
    /// Why the frame's picture could not be written, when one was asked for.
    std::string picture_error;
};

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    /// True when frames are drawn in a window, so that they can be captured.
    [[nodiscard]] virtual bool windowed() const = 0;
    /// True when the driver sets the frames' pace (a person playing at the real pace): the run
    /// goes on until the game quits or the window is closed, each frame next_frame_seconds() long.
    [[nodiscard]] virtual bool paced() const { return false; }
    /// For a paced driver: the seconds the next frame steps by (the real time since the last
    /// one), whole microseconds so that a recording keeps them exactly.
    virtual float next_frame_seconds() { return 0; }
    /// Called once the world exists, before its first scene; returns why frames cannot be made, or
    /// an empty string.
    virtual std::string start(engine::World& world) = 0;
    /// Runs one frame of `dt` game seconds; with `picture`, writes what that frame shows to it as a
    /// PNG (windowed drivers only).
    virtual FrameResult frame(engine::World& world, float dt, const std::filesystem::path* picture) = 0;
    /// One shown frame of a replay: `steps` world steps, before each of which `prepare(i)` hands
    /// the game that step's inputs and returns its seconds; with none the world is shown again.
    /// With `picture`, what it shows is written there as a PNG (windowed drivers only).
    virtual FrameResult replay_frame(engine::World& world, int steps, const std::function<float(int)>& prepare,
                                     const std::filesystem::path* picture) = 0;
    /// Before start(): `tap` (may be null) hears the inputs the window hands the game.
    virtual void set_input_tap(desktop::InputTap* /*tap*/) {}
    /// Before start(): with false the player's own inputs do not reach the game (a replay).
    virtual void set_player_input(bool /*on*/) {}
    /// Between frames, once started: frames are made of `world` from now on. With a `viewer` it
    /// is a run shown again: marked as such, nothing tapped, and the player's key downs and
    /// presses go to the viewer instead of the game; `viewer` outlives the showing.
    virtual void show(engine::World& /*world*/, desktop::ViewerInput* /*viewer*/) {}
    /// Called before the world goes away.
    virtual void stop(engine::World& world) = 0;
};

/// Frames without a window: each is one world step.
class StepDriver final : public FrameDriver {
public:
    [[nodiscard]] bool windowed() const override { return false; }
    std::string start(engine::World&) override { return {}; }
    FrameResult frame(engine::World& world, float dt, const std::filesystem::path* picture) override;
    FrameResult replay_frame(engine::World& world, int steps, const std::function<float(int)>& prepare,
                             const std::filesystem::path* picture) override;
    void stop(engine::World&) override {}
};

}  // namespace app
