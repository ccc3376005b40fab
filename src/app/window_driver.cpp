#include "app/window_driver.h"

#include <utility>

#include "platform/desktop/image.h"
#include "platform/desktop/window.h"

namespace app {

WindowDriver::WindowDriver(desktop::WindowOptions options, FrameStats* stats) : options_(std::move(options)), stats_(stats) {}

WindowDriver::~WindowDriver() = default;

std::string WindowDriver::start(engine::World& world) {
    loop_ = std::make_unique<desktop::MainLoop>(world, options_);
    loop_->set_input_tap(tap_);
    loop_->set_player_input(player_input_);
    if (!loop_->open()) {
        std::string error = "no window: " + loop_->error();
        loop_.reset();
        return error;
    }
    // The picture is read between drawing and present, while the frame is still in the buffer.
    loop_->set_after_draw([this](desktop::Window& window) {
        if (!picture_) return;
        const desktop::Image image = window.read_pixels();
        picture_error_ = image.rgba.empty() ? "cannot read the window's pixels: " + window.error() : desktop::write_png(image, *picture_);
    });
    return {};
}

FrameResult WindowDriver::frame(engine::World&, float dt, const std::filesystem::path* picture) {
    if (!loop_) return {false, {}};
    picture_ = picture;
    picture_error_.clear();
    const bool open = loop_->frame(dt);
    picture_ = nullptr;
    if (open && stats_) stats_->add(loop_->last_frame_seconds());
    return {open, picture_error_};
}

FrameResult WindowDriver::replay_frame(engine::World&, int steps, const std::function<float(int)>& prepare,
                                       const std::filesystem::path* picture) {
    if (!loop_) return {false, {}};
    picture_ = picture;
    picture_error_.clear();
    const bool open = loop_->frame_of(steps, prepare);
    picture_ = nullptr;
    if (open && stats_) stats_->add(loop_->last_frame_seconds());
    return {open, picture_error_};
}

void WindowDriver::stop(engine::World&) { loop_.reset(); }

}  // namespace app
