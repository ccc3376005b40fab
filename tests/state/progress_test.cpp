// Progress after a won level: coins, the next level and the mode thresholds.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "state/progress.h"
#include "support/log_lines.h"

namespace {

struct Stored {
    int coins, unlock_level, mode;
    bool operator==(const Stored&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Stored& s) {
    return os << "{coins " << s.coins << ", unlock_level " << s.unlock_level << ", mode " << s.mode << "}";
}

struct WinCase {
    int level_no;
    Stored before, after;
};

class LevelWon : public testing::TestWithParam<WinCase> {};

TEST_P(LevelWon, UpdatesTheStoredProgress) {
    const auto& c = GetParam();
    engine::Preferences prefs;
    prefs.set_int("coins", c.before.coins);
    prefs.set_int("unlock_level", c.before.unlock_level);
    prefs.set_int("mode", c.before.mode);

    state::record_level_won(prefs, c.level_no);
    EXPECT_EQ((Stored{prefs.get_int("coins"), prefs.get_int("unlock_level"), prefs.get_int("mode")}), c.after) << "level " << c.level_no;
}

constexpr int int_max = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(Progress, LevelWon,
                         testing::Values(WinCase{1, {10, 1, 1}, {60, 2, 1}},  // the first win
                                         WinCase{4, {10, 4, 1}, {60, 5, 1}},  // just below the mode 2 threshold
                                         WinCase{5, {10, 5, 1}, {60, 6, 2}},  // mode 2 opens
                                         WinCase{8, {10, 8, 2}, {60, 9, 2}}, WinCase{9, {10, 9, 2}, {60, 10, 3}},  // mode 3, not 2
                                         WinCase{14, {10, 14, 3}, {60, 15, 3}},
                                         WinCase{15, {10, 15, 3}, {60, 16, 3}},  // the last level: 16, mode as it was
                                         WinCase{15, {10, 15, 1}, {60, 16, 1}},
                                         WinCase{5, {10, 6, 1}, {60, 6, 2}},  // level_no + 1 equal to unlock_level still counts
                                         WinCase{5, {10, 7, 1}, {60, 7, 1}},  // an older level replayed: coins only
                                         WinCase{3, {10, 10, 2}, {60, 10, 2}}, WinCase{4, {10, 12, 2}, {60, 12, 2}},
                                         WinCase{5, {10, 1, 3}, {60, 6, 3}},                   // lost "unlock_level" does not close mode 3
                                         WinCase{0, {0, 0, 0}, {50, 1, 0}},                    // nothing stored: absent keys read 0
                                         WinCase{2, {int_max - 20, 3, 1}, {int_max, 3, 1}}));  // the balance stops at the top

TEST(LevelWonOutOfRange, ChangesNothingAndLogsAnError) {
    const support::QuietLog quiet_log;
    for (int level_no : {-1, 16, int_max}) {
        engine::Preferences prefs;
        prefs.set_int("coins", 10);
        prefs.set_int("unlock_level", 15);
        prefs.set_int("mode", 3);
        engine::log().clear();

        state::record_level_won(prefs, level_no);
        EXPECT_EQ((Stored{prefs.get_int("coins"), prefs.get_int("unlock_level"), prefs.get_int("mode")}), (Stored{10, 15, 3}));
        EXPECT_TRUE(engine::log().contains("won level " + std::to_string(level_no) + " is outside 0..15")) << level_no;
    }
}

}  // namespace
