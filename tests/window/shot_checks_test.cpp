// What the windowed scripts' screenshots must show. The checks look at colour classes over parts
// of the picture, not at exact pixels, so they hold through small changes of the art. The HUD's
// buttons sit in the corners; the regions below keep out of them.
// The disabled checks wait for the drawing that shows what they look for (reachable camera
// views, rails, lamps and the environments' grounds); today's flat drawing fails each of them.

#include <gtest/gtest.h>

#include <string>

#include "picture.h"

namespace shots {
namespace {

Picture shot(const std::string& name) { return Picture(std::filesystem::path(TRAINSIM_SHOTS_DIR) / name); }

#define ASSERT_SHOT(p) ASSERT_FALSE((p).empty()) << (p).error()

// The 3D view between the HUD's top row and its bottom button rows.
constexpr Region world_view{0.0f, 0.2f, 1.0f, 0.72f};
// Under the horizon between the two blocks of driving buttons.
constexpr Region lower_middle{0.40f, 0.62f, 0.60f, 0.95f};
constexpr Region lower_left_of_track{0.32f, 0.62f, 0.38f, 0.95f};
constexpr Region lower_right_of_track{0.62f, 0.62f, 0.68f, 0.95f};
// A band above the horizon, below the timer and hint row.
constexpr Region upper_band{0.0f, 0.22f, 1.0f, 0.40f};

// The top of the 3D view, just under the timer row.
constexpr Region top_of_view{0.0f, 0.22f, 1.0f, 0.3f};

double sky(const Picture& p, Region r) { return p.share(r, Tone::blue) + p.share(r, Tone::cyan); }
/// The share of `r` in tones of neither the sky nor the ground (taken from the lower left).
double neither_sky_nor_ground(const Picture& p, Region r) {
    return 1.0 - sky(p, r) - p.share(r, p.dominant(Region{0.05f, 0.75f, 0.3f, 0.8f}));
}

/// A view from behind and above: sky along the top, and at least `least` of `middle` taken by
/// what the camera watches.
void expect_outer_view(const std::string& name, Region middle, double least) {
    const Picture p = shot(name);
    ASSERT_SHOT(p);
    EXPECT_GT(sky(p, top_of_view), 0.3) << name << ": sky at the top";
    EXPECT_GT(neither_sky_nor_ground(p, middle), least) << name << ": nothing to watch in the middle";
}
double rails(const Picture& p, Region r) { return p.share(r, Tone::grey) + p.share(r, Tone::dark); }

TEST(Views, DISABLED_TheFourViewsShowTheLevelEachDifferently) {
    const char* names[] = {"views_top.png", "views_station.png", "views_inner.png", "views_outer.png"};
    std::vector<Picture> views;
    for (const char* n : names) {
        views.push_back(shot(n));
        ASSERT_SHOT(views.back());
    }
    for (std::size_t a = 0; a < views.size(); ++a)
        for (std::size_t b = a + 1; b < views.size(); ++b)
            EXPECT_GT(views[a].difference(views[b], world_view), 0.03) << names[a] << " and " << names[b] << " look alike";
}

TEST(Views, DISABLED_TheInnerViewLooksAlongTheRailsUnderTheSky) {
    const Picture p = shot("views_inner.png");
    ASSERT_SHOT(p);
    // The track runs from the cab to the horizon: rail and sleeper tones fill the lower middle,
    // and the ground beside it is something else.
    const double middle = rails(p, lower_middle);
    EXPECT_GT(middle, 0.15) << "rail tones in the lower middle";
    EXPECT_GT(middle, rails(p, lower_left_of_track) + 0.1) << "the lower middle looks like the ground beside it";
    EXPECT_GT(middle, rails(p, lower_right_of_track) + 0.1) << "the lower middle looks like the ground beside it";
    EXPECT_GT(sky(p, upper_band), 0.4) << "sky above the horizon, not the locomotive";
}

TEST(Views, TheTopViewLooksDownOnTheGround) {
    const Picture p = shot("views_top.png");
    ASSERT_SHOT(p);
    EXPECT_LT(sky(p, upper_band), 0.2) << "a view from high above shows little sky";
}

TEST(Views, DISABLED_TheOuterViewSeesTheTrainFromBehindAndAbove) {
    expect_outer_view("views_outer.png", Region{0.4f, 0.35f, 0.6f, 0.7f}, 0.2);
}

TEST(Station, DISABLED_ThePlatformStandsBesideTheTrackAhead) {
    const Picture p = shot("station_arrival.png");
    ASSERT_SHOT(p);
    // A platform is grey or white, on one side of the track, between the horizon and the buttons.
    const Region left{0.1f, 0.45f, 0.45f, 0.72f}, right{0.55f, 0.45f, 0.9f, 0.72f};
    const auto platform = [&](Region r) { return p.share(r, Tone::grey) + p.share(r, Tone::white); };
    EXPECT_GT(std::max(platform(left), platform(right)), 0.05) << "left " << platform(left) << ", right " << platform(right);
}

TEST(Junction, DISABLED_TheSignalLampShowsItsAspect) {
    const Picture p = shot("signal.png");
    ASSERT_SHOT(p);
    // The signal stands right of the track ahead of the train.
    const Region near_signal{0.5f, 0.2f, 1.0f, 0.72f};
    const double lamp = p.glowing_share(near_signal, Tone::red) + p.glowing_share(near_signal, Tone::green);
    EXPECT_GT(lamp, 0.0002) << "no lit red or green lamp right of the track";
}

TEST(Junction, DISABLED_TheTrackAheadSplits) {
    const Picture p = shot("junction.png");
    ASSERT_SHOT(p);
    EXPECT_GT(rails(p, lower_middle), 0.15) << "rail tones in the lower middle";
}

TEST(Crash, DISABLED_TheExplosionIsWatchedFromTheOuterView) {
    // The fragments scatter over the middle of the picture.
    expect_outer_view("crash.png", Region{0.2f, 0.3f, 0.8f, 0.72f}, 0.05);
}

TEST(Environments, DISABLED_SnowAndDesertGroundsDiffer) {
    const Picture snow = shot("environment_snow.png"), desert = shot("environment_desert.png");
    ASSERT_SHOT(snow);
    ASSERT_SHOT(desert);
    const Region ground{0.32f, 0.75f, 0.68f, 0.95f};
    EXPECT_EQ(snow.dominant(ground), Tone::white) << "snow is white, got " << to_string(snow.dominant(ground));
    EXPECT_NE(desert.dominant(ground), Tone::white) << "the desert is not snow";
    EXPECT_GT(distance(snow.mean(ground), desert.mean(ground)), 0.2);
}

}  // namespace
}  // namespace shots
