// Pointers into the game's widgets past the layer over the game: several fingers at once, the
// capture taking its presses, a blocking capture keeping every press from the game but never
// the release of a key already held; fingers numbered while they touch.

#include <gtest/gtest.h>

#include "platform/desktop/finger_input.h"
#include "platform/desktop/pointer_router.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace {

using engine::Vector2;

/// Takes presses inside its box; blocks the game while `full_screen`.
class BoxCapture : public desktop::PointerCapture {
public:
    // The box is tested first, so presses outside it are not counted. The raised count is never
    // zero, so a press inside reports itself as taken.
    bool pointer_down(Vector2 at) override { return inside(at) && ++downs; }
    bool pointer_up(Vector2 at) override { return inside(at) && ++ups; }
    [[nodiscard]] bool blocks_game() const override { return full_screen; }
    // Only x counts: the box is a strip from x = 1000 rightward, well clear of both key buttons.
    [[nodiscard]] bool inside(Vector2 at) const { return at.x >= 1000; }
    int downs = 0, ups = 0;
    bool full_screen = false;
};

class PointerRouterTest : public ::testing::Test {
protected:
    // The router is given the address of `capture`, which is declared before it and so outlives
    // it.
    void SetUp() override {
        key_button("Forward", {0, 0}, "w");
        key_button("Horn", {200, 0}, "h");
        router.set_capture(&capture);
    }
    // The rectangle starts at `at` and keeps its default size, so the tests press 10 pixels inside
    // the corner. The button takes the pointer and the touch key names the key it holds down.
    void key_button(const char* name, Vector2 at, const char* key) {
        auto o = world.create_object(name);
        auto rect = o->add_component<engine::RectTransform>();
        rect->anchor = rect->pivot = {0, 0};
        rect->position = at;
        o->add_component<engine::Button>();
        o->add_component<engine::TouchKey>()->key = key;
    }
    // Steps the world twice before asking, so that a press or release made just before has gone
    // through to the input. Every query therefore moves the world's time on.
    bool held(const char* key) {
        world.step(1.0f / 60);
        world.step(1.0f / 60);
        return world.input().get_key(key);
    }

    engine::World world;
    BoxCapture capture;
    desktop::PointerRouter router;
};

// The pointer number ties a release to its press: lifting finger 2 must free the horn and leave
// the key held by finger 1 alone.
TEST_F(PointerRouterTest, OneFingerHoldsForwardWhileAnotherPressesTheHorn) {
    router.press(1, {10, 10}, world);
    router.press(2, {210, 10}, world);
    EXPECT_TRUE(held("w"));
    EXPECT_TRUE(held("h"));
    router.release(2, {210, 10}, world);
    EXPECT_FALSE(held("h"));
    EXPECT_TRUE(held("w"));
    router.release(1, {10, 10}, world);
    EXPECT_FALSE(held("w"));
}

TEST_F(PointerRouterTest, TheCaptureTakesItsPressesAndABlockingOneEveryPressButNotAHeldKeysRelease) {
    router.press(0, {1010, 10}, world);
    router.release(0, {1010, 10}, world);
    EXPECT_EQ(capture.downs, 1);
    EXPECT_EQ(capture.ups, 1);

    router.press(1, {10, 10}, world);
    ASSERT_TRUE(held("w"));
    // Switched on while finger 1 is still down, as when an ad opens in the middle of a hold.
    capture.full_screen = true;
    // This point is outside the capture's box, so only the blocking can keep the press from the
    // horn.
    router.press(2, {210, 10}, world);
    EXPECT_FALSE(held("h")) << "the game gets no press under a full-screen ad";
    router.release(2, {210, 10}, world);
    // If blocking swallowed this release too, the key would stay down after the finger had left.
    router.release(1, {10, 10}, world);
    EXPECT_FALSE(held("w")) << "a key held before the ad came is still let go";
    EXPECT_EQ(capture.ups, 1) << "that release was the game's";
}

TEST(FingerPointers, EachFingerTakesTheLowestFreeNumberWhileItTouches) {
    desktop::FingerPointers fingers;
    EXPECT_EQ(fingers.touch(77), 1);
    EXPECT_EQ(fingers.touch(12), 2);
    EXPECT_EQ(fingers.touch(77), 1) << "a finger already down keeps its number";
    EXPECT_EQ(fingers.lift(77), 1);
    EXPECT_EQ(fingers.find(77), std::nullopt);
    // Lifting finger 77 freed number 1 while finger 12 still holds 2, so the newcomer gets 1 and
    // not 3.
    EXPECT_EQ(fingers.touch(5), 1);
    // A finger that never touched has no number, so lifting it returns nothing.
    EXPECT_EQ(fingers.lift(99), std::nullopt);
}

}  // namespace
