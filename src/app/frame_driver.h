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
}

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
    /// Between frames, once started: frames are made of `world` from now on. With `watching` it
    /// is a run shown again: marked as such, the player's input kept from it, nothing tapped.
    virtual void show(engine::World& /*world*/, bool /*watching*/) {}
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
