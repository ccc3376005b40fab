// The runner's recording of a run and its replay of a recorded one (see docs/replays.md).

#include "app/runner.h"

#include <fmt/format.h>

#include "app/frame_driver.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace app {

void Runner::begin_recording(const std::map<std::string, engine::PrefValue, std::less<>>& prefs) {
    ReplayStart start;
    start.seed = options_.seed;
    start.scene = options_.scene.value_or("");
    start.autopilot = options_.autopilot;
    if (options_.ads) start.ads = std::filesystem::absolute(*options_.ads);
    if (driver_.windowed()) start.screen = world_->ui().screen();
    start.prefs = prefs;
    recording_->begin(start);
}

void Runner::play_replay() {
    const auto& entries = options_.replay->entries;
    // Each recorded frame with the inputs that came before it.
    struct Step {
        std::size_t first, last;
        float dt;
    };
    std::vector<Step> steps;
    steps.reserve(static_cast<std::size_t>(options_.replay->frames));
    std::size_t first = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != ReplayEntry::Kind::frames) continue;
        for (long long n = 0; n < entries[i].count; ++n) steps.push_back({n == 0 ? first : i, i, entries[i].dt});
        first = i + 1;
    }

    // The recorded steps keep their times whatever the rate they are shown at: each shown frame
    // runs the steps whose end it has reached, so one can run several, or none and show the
    // last picture again.
    const double shown = 1.0 / fps();
    double display = 0, simulated = 0;
    std::size_t next = 0, shot = 0;
    // Every recorded frame runs, also after the game asked to quit: the recorded run ran them.
    while (next < steps.size()) {
        display += shown;
        std::size_t end = next;
        double until = simulated;
        while (end < steps.size() && until + steps[end].dt <= display + 1e-9) until += steps[end++].dt;
        const int count = static_cast<int>(end - next);
        const std::filesystem::path* picture = nullptr;
        if (shot < options_.replay_shots.size() && options_.replay_shots[shot].first <= until + 1e-9) picture = &options_.replay_shots[shot++].second;
        const FrameResult result = driver_.replay_frame(*world_, count, [&](int i) {
            const Step& step = steps[next + static_cast<std::size_t>(i)];
            if (i > 0) after_step(steps[next + static_cast<std::size_t>(i) - 1].dt);
            replay_inputs(step.first, step.last, true);
            return step.dt;
        }, picture);
        if (!result.window_open) throw Stop{1, fmt::format("{}: the window was closed before the replay ended", options_.replay_file.string())};
        if (!result.picture_error.empty()) throw Stop{2, fmt::format("{}: {}", options_.replay_file.string(), result.picture_error)};
        if (count > 0) after_step(steps[end - 1].dt);
        simulated = until;
        next = end;
    }
    // Inputs after the last frame still reached the game.
    replay_inputs(first, entries.size(), false);
}

void Runner::replay_inputs(std::size_t first, std::size_t last, bool before_frame) {
    const auto& entries = options_.replay->entries;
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
