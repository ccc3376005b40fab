// What the HUD's and the menu's windowed screenshots must show: the stop zone on the look-ahead
// strip, the stop timer panel during a stop, and the settings' on and off states.

#include <gtest/gtest.h>

#include <string>

#include "picture.h"

namespace shots {
namespace {

// The look-ahead strip under the banner band, and the top of the stop timer panel.
constexpr Region strip{0.25f, 0.198f, 0.75f, 0.226f};
constexpr Region timer_top{0.34f, 0.556f, 0.66f, 0.574f};
// The state labels of the sound and music buttons.
constexpr Region sound_state{0.33f, 0.50f, 0.42f, 0.54f};
constexpr Region music_state{0.58f, 0.50f, 0.67f, 0.54f};

TEST(Hud, TheStripShowsTheStopZoneAheadAndTheTimerCountsTheStop) {
    const Picture arrival = shot("hud_arrival.png");
    ASSERT_SHOT(arrival);
    EXPECT_GT(arrival.share(strip, Tone::green), 0.05) << "the stop zone drawn on the strip";
    const Picture stop = shot("hud_stop.png");
    ASSERT_SHOT(stop);
    EXPECT_GT(stop.share(timer_top, Tone::green), 0.5) << "the stop timer panel in the zone";
}

TEST(Menu, SoundAndMusicButtonsShowTheirState) {
    const Picture p = shot("hud_settings.png");
    ASSERT_SHOT(p);
    EXPECT_GT(p.share(sound_state, Tone::green), 0.02) << "sound: ON in green";
    EXPECT_GT(p.share(music_state, Tone::red), 0.02) << "music: OFF in red";
    EXPECT_LT(p.share(sound_state, Tone::red), 0.01);
    // The pictures too: lit blue when on, grey under a red cross when off.
    const Region sound_picture = around_middle(-160, -110, 160, 160), music_picture = around_middle(160, -110, 160, 160);
    EXPECT_GT(p.glowing_share(sound_picture, Tone::blue), 0.05);
    EXPECT_LT(p.glowing_share(sound_picture, Tone::red), 0.01);
    EXPECT_GT(p.glowing_share(music_picture, Tone::red), 0.03) << "the cross over the music note";
    EXPECT_LT(p.glowing_share(music_picture, Tone::blue), 0.01);
}

}  // namespace
}  // namespace shots
