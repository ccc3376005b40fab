/*
 * Prints the runs kept in a data folder's store, grouped by level, as JSON or as a text table.
 * run_records settles the folder, reads the raw rows and has state::history turn them into runs
 * and a list of unreadable ones. Both printers then walk the levels in rising order and take the
 * best and last runs from the same state functions, so the two forms agree on what they show.
 * Reports of failure go to the error stream with exit status 1, before anything reaches the
 * output.
 */
#include "app/records.h"

#include <algorithm>
#include <ctime>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/world_setup.h"
#include "platform/engine/run_log.h"
#include "state/run_records.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using RecordJson = nlohmann::ordered_json;

// Shared by the JSON and the table, so that both list equally many recent runs for a level.
constexpr std::size_t last_count = 5;

// Formats a Unix time as UTC, so 86400 gives 1970-01-02T00:00:00Z. A four-digit year needs 20
// characters and the terminator, which the buffer of 32 holds. A time that gmtime_r cannot express
// gives an empty string, not an error.
std::string utc_text(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm utc{};
    char text[32];
    if (gmtime_r(&t, &utc) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) return {};
    return text;
}

// Builds one run's object. The ordered JSON type keeps the keys in the order written here. The
// start time goes out twice, as the raw number for programs and as UTC text for readers.
RecordJson run_json(const state::RunRecord& r) {
    RecordJson stops = RecordJson::array();
    // A stop without an offset still gets its offset_m key, with null, so every stop has the same
    // shape.
    for (const auto& s : r.stops)
        stops.push_back({{"station", s.station}, {"offset_m", s.offset ? RecordJson(*s.offset) : RecordJson(nullptr)}});
    RecordJson junctions = RecordJson::array();
    for (const auto& j : r.junctions) junctions.push_back({{"junction", j.junction}, {"took", j.took}, {"safe", j.safe}});
    return {{"id", r.id},
            {"level", r.level},
            {"started_at", r.started_at},
            {"started", utc_text(r.started_at)},
            {"result", r.result},
            {"reason", r.reason},
            {"seconds", r.seconds},
            {"coins", r.coins},
            {"over_limit_seconds", r.over_limit_seconds},
            {"stops", std::move(stops)},
            {"junctions", std::move(junctions)}};
}

// The set drops duplicates and sorts, so runs on levels 3, 1, 3 give 1 and 3. A level without runs
// does not appear at all.
std::set<int> levels_of(const std::vector<state::RunRecord>& runs) {
    std::set<int> levels;
    for (const auto& r : runs) levels.insert(r.level);
    return levels;
}

// Counts every run on the level whatever its result, so the number can be larger than the count of
// rows listed under it.
std::size_t runs_of(const std::vector<state::RunRecord>& runs, int level) {
    return static_cast<std::size_t>(std::count_if(runs.begin(), runs.end(), [level](const auto& r) { return r.level == level; }));
}

// Writes a single document, also when there are no runs: levels is then an empty array. Unreadable
// runs stay in their own list and count towards no level.
void print_json(const fs::path& dir, const state::RunHistory& h, std::ostream& out) {
    RecordJson levels = RecordJson::array();
    for (const int level : levels_of(h.runs)) {
        const auto best = state::best_run(h.runs, level);
        RecordJson last = RecordJson::array();
        for (const auto& r : state::last_runs(h.runs, level, last_count)) last.push_back(run_json(r));
        // best is null when best_run finds none, so a reader can rely on the key being there.
        levels.push_back({{"level", level},
                          {"runs", runs_of(h.runs, level)},
                          {"best", best ? run_json(*best) : RecordJson(nullptr)},
                          {"last", std::move(last)}});
    }
    out << RecordJson{{"data_dir", dir.string()}, {"levels", std::move(levels)}, {"unreadable", h.unreadable}}.dump(2) << "\n";
}

// Lays out one run over three lines, with the stops and junctions indented below the columns. The
// widths must match those of the heading row in print_table. They are minimums: a longer text
// pushes the later columns to the right and is not cut.
std::string row_text(const char* mark, const state::RunRecord& r) {
    return fmt::format("  {:<4}  {:<16}  {:<6}  {:<19}  {:>5}  {:>5}  {:>10}\n        stops: {}\n        junctions: {}\n", mark,
                       state::started_text(r.started_at), r.result, state::reason_text(r.reason), state::run_time_text(r.seconds), r.coins,
                       state::run_time_text(r.over_limit_seconds), state::stops_text(r), state::junctions_text(r));
}

// With no runs the level loop does nothing, but the unreadable ones are still listed, so a store
// holding only such runs prints both messages.
void print_table(const fs::path& dir, const state::RunHistory& h, std::ostream& out) {
    if (h.runs.empty()) out << "No runs recorded in " << dir.string() << " yet.\n";
    for (const int level : levels_of(h.runs)) {
        const std::size_t count = runs_of(h.runs, level);
        const auto best = state::best_run(h.runs, level);
        out << fmt::format("Level {}: {} run{}, best {}\n", level, count, count == 1 ? "" : "s",
                           best ? state::run_time_text(best->seconds) : std::string("none (no win yet)"));
        out << fmt::format("  {:<4}  {:<16}  {:<6}  {:<19}  {:>5}  {:>5}  {:>10}\n", "", "started", "result", "reason", "time", "coins",
                           "over limit");
        // The best run gets its own row first, and nothing here takes it out of the last rows, so
        // the same run may be shown twice.
        if (best) out << row_text("best", *best);
        for (const auto& r : state::last_runs(h.runs, level, last_count)) out << row_text("last", r);
        out << "\n";
    }
    if (!h.unreadable.empty()) {
        out << h.unreadable.size() << (h.unreadable.size() == 1 ? " run" : " runs") << " could not be read and were left as they are:\n";
        for (const auto& line : h.unreadable) out << "  " << line << "\n";
    }
}

}  // namespace

int run_records(const RecordsOptions& options, std::ostream& out, std::ostream& err) {
    // Only the bare word is refused. Paths are compared by their parts, so a folder really called
    // none can be given as ./none.
    if (options.data_dir == "none") {
        err << "trainsim records: --data-dir none keeps no record; name a data folder\n";
        return 1;
    }
    const fs::path dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;
    std::error_code ec;
    // The overload with an error code returns false where the other would throw, so a folder that
    // cannot be examined ends in the same message as a missing one.
    if (!fs::is_directory(dir, ec)) {
        err << "trainsim records: no data folder at " << dir.string() << "\n";
        return 1;
    }
    const fs::path file = dir / "prefs.sqlite3";
    engine::RunRows rows;
    // A data folder without a store is no failure: rows stays empty, the record prints as empty
    // and the exit status is 0.
    if (fs::exists(file, ec)) {
        std::string error;
        auto read = engine::read_runs(file, error);
        if (!read) {
            err << "trainsim records: cannot read the record: " << error << "\n";
            return 1;
        }
        rows = std::move(*read);
    }
    const state::RunHistory h = state::history(rows);
    if (options.json)
        print_json(dir, h, out);
    else
        print_table(dir, h, out);
    return 0;
}

}  // namespace app
