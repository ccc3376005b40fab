/*
 * Runs a table of width-by-height texts through app::parse_window_size, giving each row fresh
 * options so that one row's result cannot reach the next.
 */
#include <gtest/gtest.h>

#include "app/play.h"

namespace {

TEST(PlayOptions, WindowSizeIsWidthByHeightInPixels) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"1280x720", true, 1280, 720}, {"800x360", true, 800, 360}, {"", false, 0, 0},          {"1280", false, 0, 0},
        {"1280x", false, 0, 0},        {"x720", false, 0, 0},       {"0x720", false, 0, 0},     {"1280x-720", false, 0, 0},
        {"1280X720", false, 0, 0},     {"12a0x720", false, 0, 0},   {"99999x720", false, 0, 0}, {"1280x720x3", false, 0, 0},
    };
    for (const Case& c : cases) {
        desktop::WindowOptions options;
        EXPECT_EQ(app::parse_window_size(c.text, options), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(options.width, c.width) << c.text;
            EXPECT_EQ(options.height, c.height) << c.text;
        } else {
            // 1280 is the width fresh options start with, so a 0 or 99999 taken from a refused
            // text would show here.
            EXPECT_EQ(options.width, 1280) << c.text << " changed the size";
        }
    }
}

}  // namespace
