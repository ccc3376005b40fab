/*
 * Checks the summary of recorded frame times, given in seconds and reported in milliseconds, and
 * the error for an unwritable file.
 */
#include <gtest/gtest.h>

#include "app/frame_stats.h"

namespace {

// The times are null, not 0, which would read as a measured value.
TEST(FrameStats, NoFrameHasNoTimes) {
    const auto s = app::FrameStats().summary();
    EXPECT_EQ(s["frames"], 0);
    EXPECT_TRUE(s["median_ms"].is_null());
    EXPECT_TRUE(s["p99_ms"].is_null());
    EXPECT_TRUE(s["max_ms"].is_null());
}

TEST(FrameStats, NearestRankPercentilesOfTheFramesInAnyOrder) {
    app::FrameStats stats;
    // Added from longest to shortest, so order must not matter. Nearest rank picks a recorded
    // frame: the median of 100 is the 50th, 50 ms, not 50.5.
    for (int ms = 100; ms >= 1; --ms) stats.add(ms / 1000.0);
    const auto s = stats.summary();
    EXPECT_EQ(s["frames"], 100);
    EXPECT_DOUBLE_EQ(s["median_ms"].get<double>(), 50);
    EXPECT_DOUBLE_EQ(s["p99_ms"].get<double>(), 99);
    EXPECT_DOUBLE_EQ(s["max_ms"].get<double>(), 100);

    app::FrameStats one;
    one.add(0.004);
    EXPECT_DOUBLE_EQ(one.summary()["median_ms"].get<double>(), 4);
    EXPECT_DOUBLE_EQ(one.summary()["p99_ms"].get<double>(), 4);
}

TEST(FrameStats, AFileThatCannotBeWrittenIsReported) {
    const std::string error = app::FrameStats().write("/nonexistent-folder/stats.json");
    EXPECT_NE(error.find("/nonexistent-folder/stats.json"), std::string::npos) << error;
}

}  // namespace
