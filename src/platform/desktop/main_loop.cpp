/*
 * Runs the game one shown frame at a time: window events go to the world, the world steps and
 * draws, then the picture is presented and the rate paced. open() builds the window and the ads,
 * input, sound and pacing that work with it, and close() takes them down again. The frame calls
 * differ in the step and the clock flag they pass to run_frame(), which returns false while
 * nothing is open. Settings made while closed are kept in the loop and handed on by open().
 */
#include "platform/desktop/main_loop.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <SDL.h>

#include "platform/desktop/ad_overlay.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/input_mapping.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/still_screen.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {

// `from` must not be later than `to`: the counters are unsigned, so a negative difference would
// wrap to a huge time.
double seconds_between(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// The window's own keys, taken before the game sees them.
enum class WindowKey { none, stats, fullscreen, screenshot };

// Repeats give none, so holding F11 toggles fullscreen once instead of over and over.
WindowKey window_key(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return WindowKey::none;
    switch (e.key.keysym.sym) {
        case SDLK_F3: return WindowKey::stats;
        case SDLK_F11: return WindowKey::fullscreen;
        case SDLK_F12: return WindowKey::screenshot;
        default: return WindowKey::none;
    }
}

// Window events count too, so a resize or a change of focus also restarts the time without input.
bool is_input(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_WINDOWEVENT: return true;
        default: return false;
    }
}

/// A fingerprint of a picture from a sample of its pixels.
std::uint64_t fingerprint(const Image& image) {
    std::uint64_t h = 1469598103934665603ULL;
    // Takes one pixel in 97 and leaves out its alpha: a 1280 x 720 picture gives 9502 samples.
    for (std::size_t i = 0; i < image.rgba.size(); i += std::size_t{4} * 97)
        h = (h ^ image.rgba[i] ^ (image.rgba[i + 1] << 8) ^ (image.rgba[i + 2] << 16)) * 1099511628211ULL;
    return h;
}

}  // namespace

// Members are destroyed in reverse order, so the screen, whose window the input refers to, goes
// last. The optional ones stay empty until open() has that window.
struct MainLoop::Parts {
    Screen screen;
    std::optional<AdOverlay> ads;  // before the input, which holds it as its pointer capture
    std::optional<InputMapping> input;
    std::optional<AudioOutput> audio;
    std::optional<FramePacer> pacer;
    std::string clipboard;
    Uint64 last = 0, last_input = 0;
    StillScreen still;
};

MainLoop::MainLoop(engine::World& world, WindowOptions options, Overlay overlay)
    : world_(&world), options_(std::move(options)), overlay_(std::move(overlay)) {}

// The world must still exist here, because close() detaches the screen from it.
MainLoop::~MainLoop() { close(); }

bool MainLoop::open() {
    close();
    parts_ = std::make_unique<Parts>();
    Parts& p = *parts_;
    // Nothing has been attached yet, so on failure dropping the parts is enough; the reason stays
    // in error_.
    if (!p.screen.open(options_.width, options_.height, error_)) {
        parts_.reset();
        return false;
    }
    Window& window = p.screen.window();
    p.ads.emplace(*world_);
    p.input.emplace(window);
    p.input->set_capture(&*p.ads);
    p.input->set_tap(tap_);
    p.input->set_game_input(player_input_);
    p.input->set_viewer(viewer_);
    p.ads->set_tap(tap_);
    p.audio.emplace(world_->assets().root() / "audio");
    p.pacer.emplace(options_.fps_cap, window.vsynced() ? window.frame_interval() : 0);
    attach_screen();
    // The world's present text is the starting point, so only a later change reaches the system
    // clipboard.
    p.clipboard = world_->application().clipboard;
    p.last = p.last_input = SDL_GetPerformanceCounter();
    return true;
}

void MainLoop::set_input_tap(InputTap* tap) {
    tap_ = tap;
    if (!parts_) return;
    parts_->input->set_tap(tap);
    parts_->ads->set_tap(tap);
}

void MainLoop::set_player_input(bool on) {
    player_input_ = on;
    if (parts_) parts_->input->set_game_input(on);
}

void MainLoop::set_viewer(ViewerInput* viewer) {
    viewer_ = viewer;
    if (parts_) parts_->input->set_viewer(viewer);
}

void MainLoop::set_world(engine::World& world) {
    if (&world == world_) return;
    if (!parts_) {
        world_ = &world;
        return;
    }
    Parts& p = *parts_;
    // The old world must get its key releases and lose its screen while world_ still points to it.
    p.input->release_keys(*world_);
    p.screen.detach(*world_);
    world_ = &world;
    // emplace() destroys the old overlay, so the input must let go of it first.
    p.input->set_capture(nullptr);
    p.ads.emplace(*world_);
    p.ads->set_tap(tap_);
    p.input->set_capture(&*p.ads);
    attach_screen();
    p.clipboard = world_->application().clipboard;
}

