// Screenshots as PNG files.

#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "platform/desktop/image.h"
#include "platform/desktop/screenshot.h"

namespace {

// Writes a two-pixel image as a PNG, reads it back with stb_image to compare size and colours,
// then checks that a second name differs while the first file still exists.
TEST(Screenshot, APngOfTheWindowAndAFreshNameForEach) {
    // The process id keeps test runs that overlap out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("trainsim_shot_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const desktop::Image p{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    const auto file = desktop::screenshot_name(folder);
    ASSERT_EQ(desktop::write_png(p, file), "");
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(back[0], 255);
    // The pixels are red and blue with four bytes each, so the second one's blue is byte 4 + 2 =
    // 6.
    EXPECT_EQ(back[6], 255);
    stbi_image_free(back);
    EXPECT_NE(desktop::screenshot_name(folder), file) << "a second shot in the same second gets its own name";
    std::filesystem::remove_all(folder);
}

}  // namespace
