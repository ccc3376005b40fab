// Frame statistics of the overlay and the frame cap.

#include <gtest/gtest.h>

#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/frame_stats.h"
#include "platform/desktop/still_screen.h"

namespace {

TEST(FrameStats, MedianAndWorstOfTheLastSecond) {
    desktop::FrameStats stats;
    EXPECT_EQ(stats.summary().frames, 0);
    stats.record(0.5, 0.100);  // older than a second by the end
    double now = 1.0;
    for (double ms : {10.0, 30.0, 20.0, 12.0}) stats.record(now += 0.2, ms / 1000);
    const auto s = stats.summary();
    EXPECT_EQ(s.frames, 4);
    EXPECT_DOUBLE_EQ(s.median_ms, 16);
    EXPECT_DOUBLE_EQ(s.worst_ms, 30);
}

TEST(FramePacer, CapsWhereVsyncDoesNotPace) {
    struct Case {
        int cap;
        double vsync;  // 0: presenting does not wait
        double frame;  // seconds the frame took, swap included
        bool waits;
    };
    for (const Case c :
         {Case{60, 0, 0.004, true}, Case{0, 0, 0.004, false}, Case{60, 1 / 60.0, 1 / 60.0, false},
          Case{60, 1 / 60.0, 0.002, true} /* a driver that claims vsync and returns at once */, Case{30, 1 / 60.0, 1 / 60.0, true}}) {
        desktop::FramePacer pacer(c.cap, c.vsync);
        double start = 10, waited = 0;
        for (int i = 0; i < 5; ++i) {
            waited = pacer.wait(start, start + c.frame);
            start += c.frame + waited;
        }
        EXPECT_EQ(waited > 0, c.waits) << "cap " << c.cap << ", vsync " << c.vsync << ", frame " << c.frame;
        if (c.waits) {
            EXPECT_NEAR(c.frame + waited, 1.0 / c.cap, 1e-9);
        }
    }
}

TEST(FramePacer, AnIdleScreenSlowsDownAndALongFrameRestartsTheSchedule) {
    desktop::FramePacer pacer(60, 0);
    pacer.set_idle_rate(8);
    EXPECT_NEAR(pacer.wait(0, 0.005), 0.125 - 0.005, 1e-9);
    pacer.set_idle_rate(0);
    EXPECT_NEAR(pacer.wait(5.0, 5.5), 0, 1e-9) << "half a second late: no wait";
    EXPECT_NEAR(pacer.wait(5.5, 5.51), 1 / 60.0 - 0.01, 1e-9) << "and no rush to catch up";
}

TEST(StillScreen, AStillPictureIsDrawnOnlyNowAndThenUntilInputComes) {
    desktop::StillScreen screen;
    const double quiet = 2, busy = 0.1;
    // A moving picture is drawn every frame and looked at every so often.
    int looks = 0;
    for (int i = 0; i < 2 * desktop::StillScreen::look_every; ++i) {
        ASSERT_TRUE(screen.begin_frame(quiet, false, false));
        if (screen.wants_look()) {
            screen.saw(static_cast<std::uint64_t>(i));
            ++looks;
        }
    }
    EXPECT_EQ(looks, 2);
    EXPECT_FALSE(screen.idle(false));
    EXPECT_TRUE(screen.idle(true)) << "a paused world idles while nothing is pressed";
    // The same picture twice: still, so only every few idle steps draw.
    for (int i = 0; i < 2 * desktop::StillScreen::look_every && !screen.still(); ++i)
        if (screen.begin_frame(quiet, false, false) && screen.wants_look()) screen.saw(7);
    ASSERT_TRUE(screen.still());
    EXPECT_TRUE(screen.idle(false));
    int drawn = 0;
    for (int i = 0; i < 4 * desktop::StillScreen::still_redraw_every; ++i)
        if (screen.begin_frame(quiet, false, false)) {
            ++drawn;
            ASSERT_TRUE(screen.wants_look());
            screen.saw(7);
        }
    EXPECT_EQ(drawn, 4);
    EXPECT_TRUE(screen.begin_frame(quiet, false, true)) << "a screenshot is always drawn";
    // Input, a script's own pace or a changed picture draw every frame again.
    EXPECT_TRUE(screen.begin_frame(busy, false, false));
    EXPECT_FALSE(screen.still());
    EXPECT_FALSE(screen.idle(true));
    desktop::StillScreen scripted;
    for (int i = 0; i < 3 * desktop::StillScreen::look_every; ++i) {
        ASSERT_TRUE(scripted.begin_frame(quiet, true, false));
        ASSERT_FALSE(scripted.wants_look()) << "a script's frames are never looked at nor slowed";
    }
    EXPECT_FALSE(scripted.idle(true));
}

}  // namespace
