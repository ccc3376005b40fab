#pragma once
// The driver's record: every finished run of a level (won or failed), kept in the preferences
// store's run log. A run notes its level, when it started, its result and why, its running time,
// where the train came to rest in each station's stop zone, which branch it took at each junction,
// the coins it earned and the time it spent above the speed limit (limits are advice: the record
// only notes it). The best run of a level is its fastest win.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/run_log.h"

namespace engine {
class Preferences;
}

namespace state {

/// The result words kept in the store.
inline constexpr const char* run_won = "win";
inline constexpr const char* run_failed = "fail";

/// The reason words kept in the store.
namespace run_reason {
inline constexpr const char* arrived = "arrived";  // stopped at the drop station
inline constexpr const char* overran = "overran";  // left a platform before boarding was done
inline constexpr const char* wrong_track = "wrong_track";
inline constexpr const char* off_rails = "off_rails";
inline constexpr const char* destroyed = "destroyed";  // a crash with no cause found
}  // namespace run_reason

struct StopRecord {
    std::string station;
    std::optional<double> offset;  // metres past the zone's middle at rest (negative: short); empty: never at rest there
};

struct JunctionRecord {
    std::string junction;
    std::string took;   // "left" or "right"
    bool safe = false;  // the branch taken was the junction's safe side
};

struct RunRecord {
    std::int64_t id = 0;
    int level = 0;
    std::int64_t started_at = 0;  // unix seconds
    std::string result;           // run_won or run_failed
    std::string reason;           // a run_reason word
    double seconds = 0;           // running time
    std::vector<StopRecord> stops;
    std::vector<JunctionRecord> junctions;
    int coins = 0;
    double over_limit_seconds = 0;

    [[nodiscard]] bool won() const { return result == run_won; }
};

/// The runs of a store that the game can read, and a line for each it cannot ("run 7: why").
struct RunHistory {
    std::vector<RunRecord> runs;  // oldest first
    std::vector<std::string> unreadable;
};

/// The row the run log keeps for `run` (the stops, junctions and time above the limit go in its details).
[[nodiscard]] engine::RunRow to_row(const RunRecord& run);
/// The run of `row`; empty with `error` set when its result or details cannot be read.
[[nodiscard]] std::optional<RunRecord> from_row(const engine::RunRow& row, std::string& error);
/// Every run of `rows`, the unreadable ones listed apart.
[[nodiscard]] RunHistory history(const engine::RunRows& rows);

/// The fastest win of `level` (the earlier of equal times); empty when it was never won.
[[nodiscard]] std::optional<RunRecord> best_run(const std::vector<RunRecord>& runs, int level);
/// Up to `count` runs of `level`, newest first.
[[nodiscard]] std::vector<RunRecord> last_runs(const std::vector<RunRecord>& runs, int level, std::size_t count = 5);

/// Whether finished runs are written to the store (on by default). A replay switches it off, so
/// that watching a run again does not record it a second time.
void set_runs_recorded(bool on);
[[nodiscard]] bool runs_recorded();
/// Appends `run` to the store's run log unless recording is switched off; true when it was kept.
bool record_run(engine::Preferences& prefs, const RunRecord& run);

/// "2:41": whole minutes and seconds of a running time (negative counts as 0).
[[nodiscard]] std::string run_time_text(double seconds);
/// What a result's reason says to the player ("overran the station").
[[nodiscard]] std::string reason_text(const std::string& reason);
/// Where the train came to rest at each stop: "Station 1 +0.4 m, Drop Station 2 not at rest".
[[nodiscard]] std::string stops_text(const RunRecord& run);
/// The branch taken at each junction: "Junction 1 right (safe)"; "none" without junctions.
[[nodiscard]] std::string junctions_text(const RunRecord& run);
/// The start time in the local time zone, "2026-12-26 14:05".
[[nodiscard]] std::string started_text(std::int64_t unix_seconds);

}  // namespace state
