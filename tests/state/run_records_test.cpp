// The driver's record: what a run keeps, how a stored row reads back, and which run is the best.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "state/run_records.h"

namespace {

// Builds a minimal record whose reason fits its result: arrived for a win, overran for any other
// result.
state::RunRecord run(int level, const char* result, double seconds) {
    state::RunRecord r;
    r.level = level;
    r.result = result;
    // Made a std::string so that the text is compared and not two pointers.
    r.reason = std::string(result) == state::run_won ? state::run_reason::arrived : state::run_reason::overran;
    r.seconds = seconds;
    return r;
}

TEST(RunRecords, ARunReadsBackAsItWasKept) {
    state::RunRecord r = run(4, state::run_won, 161.25);
    r.started_at = 1798254624;
    r.coins = 50;
    r.over_limit_seconds = 3.5;
    // A stop without an offset is one where the train did not come to rest, and it must come back
    // without a value, not as 0.
    r.stops = {{"Station 1", -0.4}, {"Drop Station 2", std::nullopt}};
    r.junctions = {{"Junction 1", "right", true}, {"Junction 2", "left", false}};
    std::string error;
    const auto back = state::from_row(state::to_row(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, 4);
    EXPECT_EQ(back->started_at, 1798254624);
    EXPECT_TRUE(back->won());
    EXPECT_EQ(back->reason, "arrived");
    EXPECT_DOUBLE_EQ(back->seconds, 161.25);
    EXPECT_EQ(back->coins, 50);
    EXPECT_DOUBLE_EQ(back->over_limit_seconds, 3.5);
    // Checked with ASSERT, since the lines below index into the list.
    ASSERT_EQ(back->stops.size(), 2u);
    EXPECT_EQ(back->stops[0].station, "Station 1");
    EXPECT_DOUBLE_EQ(*back->stops[0].offset, -0.4);
    EXPECT_FALSE(back->stops[1].offset);
    ASSERT_EQ(back->junctions.size(), 2u);
    EXPECT_EQ(back->junctions[1].took, "left");
    EXPECT_FALSE(back->junctions[1].safe);
    EXPECT_EQ(state::stops_text(*back), "Station 1 -0.4 m, Drop Station 2 not at rest");
    EXPECT_EQ(state::junctions_text(*back), "Junction 1 right (safe), Junction 2 left (unsafe)");
}

TEST(RunRecords, RowsTheGameCannotReadAreListedApart) {
    struct Case {
        const char* result;
        const char* details;
        const char* error;
    };
    // Each row has one fault, and the error must name it. The second text lacks its closing brace,
    // so it fails as a whole before any field is looked at.
    const Case cases[] = {
        {"draw", R"({"stops":[],"junctions":[],"over_limit_seconds":0})", "its result is 'draw'"},
        {"win", R"({"stops":[],"junctions":[])", "details"},
        {"win", R"({"junctions":[],"over_limit_seconds":0})", "'stops' needs a list"},
        {"win", R"({"stops":[{"station":"A","offset":"far"}],"junctions":[],"over_limit_seconds":0})", "'offset' needs a number or null"},
        {"fail", R"({"stops":[],"junctions":[{"junction":"J","took":"up","safe":true}],"over_limit_seconds":0})", "'took' is 'up'"},
        {"fail", R"({"stops":[],"junctions":[],"over_limit_seconds":null})", "'over_limit_seconds' needs a number"},
    };
    engine::RunRows rows;
    // Stands for a row that the store itself could not read; just its id is known.
    rows.unreadable = {3};
    std::int64_t id = 10;
    for (const Case& c : cases) {
        engine::RunRow row;
        row.id = id++;
        row.result = c.result;
        row.details = c.details;
        std::string error;
        EXPECT_FALSE(state::from_row(row, error)) << c.details;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.details << " gave: " << error;
        rows.rows.push_back(row);
    }
    // One good row among the bad ones, to show that they do not keep it out of the history.
    rows.rows.push_back(state::to_row(run(1, state::run_won, 60)));
    const auto h = state::history(rows);
    EXPECT_EQ(h.runs.size(), 1u);
    // Six refused rows and the one the store gave up on make seven, with the store's own listed
    // first.
    ASSERT_EQ(h.unreadable.size(), std::size(cases) + 1);
    EXPECT_EQ(h.unreadable[0], "run 3: its columns cannot be read");
    EXPECT_EQ(h.unreadable[1], "run 10: its result is 'draw'");
}

TEST(RunRecords, TheBestIsTheFastestWinAndTheLastAreNewestFirst) {
    std::vector<state::RunRecord> runs = {run(2, state::run_won, 170), run(2, state::run_failed, 30), run(3, state::run_won, 90),
                                          run(2, state::run_won, 160), run(2, state::run_won, 160),   run(2, state::run_failed, 20),
                                          run(2, state::run_won, 175)};
    // Ids follow the order in the list, from 1 to 7, so a higher id is a later run.
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i].id = static_cast<std::int64_t>(i + 1);
    const auto best = state::best_run(runs, 2);
    ASSERT_TRUE(best);
    // Level 2 was won by runs 1, 4, 5 and 7 in 170, 160, 160 and 175 seconds. Run 3 is quicker but
    // on another level, and the quicker runs 2 and 6 failed.
    EXPECT_EQ(best->id, 4) << "the earlier of two equal times";
    EXPECT_FALSE(state::best_run({run(5, state::run_failed, 10)}, 5)) << "a level never won has no best";
    std::vector<std::int64_t> last;
    for (const auto& r : state::last_runs(runs, 2)) last.push_back(r.id);
    // Failures count here, unlike for the best. Level 2 has six runs and the list stops at five,
    // so run 1 drops out.
    EXPECT_EQ(last, (std::vector<std::int64_t>{7, 6, 5, 4, 2}));
    // Whole seconds are cut and not rounded: 161.9 becomes 161, which is 2 minutes and 41 seconds.
    // A negative time shows as zero.
    EXPECT_EQ(state::run_time_text(161.9), "2:41");
    EXPECT_EQ(state::run_time_text(-3), "0:00");
}

TEST(RunRecords, TheSwitchKeepsRunsOutOfTheStore) {
    engine::Preferences prefs;
    EXPECT_TRUE(state::record_run(prefs, run(1, state::run_won, 60)));
    state::set_runs_recorded(false);
    EXPECT_FALSE(state::record_run(prefs, run(1, state::run_won, 50)));
    // The switch is not part of the preferences object, so it is turned on again for the tests
    // that follow.
    state::set_runs_recorded(true);
    EXPECT_EQ(prefs.runs().rows().size(), 1u);
}

}  // namespace
