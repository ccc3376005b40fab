// Audio settings outside the menu controller: sources following the stored volumes (and a paused
// level), the toggle pictures at start, and the click sound.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/Audio_pause.h"
#include "frontend/playfx.h"
#include "frontend/register_menu.h"
#include "frontend/spirite_change.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace {

using G = state::GameManager_1_flags;

// Error lines as "category: text".
constexpr auto errors = &support::errors_with_category;

// Each test gets its own world, stepped one sixtieth of a second at a time by frame(). The volumes
// live in two places: the preferences of that world, and the static session flags behind G, which
// outlive it. set_volumes writes both to the same values, so a test that wants to know which of
// the two a component reads must change one of them afterwards.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        frontend::register_menu();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override { world.reset(); }
    void frame() { world->step(1.0f / 60); }
    /// Stored volumes and the flags the menu would have loaded from them.
    void set_volumes(float sound, float music) {
        state::keys::sound_value.set(world->prefs(), sound);
        state::keys::music_value.set(world->prefs(), music);
        G::Sound_value = sound;
        G::Music_value = music;
    }
    struct Source {
        engine::Ref<engine::AudioSource> source;
        engine::Ref<frontend::Audio_pause> follower;
    };
    /// A source with its follower, and a companion object when `bike`.
    Source add_source(bool sound, bool music, bool bike = false) {
        auto object = world->create_object(sound ? "effects" : "music");
        Source s{object->add_component<engine::AudioSource>(), object->add_component<frontend::Audio_pause>()};
        s.follower->is_sound = sound;
        s.follower->is_music = music;
        s.follower->is_bike = bike;
        // The companion is made by its own create_object call and exists only when bike is true. A
        // test that destroys the source must destroy the companion as well.
        if (bike) s.follower->bike_sound = world->create_object("bike_sound");
        return s;
    }

    support::QuietLog quiet_log;
    std::unique_ptr<engine::World> world;

private:
    // The member initialisers copy the static flags while the fixture is being constructed, before
    // SetUp and the test body change them. The destructor writes them back, so the flags a test
    // sets do not leak into the next one.
    struct SavedFlags {
        float sound = G::Sound_value, music = G::Music_value;
        bool player = G::is_player_sound;
        ~SavedFlags() {
            G::Sound_value = sound;
            G::Music_value = music;
            G::is_player_sound = player;
        }
    } saved_;
};

// The first two values after the name are the input: the stored sound volume and whether the level
// is running. The last two are what one frame must produce: the volume of the source and whether
// the companion is active.
struct SoundCase {
    const char* name;
    float sound;
    bool player_sound;
    float volume;
    bool bike_on;
};

