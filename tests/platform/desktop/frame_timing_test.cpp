// Frame statistics of the overlay and the frame cap.

#include <gtest/gtest.h>

#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/frame_stats.h"

namespace {

TEST(FrameStats, MedianAndWorstOfTheLastSecond) {
    desktop::FrameStats stats;
    EXPECT_EQ(stats.summary().frames, 0);
    stats.record(0.5, 0.100);   // older than a second by the end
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
        double vsync;          // 0: presenting does not wait
        double frame;          // seconds the frame took, swap included
        bool waits;
    };
    for (const Case c : {Case{60, 0, 0.004, true}, Case{0, 0, 0.004, false}, Case{60, 1 / 60.0, 1 / 60.0, false},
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

}  // namespace
