// Reads the JSON results of the benchmark programs (--benchmark_out) and prints one table: each
// measure's median and min–max over the repetitions, beside its goal.
//   bench_table RESULTS.json...

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

/// One benchmark's figure over its repetitions.
struct Figure {
    double median = 0, min = 0, max = 0;
};

// Collects the entries of all result files by run name. get() then reduces one run's entries to a
// median with its range, or to nothing when the run or the field is absent.
class Results {
public:
    void add(const json& file) {
        // Repetitions and aggregates of a run share its run_name, so they land in one list; name
        // is the fallback key.
        for (const json& b : file.value("benchmarks", json::array())) runs_[b.value("run_name", b.value("name", ""))].push_back(b);
    }

    /// `field` is "time" (the real time, in `unit`: ns, us, ms or s) or a counter's name.
    [[nodiscard]] std::optional<Figure> get(const std::string& run, const std::string& field, const std::string& unit = "us") const {
        // Google Benchmark appends the run's options ("/iterations:1/manual_time") to its name.
        auto it = runs_.find(run);
        // The slash keeps a name from matching a longer one: BM_LevelSceneParse must not pick up
        // BM_LevelSceneParseOneThread.
        if (it == runs_.end()) it = std::find_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r.first.starts_with(run + "/"); });
        if (it == runs_.end()) return std::nullopt;
        std::map<std::string, double> by_aggregate;
        std::vector<double> plain;
        for (const json& b : it->second) {
            double v = 0;
            if (field == "time") {
                v = b.value("real_time", 0.0) * scale(b.value("time_unit", "ns"), unit);
            } else if (b.contains(field)) {
                v = b[field].get<double>();
            } else {
                // An entry without the counter is left out; counting it as 0 would pull the
                // figures down.
                continue;
            }
            if (b.value("run_type", "") == "aggregate")
                by_aggregate[b.value("aggregate_name", "")] = v;
            else
                plain.push_back(v);
        }
        // Reported aggregates win over single repetitions. Without min or max among them, the
        // median stands in and the range collapses to one value.
        if (by_aggregate.contains("median"))
            return Figure{by_aggregate["median"], by_aggregate.count("min") ? by_aggregate["min"] : by_aggregate["median"],
                          by_aggregate.count("max") ? by_aggregate["max"] : by_aggregate["median"]};
        if (plain.empty()) return std::nullopt;
        std::sort(plain.begin(), plain.end());
        // With an even count this takes the upper of the two middle values, index 2 of 4. A single
        // repetition gives three equal figures.
        return Figure{plain[plain.size() / 2], plain.front(), plain.back()};
    }

private:
    static double seconds(const std::string& unit) {
        if (unit == "ns") return 1e-9;
        if (unit == "us") return 1e-6;
        if (unit == "ms") return 1e-3;
        // Seconds, and also any unit not named above.
        return 1;
    }
    // From ns to us the factor is 1e-9 / 1e-6 = 0.001, so 2500 ns becomes 2.5.
    static double scale(const std::string& from, const std::string& to) { return seconds(from) / seconds(to); }

    std::map<std::string, std::vector<json>> runs_;
};

struct Row {
    std::string measure;
    std::optional<Figure> figure;
    std::string unit;
    std::string goal;
    std::function<bool(double)> met;  // empty: no goal to meet
};

// Keeps about three significant digits. Negative values, which a difference can give, fall through
// to two decimals.
std::string number(double v) {
    if (v >= 100) return fmt::format("{:.0f}", v);
    if (v >= 10) return fmt::format("{:.1f}", v);
    return fmt::format("{:.2f}", v);
}

