// The runner's recording of a run and its replay of a recorded one (see docs/replays.md).

#include "app/runner.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/frame_driver.h"
#include "app/watch_controls.h"
#include "app/world_setup.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "state/run_records.h"

namespace app {

namespace {

/// A recorded frame with the inputs that came before it: entries [first, last).
struct Step {
    std::size_t first, last;
    float dt;
};

/// The recorded frames; `after` is set to the entries that follow the last one.
std::vector<Step> steps_of(const Replay& replay, std::size_t& after) {
    const auto& entries = replay.entries;
    std::vector<Step> steps;
    steps.reserve(static_cast<std::size_t>(replay.frames));
    std::size_t first = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != ReplayEntry::Kind::frames) continue;
        for (long long n = 0; n < entries[i].count; ++n) steps.push_back({n == 0 ? first : i, i, entries[i].dt});
        first = i + 1;
    }
    after = first;
    return steps;
}

/// Every session flag's value, to be put back later.
std::map<std::string, engine::Json, std::less<>> save_statics() {
    std::map<std::string, engine::Json, std::less<>> values;
    for (const auto& name : engine::statics().names()) values[name] = engine::statics().get(name);
    return values;
}

void restore_statics(const std::map<std::string, engine::Json, std::less<>>& values) {
    for (const auto& [name, value] : values) engine::statics().set(name, value);
}

/// The steps from `next` whose end a shown frame reaching `display` seconds has passed; `until`
/// moves on by their time. Returns the step after them.
std::size_t steps_until(const std::vector<Step>& steps, std::size_t next, double display, double& until) {
    while (next < steps.size() && until + steps[next].dt <= display + 1e-9) until += steps[next++].dt;
    return next;
}

}  // namespace

void Runner::begin_recording(const std::map<std::string, engine::PrefValue, std::less<>>& prefs) {
    ReplayStart start;
    start.seed = options_.seed;
    start.scene = options_.scene.value_or("");
    start.autopilot = options_.autopilot;
    if (options_.ads) start.ads = std::filesystem::absolute(*options_.ads);
    if (driver_.windowed()) start.screen = world_->ui().screen();
    start.prefs = prefs;
    recording_->begin(start);
    start_statics_ = save_statics();
}

void Runner::play_replay() {
    const auto& entries = options_.replay->entries;
    std::size_t first = 0;
    const std::vector<Step> steps = steps_of(*options_.replay, first);

    // The recorded steps keep their times whatever the rate they are shown at: each shown frame
    // runs the steps whose end it has reached, so one can run several, or none and show the
    // last picture again.
    const double shown = 1.0 / fps();
    double display = 0, simulated = 0;
    std::size_t next = 0, shot = 0;
    // Every recorded frame runs, also after the game asked to quit: the recorded run ran them.
    while (next < steps.size()) {
        display += shown;
        double until = simulated;
        const std::size_t end = steps_until(steps, next, display, until);
        const int count = static_cast<int>(end - next);
        const std::filesystem::path* picture = nullptr;
        if (shot < options_.replay_shots.size() && options_.replay_shots[shot].first <= until + 1e-9)
            picture = &options_.replay_shots[shot++].second;
        const FrameResult result = driver_.replay_frame(
            *world_, count,
            [&](int i) {
                const Step& step = steps[next + static_cast<std::size_t>(i)];
                if (i > 0) after_step(steps[next + static_cast<std::size_t>(i) - 1].dt);
                replay_inputs(entries, step.first, step.last, true);
                return step.dt;
            },
            picture);
        if (!result.window_open)
            throw Stop{1, fmt::format("{}: the window was closed before the replay ended", options_.replay_file.string())};
        if (!result.picture_error.empty()) throw Stop{2, fmt::format("{}: {}", options_.replay_file.string(), result.picture_error)};
        if (count > 0) after_step(steps[end - 1].dt);
        simulated = until;
        next = end;
    }
    // Inputs after the last frame still reached the game.
    replay_inputs(entries, first, entries.size(), false);
}

void Runner::replay_inputs(const std::vector<ReplayEntry>& entries, std::size_t first, std::size_t last, bool before_frame) {
    for (std::size_t i = first; i < last; ++i) {
        if (entries[i].kind != ReplayEntry::Kind::command) continue;
        ScriptLine line{entries[i].line, entries[i].words, {}};
        for (const auto& w : line.words) line.text += (line.text.empty() ? "" : " ") + w;
        replaying_command_ = true;
        try {
            execute(line);
        } catch (...) {
            replaying_command_ = false;
            line_ = nullptr;
            throw;
        }
        replaying_command_ = false;
        line_ = nullptr;
    }
    if (autopilot_on_ && before_frame) autopilot_.step(*world_);
    for (std::size_t i = first; i < last; ++i) replay_input_->apply(entries[i]);
}

void Runner::after_step(float dt) {
    elapsed_ += dt;
    if (hooks_.every_frame) hooks_.every_frame(*world_);
}

}  // namespace app

