/*
 * Drives the game through a desktop main loop that exists only between a successful start and
 * stop; outside that span frames report the window as closed and show does nothing. The setters in
 * the header merely store the input tap and the player-input switch, which start and show pass on
 * to the loop. A requested picture travels through picture_ to the after-draw callback, and its
 * error comes back in the frame's result.
 */
#include "app/window_driver.h"

#include <utility>

#include "platform/desktop/image.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/window.h"

namespace app {

namespace {

/// Tells the player that what the window shows is a run being shown again.
void draw_replay_label(engine::World&, desktop::Painter& painter) {
    const engine::Vector2 screen = painter.screen();
    // Under the top strip of instruments, clear of the track ahead.
    const float h = screen.y * 0.065f;
    // Sized from the screen's height and centred across: at 2000 by 1000, h is 65 and the box is
    // 286 wide, from x 857 and y 340.
    const engine::Rect box{screen.x / 2 - 2.2f * h, screen.y * 0.34f, 4.4f * h, h};
    painter.fill(box, {0.75f, 0.08f, 0.08f, 0.85f});
    painter.text(box, "REPLAY", h * 0.7f, {1, 1, 1, 1});
}

}  // namespace

WindowDriver::WindowDriver(desktop::WindowOptions options, FrameStats* stats, bool paced)
    : options_(std::move(options)), stats_(stats), paced_(paced) {}

WindowDriver::~WindowDriver() = default;

std::string WindowDriver::start(engine::World& world) {
    loop_ = std::make_unique<desktop::MainLoop>(world, options_);
    loop_->set_input_tap(tap_);
    loop_->set_player_input(player_input_);
    if (!loop_->open()) {
        // The message is copied out first, because the reset destroys the loop that holds it.
        std::string error = "no window: " + loop_->error();
        loop_.reset();
        return error;
    }
    // Gives next_frame_seconds its starting point, so the first frame does not count the time
    // spent opening the window.
    last_frame_ = std::chrono::steady_clock::now();
    // The picture is read between drawing and present, while the frame is still in the buffer.
    loop_->set_after_draw([this](desktop::Window& window) {
        if (!picture_) return;
        const desktop::Image image = window.read_pixels();
        picture_error_ = image.rgba.empty() ? "cannot read the window's pixels: " + window.error() : desktop::write_png(image, *picture_);
    });
    return {};
}

float WindowDriver::next_frame_seconds() {
    const auto now = std::chrono::steady_clock::now();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last_frame_).count();
    last_frame_ = now;
    return static_cast<float>(static_cast<double>(micros) / 1e6);
}

FrameResult WindowDriver::frame(engine::World&, float dt, const std::filesystem::path* picture) {
    if (!loop_) return {false, {}};
    picture_ = picture;
    picture_error_.clear();
    const bool open = paced_ ? loop_->frame_at_real_pace(dt) : loop_->frame(dt);
    // Cleared at once, since the path belongs to the caller and later frames must not write it
    // again.
    picture_ = nullptr;
    if (open && stats_ && loop_->last_frame_drawn()) stats_->add(loop_->last_frame_seconds());
    return {open, picture_error_};
}

FrameResult WindowDriver::replay_frame(engine::World&, int steps, const std::function<float(int)>& prepare,
                                       const std::filesystem::path* picture) {
    if (!loop_) return {false, {}};
    picture_ = picture;
    picture_error_.clear();
    // One call covers several steps, with prepare handed on to the loop; the picture and the
    // statistics are handled as in frame.
    const bool open = loop_->frame_of(steps, prepare);
    picture_ = nullptr;
    if (open && stats_ && loop_->last_frame_drawn()) stats_->add(loop_->last_frame_seconds());
    return {open, picture_error_};
}

void WindowDriver::show(engine::World& world, desktop::ViewerInput* viewer) {
    if (!loop_) return;
    // A viewer means a run is being shown again: the tap and the player's input are taken off the
    // loop and the label is drawn. A null viewer puts back the stored tap and switch and removes
    // the label.
    const bool watching = viewer != nullptr;
    loop_->set_world(world);
    loop_->set_input_tap(watching ? nullptr : tap_);
    loop_->set_player_input(watching ? false : player_input_);
    loop_->set_viewer(viewer);
    loop_->set_overlay(watching ? desktop::Overlay(draw_replay_label) : desktop::Overlay());
}

void WindowDriver::stop(engine::World&) { loop_.reset(); }

}  // namespace app
