// What the menu's and the level's screens show with their banner up: the mode and level tiles
// with number and lock, the shop's cards with picture, price and owned state, the leave question,
// the win and fail screens' report on a phone-shaped window, and the driving panel on either
// hand. Regions are placed from the screens' layout (reference pixels around the middle) and
// judged by colour, so small changes of the art do not matter.

#include <gtest/gtest.h>

#include <string>

#include "picture.h"

namespace shots {
namespace {

constexpr float phone = 800.0f / 360.0f;  // the outcome screens' window

double warm(const Picture& p, Region r) { return p.share(r, Tone::orange) + p.share(r, Tone::yellow); }
/// Text in white or light grey on a darker tile or panel.
double text(const Picture& p, Region r) { return p.bright_share(r, 0.7f); }
double banner(const Picture& p, Region r) { return p.share(r, Tone::white); }

TEST(MenuShots, TheMainPanelsQuitButtonShowsAboveTheBottomBanner) {
    const Picture p = shot("menu_main.png");
    ASSERT_SHOT(p);
    EXPECT_GT(banner(p, around_middle(0, 310, 560, 70)), 0.5) << "the banner at the bottom";
    EXPECT_GT(p.share(around_middle(0, 168, 200, 90), Tone::red), 0.5) << "QUIT, clear of the banner";
}

TEST(MenuShots, ModeTilesShowTheirNumberAndTheLockedOnesALock) {
    const Picture p = shot("menu_modes.png");
    ASSERT_SHOT(p);
    EXPECT_GT(p.share(around_middle(-360, 0, 260, 180), Tone::blue), 0.5) << "mode 1 open";
    EXPECT_LT(warm(p, around_middle(-360, 10, 60, 60)), 0.05) << "an open mode has no lock";
    EXPECT_GT(text(p, around_middle(-360, 0, 160, 40)), 0.05) << "mode 1's name";
    for (const float x : {0.0f, 360.0f}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(p.dominant(around_middle(x, 0, 260, 180)), Tone::grey) << "a locked tile";
        EXPECT_GT(warm(p, around_middle(x, 10, 50, 50)), 0.2) << "its lock";
        EXPECT_GT(text(p, around_middle(x, -50, 140, 30)), 0.05) << "its name";
    }
}

TEST(MenuShots, LevelTilesShowTheirNumberAndTheLockedOnesALock) {
    const Picture p = shot("menu_levels.png");
    ASSERT_SHOT(p);
    EXPECT_GT(p.share(around_middle(-420, 0, 150, 150), Tone::green), 0.5) << "level 1 open";
    EXPECT_GT(text(p, around_middle(-420, 0, 50, 60)), 0.05) << "level 1's number";
    for (const float x : {-210.0f, 0.0f, 210.0f, 420.0f}) {
        SCOPED_TRACE(x);
        EXPECT_GT(warm(p, around_middle(x, 20, 50, 50)), 0.2) << "the lock";
        EXPECT_GT(text(p, around_middle(x, -45, 60, 40)), 0.05) << "the number";
    }
}

TEST(MenuShots, TheShopCardShowsThePictureAndEitherOwnedOrItsPrice) {
    const Picture owned = shot("shop_owned.png"), priced = shot("shop_price.png");
    ASSERT_SHOT(owned);
    ASSERT_SHOT(priced);
    for (const Picture* p : {&owned, &priced}) EXPECT_GT(warm(*p, around_middle(0, -100, 120, 100)), 0.2) << "the driver's face";
    EXPECT_GT(owned.share(around_middle(-110, 150, 150, 40), Tone::green), 0.05) << "OWNED";
    EXPECT_GT(owned.share(around_middle(80, 150, 160, 100), Tone::green), 0.5) << "CHOOSE";
    EXPECT_LT(priced.share(around_middle(-110, 150, 150, 40), Tone::green), 0.01) << "no OWNED on a card not bought";
    EXPECT_GT(warm(priced, around_middle(-175, 150, 36, 36)), 0.3) << "the price's coin";
    EXPECT_GT(text(priced, around_middle(-100, 150, 100, 40)), 0.05) << "the price";
    EXPECT_GT(warm(priced, around_middle(80, 150, 160, 100)), 0.5) << "BUY";
    EXPECT_GT(banner(priced, around_middle(0, 310, 560, 70)), 0.5) << "the banner between BACK and PLAY";
}

TEST(MenuShots, QuitAsksWithTwoAnswers) {
    const Picture p = shot("menu_quit.png");
    ASSERT_SHOT(p);
    EXPECT_GT(p.share(around_middle(-170, 60, 240, 90), Tone::red), 0.5) << "QUIT";
    EXPECT_GT(p.share(around_middle(170, 60, 240, 90), Tone::green), 0.5) << "STAY";
    EXPECT_GT(text(p, around_middle(0, -90, 400, 40)), 0.05) << "the question";
}

TEST(OutcomeShots, TheWinScreenReportsTimeCoinsAndTheStopUnderTheBanner) {
    const Picture p = shot("win.png");
    ASSERT_SHOT(p);
    EXPECT_GT(banner(p, around_middle(0, -310, 1000, 70, phone)), 0.5) << "the banner at the top";
    EXPECT_GT(p.share(around_middle(0, -200, 500, 50, phone), Tone::green), 0.05) << "LEVEL COMPLETE";
    // Three report lines: the time, the coins, and how far from the zone's middle the stop was.
    for (const float y : {-48.0f, -12.0f, 24.0f}) EXPECT_GT(text(p, around_middle(0, y, 400, 24, phone)), 0.04) << "line at " << y;
    EXPECT_GT(text(p, around_middle(-300, 24, 80, 24, phone)), 0.04) << "the stop's line runs wide";
}

TEST(OutcomeShots, TheFailScreenSaysWhyAndReportsTheRun) {
    const Picture p = shot("fail.png");
    ASSERT_SHOT(p);
    EXPECT_GT(banner(p, around_middle(0, -310, 1000, 70, phone)), 0.5) << "the banner at the top";
    EXPECT_GT(p.share(around_middle(0, -200, 500, 50, phone), Tone::red), 0.05) << "LEVEL FAILED";
    EXPECT_GT(warm(p, around_middle(0, -125, 900, 70, phone)), 0.03) << "the reason";
    for (const float y : {-8.0f, 28.0f, 64.0f}) EXPECT_GT(text(p, around_middle(0, y, 400, 24, phone)), 0.04) << "line at " << y;
}

TEST(OutcomeShots, ThePausedKeyHelpStartsUnderTheBanner) {
    const Picture p = shot("pause.png");
    ASSERT_SHOT(p);
    EXPECT_GT(banner(p, around_middle(0, -310, 1000, 70, phone)), 0.5);
    EXPECT_GT(text(p, around_middle(230, -95, 300, 60, phone)), 0.03) << "the first lines of the key help";
}

TEST(OutcomeShots, TheLeftHandedLayoutMirrorsTheDrivingPanel) {
    const Picture right = shot("hand_right.png"), left = shot("hand_left.png");
    ASSERT_SHOT(right);
    ASSERT_SHOT(left);
    // The red brake is the one colour of the button blocks that the ground behind them never has.
    const Region brake_right = around_middle(392, 294, 200, 90, phone), brake_left = around_middle(-392, 294, 200, 90, phone);
    EXPECT_GT(right.share(brake_right, Tone::red), 0.4) << "the brake under the right thumb";
    EXPECT_LT(right.share(brake_left, Tone::red), 0.1);
    EXPECT_GT(left.share(brake_left, Tone::red), 0.4) << "the brake under the left thumb";
    EXPECT_LT(left.share(brake_right, Tone::red), 0.1);
}

}  // namespace
}  // namespace shots
