#pragma once
// Frames in a window: each one polls the events, steps the world, draws it and shows it.

#include <chrono>
#include <memory>

#include "app/frame_driver.h"
#include "app/frame_stats.h"
#include "platform/desktop/main_loop.h"

namespace app {

class WindowDriver final : public FrameDriver {
public:
    /// `stats`, when given, receives the time of every frame drawn; it must outlive the driver.
    /// `paced`: the frames come at the real pace (a person playing), not at a script's.
    explicit WindowDriver(desktop::WindowOptions options, FrameStats* stats = nullptr, bool paced = false);
    ~WindowDriver() override;

    [[nodiscard]] bool windowed() const override { return true; }
    [[nodiscard]] bool paced() const override { return paced_; }
    float next_frame_seconds() override;
    /// Opens the window.
    std::string start(engine::World& world) override;
    FrameResult frame(engine::World& world, float dt, const std::filesystem::path* picture) override;
    FrameResult replay_frame(engine::World& world, int steps, const std::function<float(int)>& prepare,
                             const std::filesystem::path* picture) override;
    void set_input_tap(desktop::InputTap* tap) override { tap_ = tap; }
    void set_player_input(bool on) override { player_input_ = on; }
    void show(engine::World& world, desktop::ViewerInput* viewer) override;
    /// Closes the window.
    void stop(engine::World& world) override;

private:
    desktop::WindowOptions options_;
    FrameStats* stats_;
    bool paced_;
    std::chrono::steady_clock::time_point last_frame_;
    std::unique_ptr<desktop::MainLoop> loop_;
    desktop::InputTap* tap_ = nullptr;
    bool player_input_ = true;
    const std::filesystem::path* picture_ = nullptr;  // set for the one frame it is asked for
    std::string picture_error_;
};

}  // namespace app
