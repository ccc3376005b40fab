// Screenshots as PNG files.

#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "platform/desktop/screenshot.h"

namespace {

TEST(Screenshot, WritesAnOpaquePngAndNamesFilesFreshly) {
    const auto folder = std::filesystem::temp_directory_path() / ("trainsim_shot_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    desktop::Pixels p{2, 1, {255, 0, 0, 10, 0, 0, 255, 0}};
    std::string error;
    const auto file = desktop::screenshot_name(folder / "shots");
    ASSERT_TRUE(desktop::write_png(file, p, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(back[0], 255);
    EXPECT_EQ(back[3], 255) << "alpha left by blending is not kept";
    EXPECT_EQ(back[6], 255);
    stbi_image_free(back);
    EXPECT_NE(desktop::screenshot_name(folder / "shots"), file) << "a second shot in the same second gets its own name";

    EXPECT_FALSE(desktop::write_png(folder / "empty.png", desktop::Pixels{}, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
