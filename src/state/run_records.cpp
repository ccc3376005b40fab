/*
 * Converts finished runs to and from the rows of the store's run log, picks runs out of the loaded
 * history and words them for display. On the way out, the stops, junctions and time above the
 * limit become JSON text in the row's details; on the way back that text is checked strictly, and
 * a row that fails becomes a line in the unreadable list instead of stopping the load. best_run
 * and last_runs don't sort: they rely on the runs being oldest first. One process-wide switch
 * decides whether record_run writes.
 */
#include "state/run_records.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/preferences.h"
#include "platform/engine/strict_json.h"

namespace state {

namespace {

using json = nlohmann::json;

bool recording = true;

// The details' keys; a newer version may add keys, which this one passes over.
json details_of(const RunRecord& run) {
    json stops = json::array();
    // Null keeps "never at rest" apart from a stop exactly at the zone's middle, which is stored
    // as 0.
    for (const auto& s : run.stops) stops.push_back({{"station", s.station}, {"offset", s.offset ? json(*s.offset) : json(nullptr)}});
    json junctions = json::array();
    for (const auto& j : run.junctions) junctions.push_back({{"junction", j.junction}, {"took", j.took}, {"safe", j.safe}});
    return {{"stops", std::move(stops)}, {"junctions", std::move(junctions)}, {"over_limit_seconds", run.over_limit_seconds}};
}

// Throws a message naming what is wrong.
const json& member(const json& object, const char* key, json::value_t kind, const char* what) {
    // Asking for a float accepts any JSON number, because a whole one such as 3 is parsed as an
    // integer type. The other kinds must match exactly. The returned reference points into
    // `object`, which has to outlive its use.
    const auto it = object.find(key);
    const bool number = kind == json::value_t::number_float;
    if (it == object.end() || !(it->type() == kind || (number && it->is_number())))
        throw std::runtime_error(fmt::format("'{}' needs {}", key, what));
    return *it;
}

// Fills `run` as it goes and throws at the first problem, so a failed call can leave some stops or
// junctions behind. from_row drops the whole run in that case.
void read_details(const json& d, RunRecord& run) {
    if (!d.is_object()) throw std::runtime_error("its details are not an object");
    for (const auto& s : member(d, "stops", json::value_t::array, "a list")) {
        if (!s.is_object()) throw std::runtime_error("a stop is not an object");
        StopRecord stop{member(s, "station", json::value_t::string, "a text").get<std::string>(), std::nullopt};
        // Looked up without member() because two kinds are valid here. A missing key is still an
        // error; just an explicit null means that the train never came to rest.
        const auto offset = s.find("offset");
        if (offset == s.end() || !(offset->is_null() || offset->is_number()))
            throw std::runtime_error("a stop's 'offset' needs a number or null");
        if (offset->is_number()) stop.offset = offset->get<double>();
        run.stops.push_back(std::move(stop));
    }
    for (const auto& j : member(d, "junctions", json::value_t::array, "a list")) {
        if (!j.is_object()) throw std::runtime_error("a junction is not an object");
        JunctionRecord junction{member(j, "junction", json::value_t::string, "a text").get<std::string>(),
                                member(j, "took", json::value_t::string, "a text").get<std::string>(),
                                member(j, "safe", json::value_t::boolean, "true or false").get<bool>()};
        if (junction.took != "left" && junction.took != "right") throw std::runtime_error("a junction's 'took' is '" + junction.took + "'");
        run.junctions.push_back(std::move(junction));
    }
    run.over_limit_seconds = member(d, "over_limit_seconds", json::value_t::number_float, "a number").get<double>();
}

}  // namespace

engine::RunRow to_row(const RunRecord& run) {
    engine::RunRow row;
    row.id = run.id;
    row.level = run.level;
    row.started_at = run.started_at;
    row.result = run.result;
    row.reason = run.reason;
    row.seconds = run.seconds;
    row.coins = run.coins;
    row.details = details_of(run).dump();
    return row;
}

std::optional<RunRecord> from_row(const engine::RunRow& row, std::string& error) {
    RunRecord run;
    run.id = row.id;
    run.level = row.level;
    run.started_at = row.started_at;
    run.result = row.result;
    run.reason = row.reason;
    run.seconds = row.seconds;
    run.coins = row.coins;
    // The result is checked because won(), and through it best_run, compares that word. The reason
    // isn't checked: reason_text shows an unknown one as it stands.
    if (run.result != run_won && run.result != run_failed) {
        error = "its result is '" + run.result + "'";
        return std::nullopt;
    }
    try {
        read_details(engine::strict_json::parse(row.details, "details"), run);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return run;
}

RunHistory history(const engine::RunRows& rows) {
    RunHistory out;
    for (const auto id : rows.unreadable) out.unreadable.push_back(fmt::format("run {}: its columns cannot be read", id));
    // Keeps the order of the rows, on which last_runs and the tie rule of best_run depend.
    for (const auto& row : rows.rows) {
        std::string error;
        if (auto run = from_row(row, error))
            out.runs.push_back(std::move(*run));
        else
            out.unreadable.push_back(fmt::format("run {}: {}", row.id, error));
    }
    return out;
}

std::optional<RunRecord> best_run(const std::vector<RunRecord>& runs, int level) {
    const RunRecord* best = nullptr;
    // The strict comparison keeps the first of equal times: with wins of 170, 161 and 161 seconds,
    // the second run is returned. `best` points into `runs` and is copied only at the end.
    for (const auto& r : runs)
        if (r.level == level && r.won() && (!best || r.seconds < best->seconds)) best = &r;
    if (!best) return std::nullopt;
    return *best;
}

std::vector<RunRecord> last_runs(const std::vector<RunRecord>& runs, int level, std::size_t count) {
    std::vector<RunRecord> out;
    // Walks from the back, so the newest runs come first and the loop stops as soon as `count` are
    // found. A count of 0 gives an empty list.
    for (auto it = runs.rbegin(); it != runs.rend() && out.size() < count; ++it)
        if (it->level == level) out.push_back(*it);
    return out;
}

void set_runs_recorded(bool on) { recording = on; }

bool runs_recorded() { return recording; }

bool record_run(engine::Preferences& prefs, const RunRecord& run) {
    if (!recording) return false;
    // Not logged: the transcript of a replay, which records nothing, must read the same.
    prefs.runs().append(to_row(run));
    return true;
}

std::string run_time_text(double seconds) {
    // Infinity and NaN are ruled out before the cast, which is undefined for them. Fractions are
    // cut, not rounded: 161.9 becomes 161 and reads "2:41". Minutes aren't split into hours, so
    // 3725 reads "62:05".
    const long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

std::string reason_text(const std::string& reason) {
    if (reason == run_reason::arrived) return "arrived";
    if (reason == run_reason::overran) return "overran the station";
    if (reason == run_reason::wrong_track) return "wrong track";
    if (reason == run_reason::off_rails) return "left the rails";
    if (reason == run_reason::destroyed) return "train destroyed";
    return reason;
}

std::string stops_text(const RunRecord& run) {
    std::string out;
    for (const auto& s : run.stops) {
        if (!out.empty()) out += ", ";
        // The plus flag prints a sign for either direction, so 0.42 reads "+0.4 m" and a stop
        // short of the middle gets a minus.
        out += s.offset ? fmt::format("{} {:+.1f} m", s.station, *s.offset) : s.station + " not at rest";
    }
    return out.empty() ? "none" : out;
}

std::string junctions_text(const RunRecord& run) {
    std::string out;
    for (const auto& j : run.junctions) {
        if (!out.empty()) out += ", ";
        out += fmt::format("{} {} ({})", j.junction, j.took, j.safe ? "safe" : "unsafe");
    }
    return out.empty() ? "none" : out;
}

std::string started_text(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a shared static one. A time it can't
    // convert is shown as the plain number of seconds.
    if (localtime_r(&t, &local) == nullptr) return std::to_string(unix_seconds);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0 ? std::string(text) : std::to_string(unix_seconds);
}

}  // namespace state
