/*
 * Seeds the ad simulators and layers their recording and timing onto a run's hooks. Each function
 * taking hooks copies the callback already there and installs a lambda that also calls it, so both
 * can be applied to one RunnerHooks, the later one wrapping the earlier.
 */
#include "app/ad_simulation.h"

#include "platform/engine/recorder.h"
#include "platform/engine/world.h"
#include "platform/sdk/profiles.h"
#include "platform/sdk/simulation.h"

namespace app {

bool configure_ad_simulation(const std::optional<std::filesystem::path>& profiles, std::uint64_t seed, std::string& error) {
    // The seed is set first, so it stays in force even when the profiles are refused.
    sdk::set_seed(seed);
    if (profiles && !sdk::load_profiles(*profiles, error)) return false;
    return true;
}

void record_ad_calls(RunnerHooks& hooks) {
    auto before = hooks.before_start;
    hooks.before_start = [before](engine::World& world) {
        if (before) before(world);
        engine::Recorder* recorder = &world.recorder();
        sdk::set_event_sink([recorder](const std::string& network, const nlohmann::json& details) {
            nlohmann::json d = details;
            // Assigned after the copy, so it replaces any "network" entry already in the details.
            d["network"] = network;
            recorder->record("ad", d);
        });
    };
    auto after = hooks.after_run;
    hooks.after_run = [after](engine::World& world) {
        // Deliveries still in flight must not reach a recorder that is going away.
        sdk::shutdown();
        sdk::set_event_sink(nullptr);
        if (after) after(world);
    };
}

void pace_ads_by_game_clock(RunnerHooks& hooks) {
    auto before = hooks.before_start;
    hooks.before_start = [before](engine::World& world) {
        // Switched before the earlier hook runs, so whatever that hook starts already finds the
        // game clock on.
        sdk::use_game_clock(true);
        if (before) before(world);
    };
    auto every = hooks.every_frame;
    hooks.every_frame = [every](engine::World& world) {
        sdk::advance_game_clock(world.time().unscaled_delta_time());
        if (every) every(world);
    };
    auto after = hooks.after_run;
    hooks.after_run = [after](engine::World& world) {
        if (after) after(world);
        // The simulators stop before the clock mode is switched back.
        sdk::shutdown();
        sdk::use_game_clock(false);
    };
}

void stop_ad_simulation() { sdk::shutdown(); }

}  // namespace app