namespace app {

/// A recording being watched, and the run put aside meanwhile.
struct Runner::Watch {
    std::shared_ptr<const Replay> replay;
    std::vector<Step> steps;
    std::size_t next = 0;
    double display = 0, simulated = 0;
    std::unique_ptr<engine::World> run;
    std::unique_ptr<ReplayInput> run_input;
    Autopilot run_autopilot;
    bool run_autopilot_on = false;
    bool runs_recorded = true;
    std::map<std::string, engine::Json, std::less<>> run_statics;
    /// The player's own input to the run shown.
    std::unique_ptr<WatchControls> controls;
};

Runner::Runner(const HeadlessOptions& options, const RunnerHooks& hooks, FrameDriver& driver, std::ostream& err)
    : options_(options), hooks_(hooks), driver_(driver), err_(err) {}

Runner::~Runner() {
    if (log_sink_) engine::log().remove_sink(log_sink_);
    if (world_ && options_.process_ends) world_->leave_objects_to_process_exit();
}

void Runner::key(const std::string& name, bool down) {
    // A recorded command is the run's own input, also when it is shown again.
    if (!watch_ || replaying_command_) {
        world_->input().set_key(name, down, "script");
        return;
    }
    if (down) watch_->controls->key_down(name);
}

void Runner::start_watching() {
    if (!recording_->kept()) {
        engine::log().error("game", "cannot watch the run again: it is too long to be kept");
        return;
    }
    auto watch = std::make_unique<Watch>();
    try {
        watch->replay = std::make_shared<const Replay>(read_replay_text(recording_->text_so_far(), "the run so far"));
    } catch (const ReplayError& e) {
        engine::log().error("game", std::string("cannot watch the run again: ") + e.what());
        return;
    }
    const Replay& replay = *watch->replay;
    std::size_t after = 0;
    watch->steps = steps_of(replay, after);

    // The world starts as the recorded one did, with its preferences in memory only.
    HeadlessOptions start = options_;
    start.replay = watch->replay;
    start.data_dir = "none";
    start.seed = replay.start.seed;
    auto world = make_world(start, /*headless=*/true);
    for (const auto& [key, value] : replay.start.prefs) {
        if (value.type == engine::PrefValue::Type::integer)
            world->prefs().set_int(key, value.i);
        else
            world->prefs().set_float(key, value.f);
    }
    if (replay.start.screen) world->ui().set_screen(replay.start.screen->x, replay.start.screen->y);
    world->application().offer_watch_again(true);
    auto& scenes = world->scenes();
    const std::string scene = !replay.start.scene.empty()   ? replay.start.scene
                              : scenes.build_list().empty() ? std::string()
                                                            : scenes.build_list().front();
    if (scene.empty() || !scenes.load_now(scene)) {
        engine::log().error("game", "cannot watch the run again: its start scene '" + scene + "' failed to load");
        return;
    }

    // The run is put aside as it stands; showing it again is not another run of the record.
    watch->run = std::move(world_);
    watch->run_input = std::move(replay_input_);
    watch->run_autopilot = autopilot_;
    watch->run_autopilot_on = autopilot_on_;
    watch->runs_recorded = state::runs_recorded();
    // The process-wide flags the run began with: the watched world starts from them too.
    watch->run_statics = save_statics();
    restore_statics(start_statics_);
    state::set_runs_recorded(false);
    world_ = std::move(world);
    replay_input_ = std::make_unique<ReplayInput>(*world_);
    autopilot_ = Autopilot();
    autopilot_on_ = replay.start.autopilot;
    watch->controls = std::make_unique<WatchControls>(*world_);
    watch_ = std::move(watch);
    driver_.show(*world_, watch_->controls.get());

    // The frames before the level's start run unseen, in one shown frame.
    Watch& w = *watch_;
    const std::size_t skip = std::min(w.steps.size(), static_cast<std::size_t>(std::max(0LL, level_start_)));
    for (std::size_t i = 0; i < skip; ++i) w.simulated += w.steps[i].dt;
    w.display = w.simulated;
    show_watched_steps(skip, nullptr);
    // At the real pace the time spent setting the replay up is not the replay's: it starts at
    // the level's start, not that much later.
    if (driver_.paced()) (void)driver_.next_frame_seconds();
}

void Runner::watch_frame(float dt, const std::filesystem::path* picture) {
    Watch& w = *watch_;
    w.display += dt;
    double until = w.simulated;
    const std::size_t end = steps_until(w.steps, w.next, w.display, until);
    w.simulated = until;
    if (!show_watched_steps(end, picture)) return;
    elapsed_ += dt;
    // The player's Escape, not one the run recorded: that one paused the run shown.
    if (w.next >= w.steps.size() || w.controls->leave_asked()) stop_watching();
}

bool Runner::show_watched_steps(std::size_t end, const std::filesystem::path* picture) {
    Watch& w = *watch_;
    const ScriptLine* line = line_;
    const std::size_t next = w.next;
    const FrameResult result = driver_.replay_frame(
        *world_, static_cast<int>(end - next),
        [&](int i) {
            // What follows each step follows it here too: the ads' clock moves on with it.
            if (i > 0 && hooks_.every_frame) hooks_.every_frame(*world_);
            const Step& step = w.steps[next + static_cast<std::size_t>(i)];
            replay_inputs(w.replay->entries, step.first, step.last, true);
            return step.dt;
        },
        picture);
    if (end > next && hooks_.every_frame) hooks_.every_frame(*world_);
    line_ = line;
    w.next = end;
    if (!window_still_open(result, "while the run was shown again")) return false;
    if (!result.picture_error.empty()) throw Stop{2, fmt::format("{}: {}", location(), result.picture_error)};
    return true;
}

void Runner::stop_watching() {
    Watch& w = *watch_;
    driver_.show(*w.run, nullptr);
    world_ = std::move(w.run);
    replay_input_ = std::move(w.run_input);
    autopilot_ = w.run_autopilot;
    autopilot_on_ = w.run_autopilot_on;
    state::set_runs_recorded(w.runs_recorded);
    restore_statics(w.run_statics);
    // The watched world goes after the run is back in the window.
    watch_.reset();
}

}  // namespace app
