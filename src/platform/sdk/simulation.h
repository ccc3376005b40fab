#pragma once
// Controls shared by the three simulated networks: their one delivery thread, the time factor
// that tests shrink, waiting for deliveries, shutdown, and the sink that records every call.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk {

/// Scales every simulated delay (1 = real seconds, 0 = at once, still on the simulation thread).
void set_time_scale(double factor);
[[nodiscard]] double time_scale();

/// The clock of the simulated delays: the wall clock (false, the default; a game in a window), or
/// the game's unscaled clock (true), which moves only by `advance_game_clock`; deliveries then run
/// only inside that call (or `drain`), so a headless run sees every answer at the same frame on any
/// machine.
void use_game_clock(bool on);
/// Game clock: moves it on by one frame's unscaled seconds and returns once every delivery due by
/// then has run (and posted its work to the main loop). Main thread only.
void advance_game_clock(double seconds);

/// Runs `task` on the simulation thread `seconds` (scaled) from now.
void after(double seconds, std::function<void()> task);

/// Waits until every scheduled delivery has run, also those scheduled meanwhile; false on timeout.
/// Main thread only; with the game clock, deliveries due later never run while this waits.
[[nodiscard]] bool drain(std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// Drops pending deliveries and joins the simulation thread; call before the process exits.
/// A later call into a network starts the thread again.
void shutdown();

/// Shutdown, then every profile, the seed, the time factor and each network's process-wide state
/// (initialisation, listeners, banner, metadata) back to a fresh start. Tests only.
void reset();

/// Receives everything a simulator does: the network name and the details (an "op" for a call
/// made to it, an "event" for a delivery, with "unit" or "placement" and the request extras).
/// Called on the calling thread or on the simulation thread.
using EventSink = std::function<void(const std::string& network, const nlohmann::json& details)>;
void set_event_sink(EventSink sink);
/// Writes one entry to the sink, if any.
void emit(std::string_view network, const nlohmann::json& details);

}  // namespace sdk
