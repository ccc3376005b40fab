// The world's audio sources heard through the mixer: playing, stopping, restarting, volume, mute,
// pitch, the listener, one-shots and sources that go away.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/source_mirror.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace {

using desktop::Pcm;
using desktop::PcmRef;
using desktop::SoundMixer;
using desktop::SourceMirror;

// Drives a world's audio sources through a SourceMirror into a SoundMixer and checks the samples
// that come out. Each frame() steps the world, lets the mirror bring the mixer in line with it and
// mixes a short buffer, so a change to a source is heard from the next frame() on. Clips of one
// constant value make the output level equal to that value times the volumes in force.
PcmRef constant(float value, int n) {
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = 100;
    pcm->samples.assign(static_cast<std::size_t>(n), value);
    return pcm;
}

class SourceMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.assets().add_clip({"tone", 10});
        world.assets().add_clip({"ping", 0.1f});
        // Known to the world but absent from the clips map, so the mirror's lookup gets a null
        // sound for it.
        world.assets().add_clip({"silent", 1});
        source = world.create_object("speaker")->add_component<engine::AudioSource>();
        source->clip = world.assets().clip("tone");
        source->loop = true;
    }
    /// One game frame, then the level the mixer puts out (first sample of a short buffer).
    float frame() {
        // The order matters: the mirror has to see the world after the step, and the mixer has to
        // get the mirror's changes before it mixes.
        world.step(1.0f / 60);
        mirror.update(world);
        // Four samples at rate 100 are 40 ms of sound, while the world steps by 1/60 second, so
        // the position in the mixer runs ahead of the world's clock.
        std::vector<float> out(4);
        mixer.mix(out.data(), 4, 1);
        return out[0];
    }

    std::map<std::string, PcmRef> clips{{"tone", constant(0.4f, 1000)}, {"ping", constant(0.2f, 100)}};
    engine::World world;
    // Comes before the mirror, whose initializer takes it.
    SoundMixer mixer{100};
    // The lookup reads the map when it is called, so a test can swap a clip's samples before
    // playing it.
    SourceMirror mirror{mixer, [this](const std::string& name) { return clips.count(name) ? clips[name] : nullptr; }};
    engine::Ref<engine::AudioSource> source;
};

TEST_F(SourceMirrorTest, APlayingSourceIsHeardAtItsVolumeUnderTheListenerUntilItStops) {
    EXPECT_FLOAT_EQ(frame(), 0.0f);
    source->play();
    EXPECT_NEAR(frame(), 0.4f, 1e-5);
    source->volume = 0.5f;
    EXPECT_NEAR(frame(), 0.2f, 1e-5);
    world.audio().volume = 0.5f;
    // Clip, source volume and listener volume multiply: 0.4 x 0.5 x 0.5 = 0.1.
    EXPECT_NEAR(frame(), 0.1f, 1e-5);
    source->mute = true;
    EXPECT_FLOAT_EQ(frame(), 0.0f);
    source->mute = false;
    world.audio().paused = true;
    EXPECT_FLOAT_EQ(frame(), 0.0f);
    world.audio().paused = false;
    EXPECT_NEAR(frame(), 0.1f, 1e-5);
    source->stop();
    EXPECT_FLOAT_EQ(frame(), 0.0f);
}

TEST_F(SourceMirrorTest, PitchFollowsTheSourceAndAPlayAgainStartsTheClipOver) {
    clips["tone"] = std::make_shared<Pcm>(Pcm{{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, 100});
    source->loop = false;
    source->play();
    EXPECT_NEAR(frame(), 0.1f, 1e-5);  // plays 4 samples a frame
    // The first frame used samples one to four, so this one opens with the fifth.
    EXPECT_NEAR(frame(), 0.5f, 1e-5);
    source->pitch = 2;
    source->play();
    EXPECT_NEAR(frame(), 0.1f, 1e-5) << "from the start again";
    // At double speed four output samples cover eight of the clip, so the next frame opens with
    // the ninth.
    EXPECT_NEAR(frame(), 0.9f, 1e-5) << "at double speed";
}

TEST_F(SourceMirrorTest, SourcesThatGoAwayFallSilentAndAClipWithoutSoundIsSkipped) {
    source->play();
    EXPECT_GT(frame(), 0.0f);
    source->game_object().set_active(false);
    EXPECT_FLOAT_EQ(frame(), 0.0f);
    source->game_object().set_active(true);
    // Started again by hand, so the test does not depend on whether switching the object back on
    // resumes the sound.
    source->play();
    EXPECT_GT(frame(), 0.0f);
    world.destroy(source->game_object());
    EXPECT_FLOAT_EQ(frame(), 0.0f);

    auto other = world.create_object("other")->add_component<engine::AudioSource>();
    other->clip = world.assets().clip("silent");
    other->play();
    EXPECT_FLOAT_EQ(frame(), 0.0f);
}

TEST_F(SourceMirrorTest, EachOneShotIsHeardOnceOverTheSourcesAtItsScaledVolume) {
    source->play();
    source->play_one_shot(world.assets().clip("ping"), 0.5f);
    EXPECT_NEAR(frame(), 0.5f, 1e-5) << "0.4 + 0.2 x 0.5";
    EXPECT_NEAR(frame(), 0.5f, 1e-5) << "still sounding";
    source->mute = true;
    source->play_one_shot(world.assets().clip("ping"));
    // The 0.1 left over is the first one-shot, 0.2 x 0.5, which goes on although its source is now
    // muted.
    EXPECT_NEAR(frame(), 0.1f, 1e-5) << "a muted source's one-shot is silent";
    world.audio().clear();
    source->mute = false;
    source->play_one_shot(world.assets().clip("ping"));
    // The source gives 0.4 and the first one-shot at most 0.1, so only the new one can lift the
    // level above 0.5.
    EXPECT_GT(frame(), 0.5f) << "one-shots after the record was cleared are heard";
}

}  // namespace
