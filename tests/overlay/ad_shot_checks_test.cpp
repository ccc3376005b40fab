// What the ad overlay's screenshots show, by colour over parts of the picture: the interstitial
// covers the game in its network's colour with the yellow test badge, the rewarded video's bar
// has filled a little, the banner sits at the bottom with the game above it, and the house-ad
// icon is badged like the networks' ads.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <stb_image.h>

namespace {

struct Rgb {
    float r, g, b;
};

class Shot {
public:
    explicit Shot(const std::string& name) {
        const auto file = std::filesystem::path(TRAINSIM_SHOTS_DIR) / name;
        pixels_.reset(stbi_load(file.c_str(), &width_, &height_, nullptr, 3));
        EXPECT_TRUE(pixels_) << "no picture at " << file;
    }
    [[nodiscard]] bool empty() const { return !pixels_; }
    /// The share of pixels in the region (fractions of the picture) for which `test` holds.
    [[nodiscard]] double share(float left, float top, float right, float bottom, const std::function<bool(Rgb)>& test) const {
        const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
        double n = 0, hits = 0;
        for (int y = static_cast<int>(top * h); y < static_cast<int>(bottom * h); ++y)
            for (int x = static_cast<int>(left * w); x < static_cast<int>(right * w); ++x) {
                const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 3;
                ++n;
                hits += test({channel(p[0]), channel(p[1]), channel(p[2])});
            }
        return n > 0 ? hits / n : 0;
    }

private:
    static float channel(unsigned char v) { return static_cast<float>(v) / 255.0f; }
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
};

bool near(Rgb c, Rgb want, float by = 0.08f) {
    return std::abs(c.r - want.r) < by && std::abs(c.g - want.g) < by && std::abs(c.b - want.b) < by;
}
constexpr Rgb admob_blue{0.10f, 0.16f, 0.28f};
bool yellow(Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }
bool green(Rgb c) { return c.g > 0.45f && c.g > c.r + 0.2f && c.g > c.b + 0.15f; }
bool light(Rgb c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.8f; }

TEST(AdShots, TheInterstitialCoversTheGameInItsNetworksColourWithTheTestBadge) {
    const Shot shot("interstitial.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(shot.share(0, 0, 1, 1, [](Rgb c) { return near(c, admob_blue); }), 0.75);
    EXPECT_GT(shot.share(0.02f, 0.03f, 0.1f, 0.07f, yellow), 0.5) << "the test badge in the top left corner";
}

TEST(AdShots, TheRewardedVideosBarHasFilledALittle) {
    const Shot shot("rewarded.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(shot.share(0, 0, 1, 1, [](Rgb c) { return near(c, admob_blue); }), 0.6);
    // The bar runs from a tenth to nine tenths of the width: two seconds of thirty are filled.
    EXPECT_GT(shot.share(0.105f, 0.865f, 0.13f, 0.875f, green), 0.8);
    EXPECT_LT(shot.share(0.5f, 0.865f, 0.88f, 0.875f, green), 0.05);
}

TEST(AdShots, TheBannerSitsAtTheBottomCentreWithTheGameAboveIt) {
    const Shot shot("banner.png");
    ASSERT_FALSE(shot.empty());
    // A 320 by 50 banner on a 360-high window: the middle half of the width, the bottom seventh.
    EXPECT_GT(shot.share(0.3f, 0.88f, 0.7f, 0.98f, light), 0.5);
    EXPECT_LT(shot.share(0.02f, 0.88f, 0.2f, 0.98f, light), 0.05) << "beside the banner";
    EXPECT_LT(shot.share(0, 0, 1, 0.8f, [](Rgb c) { return near(c, admob_blue); }), 0.05) << "the game shows above it";
}

TEST(AdShots, TheHouseIconCarriesTheTestBadge) {
    const Shot shot("icon.png");
    ASSERT_FALSE(shot.empty());
    // The icon in the top right corner, the badge along its top edge.
    EXPECT_GT(shot.share(0.865f, 0.065f, 0.94f, 0.09f, yellow), 0.5);
}

}  // namespace