void MainLoop::attach_screen() {
    Parts& p = *parts_;
    // A shown ad covers the widgets; the other layers draw over both.
    p.screen.attach(
        *world_,
        [this](engine::World& w, Painter& painter) {
            parts_->ads->draw(painter);
            if (overlay_) overlay_(w, painter);
        },
        &*p.input);
}

void MainLoop::close() {
    if (!parts_) return;
    // The draw callback refers to the parts.
    parts_->screen.detach(*world_);
    parts_.reset();
}

bool MainLoop::frame(std::optional<float> dt) {
    return run_frame([&](float real_dt) { world_->step(dt.value_or(real_dt)); }, dt.has_value());
}

bool MainLoop::frame_at_real_pace(float dt) {
    return run_frame([&](float) { world_->step(dt); }, false);
}

// With three steps, prepare(0) and prepare(1) each come just before an undrawn step and prepare(2)
// just before the drawn one.
bool MainLoop::frame_of(int steps, const std::function<float(int)>& prepare) {
    return run_frame(
        [&](float) {
            if (steps <= 0) {
                parts_->screen.redraw(*world_);
                return;
            }
            // Only the last step's picture is shown, so the ones before it are not drawn.
            parts_->screen.set_drawing(false);
            for (int i = 0; i + 1 < steps; ++i) world_->step(prepare(i));
            parts_->screen.set_drawing(true);
            world_->step(prepare(steps - 1));
        },
        true);
}

bool MainLoop::run_frame(const std::function<void(float real_dt)>& step, bool fixed_clock) {
    if (!parts_) return false;
    Parts& p = *parts_;
    Window& window = p.screen.window();
    bool shoot = false;
    SDL_Event event;
    while (window.poll(event)) {
        if (is_input(event)) p.last_input = SDL_GetPerformanceCounter();
        switch (window_key(event)) {
            case WindowKey::stats: p.screen.toggle_stats(); continue;
            case WindowKey::fullscreen: window.toggle_fullscreen(); continue;
            case WindowKey::screenshot: shoot = true; continue;
            case WindowKey::none: break;
        }
        if (!p.input->handle(event, *world_)) return false;
    }

    // Taken after the events, so last_input cannot be later than this and the time since it cannot
    // wrap.
    const Uint64 start = SDL_GetPerformanceCounter();
    const float real_dt = static_cast<float>(seconds_between(p.last, start));
    p.last = start;
    // A still screen's steps mostly leave the window's last picture as it is.
    const bool draws = p.still.begin_frame(seconds_between(p.last_input, start), fixed_clock, shoot);
    p.screen.set_drawing(draws);
    step(real_dt);
    // Back on whatever was decided, so that a skipped picture does not leave drawing off after
    // this frame.
    p.screen.set_drawing(true);
    p.audio->update(*world_);
    // The hook, the fingerprint and the screenshot come before present(), as a double-buffered
    // window need not hold this picture afterwards. The hook goes first, so what it draws is in
    // the other two.
    if (draws) {
        if (after_draw_) after_draw_(window);
        if (p.still.wants_look()) p.still.saw(fingerprint(window.read_pixels()));
        if (shoot) p.screen.screenshot(screenshot_name(options_.screenshot_folder));
        window.present();
    }
    const Uint64 drawn = SDL_GetPerformanceCounter();
    last_frame_seconds_ = seconds_between(start, drawn);
    last_frame_drawn_ = draws;
    if (draws) p.screen.record_frame(static_cast<double>(drawn) / static_cast<double>(SDL_GetPerformanceFrequency()), last_frame_seconds_);
    // Written only on a change; otherwise each frame would overwrite what the player copied in
    // another program.
    if (world_->application().clipboard != p.clipboard) {
        p.clipboard = world_->application().clipboard;
        window.set_clipboard(p.clipboard);
    }

    // A script sets the game's clock itself, so it is never slowed to the idle rate.
    p.pacer->set_idle_rate(p.still.idle(world_->time().time_scale() == 0) ? StillScreen::idle_fps : 0);
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    // SDL_Delay takes whole milliseconds: a wait of 0.0123 s becomes 12, and one under half a
    // millisecond becomes 0.
    if (const double wait = p.pacer->wait(static_cast<double>(start) / ticks, static_cast<double>(drawn) / ticks); wait > 0)
        SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000)));
    return true;
}

}  // namespace desktop
