// What the driver's record looks like in the window: the fail and win screens compare the run with
// the level's best (a gold line, a gold badge for a new best), and the menu's records panel shows
// the best time in gold over the last runs, wins in green and failures in red.

#include <gtest/gtest.h>

#include <string>

#include "picture.h"

namespace shots {
namespace {

// The comparison line between the details and the buttons of the outcome screens.
constexpr Region comparison{0.25f, 0.68f, 0.75f, 0.74f};
// The new-best badge beside the success screen's title.
constexpr Region badge{0.76f, 0.2f, 0.86f, 0.245f};
// The records panel: the best time, the newest run's row and the one before it.
constexpr Region best_time{0.08f, 0.43f, 0.2f, 0.5f};
constexpr Region newest_row{0.1f, 0.605f, 0.9f, 0.64f};
constexpr Region older_row{0.1f, 0.645f, 0.9f, 0.68f};

TEST(Records, TheFailScreenSaysThereIsNoWinToCompareWithYet) {
    const Picture p = shot("records_fail.png");
    ASSERT_SHOT(p);
    EXPECT_GT(p.share(comparison, Tone::yellow), 0.03) << "the comparison line in gold";
}

TEST(Records, TheFirstWinIsMarkedAsANewBest) {
    const Picture p = shot("records_win.png");
    ASSERT_SHOT(p);
    EXPECT_GT(p.share(badge, Tone::yellow), 0.5) << "the gold new-best badge";
    EXPECT_GT(p.share(comparison, Tone::yellow), 0.03) << "the comparison line in gold";
}

TEST(Records, ThePanelShowsTheBestAndTheLastRunsInTheirColours) {
    const Picture p = shot("records_panel.png");
    ASSERT_SHOT(p);
    EXPECT_GT(p.share(best_time, Tone::yellow), 0.05) << "the best time in gold";
    EXPECT_GT(p.share(newest_row, Tone::green), 0.01) << "the win, newest first";
    EXPECT_LT(p.share(newest_row, Tone::red), 0.002);
    EXPECT_GT(p.share(older_row, Tone::red), 0.01) << "the overrun before it";
    EXPECT_LT(p.share(older_row, Tone::green), 0.002);
}

}  // namespace
}  // namespace shots
