// Watching a run again from the fail screen: the replay is marked REPLAY over the level as it
// began, the camera button changes the view during it, and afterwards the fail screen is back
// without the mark.

#include <gtest/gtest.h>

#include "picture.h"

namespace shots {
namespace {

// The REPLAY mark under the top strip of instruments.
constexpr Region mark{0.42f, 0.35f, 0.58f, 0.39f};
// The scene between the left-hand buttons and the instruments, where the views differ most.
constexpr Region scenery{0.0f, 0.42f, 0.3f, 0.62f};
// The fail screen's dark red ground beside its title.
constexpr Region fail_ground{0.02f, 0.18f, 0.2f, 0.3f};

TEST(WatchAgain, TheReplayIsMarkedAndShowsTheLevelFromItsStart) {
    const Picture offer = shot("watch_again_offer.png");
    const Picture replay = shot("watch_again_replay.png");
    ASSERT_SHOT(offer);
    ASSERT_SHOT(replay);
    EXPECT_EQ(offer.dominant(fail_ground), Tone::red) << "the offer is made on the fail screen";
    EXPECT_GT(replay.glowing_share(mark, Tone::red), 0.5) << "the REPLAY mark";
    EXPECT_GT(replay.bright_share(mark, 0.9f), 0.05) << "its white letters";
    EXPECT_NE(replay.dominant(fail_ground), Tone::red) << "the level shown again, not the fail screen";
}

TEST(WatchAgain, TheCameraButtonChangesTheViewDuringTheReplay) {
    const Picture before = shot("watch_again_replay.png");
    const Picture after = shot("watch_again_view.png");
    ASSERT_SHOT(before);
    ASSERT_SHOT(after);
    EXPECT_GT(after.glowing_share(mark, Tone::red), 0.5) << "still the replay";
    EXPECT_GT(before.difference(after, scenery), 0.08) << "another view of the scene";
}

TEST(WatchAgain, TheEndOfTheReplayIsBackOnTheFailScreen) {
    const Picture back = shot("watch_again_back.png");
    ASSERT_SHOT(back);
    EXPECT_EQ(back.dominant(fail_ground), Tone::red);
    EXPECT_LT(back.glowing_share(mark, Tone::red), 0.05) << "no REPLAY mark";
}

}  // namespace
}  // namespace shots
