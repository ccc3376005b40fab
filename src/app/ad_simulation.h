#pragma once
// Connects the ad-network simulators to a headless run: their profiles from --ads, their seed,
// and their calls into the transcript (kind "ad").

#include <filesystem>
#include <optional>
#include <string>

#include "app/headless.h"

namespace app {

/// Loads the profiles (when given) and seeds the simulators; false with `error` set when the
/// profile file is refused.
bool configure_ad_simulation(const std::optional<std::filesystem::path>& profiles, std::uint64_t seed, std::string& error);

/// Adds to `hooks` the recording of every simulator call into the world's transcript.
void record_ad_calls(RunnerHooks& hooks);

/// Adds to `hooks` the simulators' game clock: their delays run on the frames' unscaled time, and
/// every answer due within a frame is delivered before the next frame starts.
void pace_ads_by_game_clock(RunnerHooks& hooks);

/// Joins the simulators' thread; call before the process exits.
void stop_ad_simulation();

}  // namespace app