TEST_F(AudioTest, ASoundSourceFollowsTheStoredVolumeAndIsSilentInAPausedLevel) {
    const SoundCase cases[] = {
        {"sound on, playing", 1, true, 1, true},
        {"sound on, paused level", 1, false, 0, false},
        {"sound off", 0, true, 0, false},
        {"sound off, paused level", 0, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_volumes(c.sound, 1);
        G::is_player_sound = c.player_sound;
        auto s = add_source(true, false, true);
        // The source starts at 0.5, which no case expects, so a follower that left the volume
        // untouched would fail in every row.
        s.source->volume = 0.5f;
        frame();
        EXPECT_FLOAT_EQ(s.source->volume, c.volume);
        EXPECT_EQ(s.follower->bike_sound->active_self(), c.bike_on);
        world->destroy(s.source->game_object());
        world->destroy(*s.follower->bike_sound);
        // This frame runs after both objects are destroyed, so the next case starts without a
        // follower from this one.
        frame();
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The volume is worked out again each frame, while the companion is switched once. Starting paused
// gives volume 0 and the companion off; setting the flag back brings the volume to 1 on the next
// frame, but the companion stays off.
TEST_F(AudioTest, AfterResumingTheNextFrameRestoresTheVolumeButNotTheCompanion) {
    set_volumes(1, 1);
    G::is_player_sound = false;
    auto s = add_source(true, false, true);
    frame();
    EXPECT_FLOAT_EQ(s.source->volume, 0);
    G::is_player_sound = true;
    frame();
    EXPECT_FLOAT_EQ(s.source->volume, 1);
    EXPECT_FALSE(s.follower->bike_sound->active_self());  // only the start switches it
}

TEST_F(AudioTest, AMusicSourceTakesTheStoredValueEveryFrameWhateverTheSessionFlag) {
    set_volumes(1, 0.5f);
    // Now the two places disagree, 0.5 in the preferences and 0 in the flag, so reading 0.5 below
    // shows that music follows the preferences.
    G::Music_value = 0;
    G::is_player_sound = false;  // music is not paused with the level
    auto s = add_source(false, true);
    frame();
    EXPECT_FLOAT_EQ(s.source->volume, 0.5f);
    state::keys::music_value.set(world->prefs(), 0);  // a toggle in the settings
    frame();
    EXPECT_FLOAT_EQ(s.source->volume, 0);
    world->prefs().delete_key("music_value");
    // The previous check left the volume at 0. Raising it to 1 first means the 0 expected below
    // has to be written by this frame.
    s.source->volume = 1;
    frame();
    EXPECT_FLOAT_EQ(s.source->volume, 0);  // absent reads as 0
}

TEST_F(AudioTest, TheFollowerUsesItsOwnSourceOverTheSceneFieldAndLeavesVolumesAloneWithoutOne) {
    set_volumes(1, 0.25f);
    auto other = world->create_object("other")->add_component<engine::AudioSource>();
    auto own = add_source(false, true);
    // The field is pointed at another source on purpose. After the first frame it must have been
    // replaced by the source on the follower's own object.
    own.follower->audio_source = other;
    auto lone = world->create_object("no source")->add_component<frontend::Audio_pause>();
    lone->is_music = true;
    lone->audio_source = other;  // no source on its own object: the field stays
    // Only the lone follower can bring this 1 down to 0.25, because the other follower has
    // switched to its own source by then.
    other->volume = 1;
    frame();
    EXPECT_EQ(own.follower->audio_source, own.source);
    EXPECT_FLOAT_EQ(own.source->volume, 0.25f);
    EXPECT_FLOAT_EQ(other->volume, 0.25f);

    // This follower has neither a source on its object nor one in its field. Stepping it must log
    // no error.
    auto silent = world->create_object("nothing")->add_component<frontend::Audio_pause>();
    silent->is_sound = true;
    frame();
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The flags say which settings the button belongs to, the two volumes are the session values at
// start, and shown is the name of the sprite expected after one frame.
struct PictureCase {
    bool is_sound, is_music;
    float sound, music;
    const char* shown;
};

TEST_F(AudioTest, ATogglePictureStartsFromTheVolumesAndABothFlagButtonEndsWithMusic) {
    // For a button with both flags, sound 1 and music 0, the sound state picks "on" and the music
    // state then replaces it with "off". With the volumes swapped the order gives "off" and then
    // "on". The single-flag rows set the other volume to the opposite value, so reading the wrong
    // one would show.
    const PictureCase cases[] = {
        {true, false, 1, 0, "on"},  {true, false, 0, 1, "off"},
        {false, true, 1, 0, "off"}, {true, true, 1, 0, "off"},  // the music state is applied last
        {true, true, 0, 1, "on"},   {false, false, 0, 0, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.is_sound << c.is_music << c.sound << c.music);
        G::Sound_value = c.sound;
        G::Music_value = c.music;
        auto button = world->create_object("toggle");
        auto image = button->add_component<engine::Image>();
        // A name that is neither picture, so the row with both flags false can tell that the
        // sprite was left alone.
        image->sprite.name = "none";
        auto toggle = button->add_component<frontend::spirite_change>();
        toggle->source_image = image;
        toggle->image1.name = "on";
        toggle->image2.name = "off";
        toggle->is_sound = c.is_sound;
        toggle->is_music = c.is_music;
        frame();
        EXPECT_EQ(image->sprite.name, c.shown);
        world->destroy(*button);
        frame();
    }
}

// No frame is stepped here, so the picture changes come from the direct calls alone. A value of 1
// shows image1, and 2 shows image2 just as 0 would.
TEST_F(AudioTest, APictureChangeFollowsOnlyItsOwnSettingAndShowsOffForAnyValueButOne) {
    auto button = world->create_object("toggle");
    auto image = button->add_component<engine::Image>();
    auto toggle = button->add_component<frontend::spirite_change>();
    toggle->source_image = image;
    toggle->image1.name = "on";
    toggle->image2.name = "off";
    toggle->is_sound = true;
    toggle->sound_sprite_change(1);
    EXPECT_EQ(image->sprite.name, "on");
    toggle->music_sprite_change(0);  // not a music button
    EXPECT_EQ(image->sprite.name, "on");
    toggle->sound_sprite_change(2);
    EXPECT_EQ(image->sprite.name, "off");
}

TEST_F(AudioTest, TheClickIsAOneShotOverWhatPlaysAndSilentWithSoundOff) {
    world->assets().add_clip({"click", 0.12f});
    world->assets().add_clip({"music_menu", 95});
    auto camera = world->create_object("Main Camera");
    auto source = camera->add_component<engine::AudioSource>();
    auto fx = camera->add_component<frontend::playfx>();
    fx->click_sound = world->assets().clip("click");
    source->clip = world->assets().clip("music_menu");
    frame();
    source->play();
    // Only the session flag is changed between the two clicks; the stored volume is never written
    // in this test.
    G::Sound_value = 1;
    camera->send_message("Click", false);
    G::Sound_value = 0;
    camera->send_message("Click", false);
    const auto& plays = world->audio().plays();
    // The music is entry 0 and the first click entry 1. The second click, sent with the flag at 0,
    // must add no entry, which is why the count stays at 2.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].clip, "click");
    EXPECT_TRUE(plays[1].one_shot);
    EXPECT_TRUE(source->is_playing());
}

}  // namespace
