// GameManager_1 copies the stored volumes into its session flags when it starts.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "pref_writes.h"
#include "state/GameManager_1.h"

namespace {

using Lines = std::vector<std::string>;

// One start of the component: what the store holds before, the flags expected after, and the
// writes it may make on the way.
struct VolumeCase {
    std::optional<float> sound, music;  // stored before the start; empty = absent
    float sound_flag, music_flag;
    Lines writes;
};

// The flags are static and outlive the world, so they are saved before each case and put back
// after it, which keeps other tests unaffected.
class VolumeLoad : public testing::TestWithParam<VolumeCase> {
protected:
    void SetUp() override {
        // The component type must be registered before the test adds it to an object.
        state::register_types();
        saved_sound_ = state::GameManager_1::Sound_value;
        saved_music_ = state::GameManager_1::Music_value;
        state::GameManager_1::Sound_value = state::GameManager_1::Music_value = -1;  // not a loadable value
    }
    void TearDown() override {
        state::GameManager_1::Sound_value = saved_sound_;
        state::GameManager_1::Music_value = saved_music_;
    }
    engine::World world;

private:
    float saved_sound_ = 0, saved_music_ = 0;
};

TEST_P(VolumeLoad, CreatesAbsentVolumesThenCopiesThemOnStart) {
    const auto& c = GetParam();
    auto& prefs = world.prefs();
    if (c.sound) prefs.set_float("sound_value", *c.sound);
    if (c.music) prefs.set_float("music_value", *c.music);
    // Attached after the stored values are set, so the lines hold just what the component writes.
    state_test::PrefWrites writes(prefs);

    world.create_object("GameManager")->add_component<state::GameManager_1>();
    EXPECT_EQ(state::GameManager_1::Sound_value, -1) << "loads on start, not on awake";
    // The first step runs the component's start.
    world.step(1.0f / 60);

    EXPECT_EQ(writes.lines, c.writes);
    EXPECT_FLOAT_EQ(state::GameManager_1::Sound_value, c.sound_flag);
    EXPECT_FLOAT_EQ(state::GameManager_1::Music_value, c.music_flag);
}

// In the last case sound is stored as 0 and stays so, while the absent music is written as 1 and
// then copied.
INSTANTIATE_TEST_SUITE_P(GameManager_1, VolumeLoad,
                         testing::Values(VolumeCase{std::nullopt, std::nullopt, 1, 1, {"sound_value=1f", "music_value=1f"}},
                                         VolumeCase{0.0f, 1.0f, 0, 1, {}}, VolumeCase{1.0f, 0.0f, 1, 0, {}},
                                         VolumeCase{0.0f, std::nullopt, 0, 1, {"music_value=1f"}}));

}  // namespace
