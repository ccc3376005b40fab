// What the windowed scripts' screenshots must show. The checks look at colour classes over parts
// of the picture, not at exact pixels, so they hold through small changes of the art. The HUD
// takes the top (banner, hint column), the bottom third (button blocks and the instruments
// between them) and, while hints are up, the middle from a fifth to about half the height; the
// regions below look at the 3D view around them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "picture.h"

namespace shots {
namespace {

// The 3D view between the banner and the button rows.
constexpr Region world_view{0.0f, 0.15f, 1.0f, 0.66f};
// Just under the horizon, above the instruments: the track's middle and strips beside it.
constexpr Region track_ahead{0.46f, 0.56f, 0.54f, 0.66f};
constexpr Region left_of_track{0.34f, 0.56f, 0.40f, 0.66f};
constexpr Region right_of_track{0.60f, 0.56f, 0.66f, 0.66f};
// Above the horizon, beside the hint column.
constexpr Region upper_left{0.07f, 0.3f, 0.2f, 0.4f}, upper_right{0.8f, 0.3f, 0.93f, 0.4f};
// Ground left of the track, above the button rows, in the views from outside the cab.
constexpr Region ground_sample{0.30f, 0.56f, 0.40f, 0.66f};

double sky(const Picture& p, Region r) { return p.share(r, Tone::blue) + p.share(r, Tone::cyan); }
/// The sky's share above the horizon on both sides of the hint column.
double sky_above(const Picture& p) { return (sky(p, upper_left) + sky(p, upper_right)) / 2; }
double rails(const Picture& p, Region r) { return p.share(r, Tone::grey) + p.share(r, Tone::dark); }
/// The share of `r` in tones of neither the sky nor the ground.
double neither_sky_nor_ground(const Picture& p, Region r) { return 1.0 - sky(p, r) - p.share(r, p.dominant(ground_sample)); }
/// False when the cab's dark frame fills the picture's left edge, as in the inner view.
bool outside_the_cab(const Picture& p) { return p.share(Region{0.0f, 0.35f, 0.06f, 0.64f}, Tone::dark) < 0.5; }

TEST(Views, TheFourViewsShowTheLevelEachDifferently) {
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

TEST(Views, TheInnerViewLooksAlongTheRailsUnderTheSky) {
    const Picture p = shot("views_inner.png");
    ASSERT_SHOT(p);
    // The track runs from the cab to the horizon: rail and sleeper tones fill the lower middle,
    // and the ground beside it is something else.
    const double middle = rails(p, track_ahead);
    EXPECT_GT(middle, 0.15) << "rail tones in the middle under the horizon";
    EXPECT_GT(middle, rails(p, left_of_track) + 0.1) << "the track looks like the ground beside it";
    EXPECT_GT(middle, rails(p, right_of_track) + 0.1) << "the track looks like the ground beside it";
    EXPECT_FALSE(outside_the_cab(p)) << "the cab's frame around the view";
    EXPECT_GT(sky_above(p), 0.3) << "sky above the horizon, not the locomotive";
}

TEST(Views, TheTopViewLooksFromHighAboveTheTrainDownTheLine) {
    const Picture p = shot("views_top.png");
    ASSERT_SHOT(p);
    EXPECT_TRUE(outside_the_cab(p));
    EXPECT_GT(sky_above(p), 0.5) << "sky over the line ahead";
}

TEST(Views, TheOuterViewHasTheTrainInTheMiddle) {
    const Picture p = shot("views_outer.png");
    ASSERT_SHOT(p);
    EXPECT_TRUE(outside_the_cab(p));
    EXPECT_GT(neither_sky_nor_ground(p, Region{0.47f, 0.45f, 0.53f, 0.66f}), 0.5) << "the train below and ahead of the camera";
    EXPECT_GT(p.share(ground_sample, p.dominant(ground_sample)), 0.6) << "open ground beside it";
}

TEST(Views, TheStationViewHasTheTrainAlongsideAndOpenGroundOpposite) {
    const Picture p = shot("views_station.png");
    ASSERT_SHOT(p);
    // Below the horizon, where the haze on the sky's edge is out of the way.
    const double left = neither_sky_nor_ground(p, Region{0.0f, 0.55f, 0.4f, 0.66f});
    const double right = neither_sky_nor_ground(p, Region{0.6f, 0.55f, 1.0f, 0.66f});
    EXPECT_GT(std::max(left, right), 0.4) << "left " << left << ", right " << right;
    EXPECT_LT(std::min(left, right), 0.25) << "left " << left << ", right " << right;
}

TEST(Station, ThePlatformWithItsEdgeMarkingStandsBesideTheTrack) {
    const Picture p = shot("station_stop.png");
    ASSERT_SHOT(p);
    // The platform is grey or white, on one side of the track, with a coloured edge marking.
    // The driving buttons are away while the controls are locked at the stop.
    const Region left{0.05f, 0.5f, 0.28f, 0.85f}, right{0.72f, 0.5f, 0.95f, 0.85f};
    const auto platform = [&](Region r) { return p.share(r, Tone::grey) + p.share(r, Tone::white); };
    const Region side = platform(left) > platform(right) ? left : right;
    EXPECT_GT(platform(side), 0.2) << "left " << platform(left) << ", right " << platform(right);
    EXPECT_GT(p.glowing_share(side, Tone::yellow) + p.glowing_share(side, Tone::orange), 0.01) << "no edge marking";
}

TEST(Junction, TheTrackAheadIsInSightWhenTheChoiceComes) {
    const Picture p = shot("junction.png");
    ASSERT_SHOT(p);
    EXPECT_GT(rails(p, track_ahead), 0.15) << "rail tones under the horizon";
    EXPECT_GT(sky_above(p), 0.3) << "the sky ahead";
}

TEST(Junction, TheSignalLampShowsItsAspect) {
    const Picture p = shot("signal.png");
    ASSERT_SHOT(p);
    // The signal stands right of the track ahead of the train.
    const Region near_signal{0.5f, 0.2f, 1.0f, 0.72f};
    const double lamp = p.glowing_share(near_signal, Tone::red) + p.glowing_share(near_signal, Tone::green);
    EXPECT_GT(lamp, 0.0002) << "no lit red or green lamp right of the track";
}

TEST(Crash, FragmentsFlyInTheOuterView) {
    const Picture p = shot("crash.png");
    ASSERT_SHOT(p);
    // Between the hint column and the instruments.
    const Region middle{0.3f, 0.57f, 0.7f, 0.67f};
    EXPECT_GT(neither_sky_nor_ground(p, middle), 0.08) << "nothing in the middle";
    EXPECT_TRUE(outside_the_cab(p)) << "the crash is watched from the outer view";
    EXPECT_GT(p.glowing_share(middle, Tone::red) + p.glowing_share(middle, Tone::blue), 0.02) << "no fragments of the train's colours";
}

TEST(Environments, SnowAndDesertGroundsDiffer) {
    const Picture snow = shot("environment_snow.png"), desert = shot("environment_desert.png");
    ASSERT_SHOT(snow);
    ASSERT_SHOT(desert);
    const Region ground = ground_sample;
    EXPECT_EQ(snow.dominant(ground), Tone::white) << "snow is white, got " << to_string(snow.dominant(ground));
    const Tone sand = desert.dominant(ground);
    EXPECT_TRUE(sand == Tone::orange || sand == Tone::yellow) << "sand is yellow or orange, got " << to_string(sand);
    EXPECT_GT(distance(snow.mean(ground), desert.mean(ground)), 0.2);
}

TEST(WindowFrameStats, EveryFrameTheScriptRanWasDrawnAndTimed) {
    std::ifstream in(std::filesystem::path(TRAINSIM_SHOTS_DIR) / "views_frames.json");
    ASSERT_TRUE(in) << "no frame stats from the views script";
    const auto stats = nlohmann::json::parse(in);
    // load 1, frames 2, click 1, frames 30, screenshot 1, then three times click 1, frames 60 and
    // screenshot 1.
    EXPECT_EQ(stats["frames"], 1 + 2 + 1 + 30 + 1 + 3 * (1 + 60 + 1));
    const double median = stats["median_ms"], p99 = stats["p99_ms"], max = stats["max_ms"];
    EXPECT_GT(median, 0);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, max);
}

}  // namespace
}  // namespace shots