// Reads every file before printing, so one unreadable file ends the run with status 2 and no
// table.
int print_table(int argc, char** argv) {
    Results results;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        try {
            // A file that cannot be opened also ends in the catch below, because parsing its empty
            // stream throws.
            results.add(json::parse(in));
        } catch (const json::exception& e) {
            std::cerr << "bench_table: " << argv[i] << ": " << e.what() << "\n";
            return 2;
        }
    }
    auto frame = [&](int actors) { return results.get(fmt::format("BM_LevelFrame/actors:{}", actors), "time"); };
    // Divides by per to get a unit cost: 400 actors are 200 pairs of car and pedestrian, hence 200
    // in the growth row.
    auto difference = [](std::optional<Figure> a, std::optional<Figure> b, double per) -> std::optional<Figure> {
        if (!a || !b) return std::nullopt;
        // Opposite ends are paired to give the widest possible range. With a = 30 (28 to 33), b =
        // 10 (9 to 12) and per = 200, the result is 0.1 (0.08 to 0.12).
        return Figure{(a->median - b->median) / per, (a->min - b->max) / per, (a->max - b->min) / per};
    };
    const auto raw_upsert = results.get("BM_RawSqliteUpsert", "time");

    // Rows print in this order. The unit given to get() must agree with the row's label and with
    // the limit in met, since nothing converts between them later.
    std::vector<Row> rows{
        {"busiest level frame, 100 traffic cars + 100 pedestrians", frame(200), "µs", "≤ 50 µs", [](double v) { return v <= 50; }},
        {"the same frame without traffic", frame(0), "µs", "≤ 15 µs", [](double v) { return v <= 15; }},
        {"  frame with 50 actors", frame(50), "µs", "", {}},
        {"  frame with 100 actors", frame(100), "µs", "", {}},
        {"  frame with 400 actors", frame(400), "µs", "", {}},
        {"cost growth per car + pedestrian (0 → 400 actors)", difference(frame(400), frame(0), 200), "µs", "≤ 0.2 µs",
         [](double v) { return v <= 0.2; }},
        {"autopilot over all fifteen levels, whole processes", results.get("BM_AutopilotCampaignProcesses", "simulated_s_per_real_s"), "×",
         "≥ 1000×", [](double v) { return v >= 1000; }},
        {"  the same in one process, frames only", results.get("BM_AutopilotAllLevels", "simulated_s_per_real_s"), "×", "", {}},
        {"level scene load, parse + build", results.get("BM_LevelSceneLoad", "time", "ms"), "ms", "≤ 10 ms",
         [](double v) { return v <= 10; }},
        {"  of it the parse", results.get("BM_LevelSceneParse", "time", "ms"), "ms", "", {}},
        {"  of it the build from the parsed document", results.get("BM_LevelSceneBuild", "time", "ms"), "ms", "", {}},
        {"level start as a whole process minus a tiny scene",
         difference(results.get("BM_LevelStartProcess", "time", "ms"), results.get("BM_TinySceneStartProcess", "time", "ms"), 1), "ms",
         "≤ 20 ms", [](double v) { return v <= 20; }},
        {"  tiny scene start as a whole process", results.get("BM_TinySceneStartProcess", "time", "ms"), "ms", "", {}},
        {"durable preference write",
         results.get("BM_PreferenceWrite", "time"),
         "µs",
         raw_upsert ? fmt::format("raw SQLite upsert: {} µs", number(raw_upsert->median)) : "raw SQLite upsert",
         {}},
    };

    std::size_t width = 0;
    // size() counts bytes, so a label with an arrow counts as longer than it looks; the column may
    // get wider, never too narrow.
    for (const Row& r : rows) width = std::max(width, r.measure.size());
    std::cout << fmt::format("{:<{}}  {:>10}  {:>19}  {:<28}  {}\n", "measure", width, "median", "min – max", "goal", "met");
    for (const Row& r : rows) {
        if (!r.figure) {
            // A missing figure still prints its row, with a question mark only where there is a
            // goal to judge.
            std::cout << fmt::format("{:<{}}  {:>10}  {:>19}  {:<28}  {}\n", r.measure, width, "n/a", "", r.goal, r.met ? "?" : "");
            continue;
        }
        const Figure& f = *r.figure;
        const std::string median = number(f.median) + " " + r.unit;
        const std::string range = number(f.min) + " – " + number(f.max);
        // Only the median is held against the goal; the range is for information.
        std::cout << fmt::format("{:<{}}  {:>10}  {:>19}  {:<28}  {}\n", r.measure, width, median, range, r.goal,
                                 r.met ? (r.met(f.median) ? "yes" : "NO") : "");
    }
    // A missed goal shows as NO in the table but does not change the exit status.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Catches what the per-file handler does not, such as a field of the wrong type met while
        // the figures are looked up.
        return print_table(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bench_table: " << e.what() << "\n";
        return 2;
    }
}
