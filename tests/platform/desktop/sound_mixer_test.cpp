// The mixer: voices added up and clipped, pitch as playback rate, loops, pause and ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/desktop/sound_mixer.h"

namespace {

using desktop::Pcm;
using desktop::PcmRef;
using desktop::SoundMixer;

/// A clip of `n` samples counting 0.1, 0.2, ... at the mixer's rate.
PcmRef ramp(int n, int rate = 100) {
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = rate;
    // Sample number i holds i / 10, so an output value tells which position of the clip was read:
    // 0.3 is the third sample.
    for (int i = 1; i <= n; ++i) pcm->samples.push_back(0.1f * static_cast<float>(i));
    return pcm;
}

// Mixing moves the voices on, so a second call continues where the first one stopped.
std::vector<float> mono(SoundMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames, 1);
    return out;
}

TEST(SoundMixer, AddsVoicesAtTheirVolumeClipsTheSumAndFillsEveryChannel) {
    SoundMixer mixer(100);
    mixer.start(ramp(4), 1, 1, false);
    mixer.start(ramp(4), 0.5f, 1, false);
    std::vector<float> stereo(8);
    mixer.mix(stereo.data(), 4, 2);
    EXPECT_NEAR(stereo[0], 0.15f, 1e-5);
    EXPECT_NEAR(stereo[1], 0.15f, 1e-5);
    // Channels are interleaved, so index 4 is the left side of the third frame: 0.3 + 0.3 x 0.5 =
    // 0.45.
    EXPECT_NEAR(stereo[4], 0.45f, 1e-5);
    EXPECT_FLOAT_EQ(stereo[6], 0.6f);  // 0.4 + 0.2

    SoundMixer loud(100);
    // Five voices at 0.4 add up to 2.0 in the last frame, which is clipped to 1.
    for (int i = 0; i < 5; ++i) loud.start(ramp(4), 1, 1, false);
    EXPECT_FLOAT_EQ(mono(loud, 4)[3], 1.0f);
}

TEST(SoundMixer, PitchIsThePlaybackRateAndAClipOfAnotherRateIsResampled) {
    SoundMixer mixer(100);
    // At pitch 2 the four frames read 0.1, 0.3, 0.5 and 0.7.
    const auto fast = mixer.start(ramp(8), 1, 2, false);
    auto out = mono(mixer, 4);
    EXPECT_NEAR(out[1], 0.3f, 1e-5);  // every other sample
    EXPECT_NEAR(out[3], 0.7f, 1e-5);
    EXPECT_FALSE(mixer.playing(fast)) << "eight samples at double speed last four frames";

    // A clip of rate 100 in a mixer of rate 200 advances half a sample per frame, so the second
    // frame lies between 0.1 and 0.2.
    SoundMixer slow(200);
    slow.start(ramp(2, 100), 1, 1, false);
    out = mono(slow, 4);
    EXPECT_NEAR(out[1], 0.15f, 1e-5) << "halfway between the first two samples";
}

TEST(SoundMixer, LoopsUntilStoppedAndAClipThatDoesNotLoopEnds) {
    SoundMixer mixer(100);
    const auto looped = mixer.start(ramp(3), 1, 1, true);
    const auto once = mixer.start(ramp(3), 1, 1, false);
    // Seven frames are two full rounds of the three samples and the first sample of a third, hence
    // 0.1 at both index 3 and index 6.
    auto out = mono(mixer, 7);
    EXPECT_NEAR(out[3], 0.1f, 1e-5) << "the loop starts over, the other clip is done";
    EXPECT_NEAR(out[6], 0.1f, 1e-5);
    EXPECT_TRUE(mixer.playing(looped));
    EXPECT_FALSE(mixer.playing(once));
    mixer.stop(looped);
    EXPECT_FALSE(mixer.playing(looped));
    EXPECT_FLOAT_EQ(mono(mixer, 1)[0], 0.0f);
    EXPECT_EQ(mixer.start(std::make_shared<Pcm>(), 1, 1, true), 0u) << "an empty clip plays nothing";
}

TEST(SoundMixer, PauseSilencesWithoutLosingThePlaceAndSetChangesAPlayingVoice) {
    SoundMixer mixer(100);
    const auto voice = mixer.start(ramp(4), 1, 1, false);
    // Uses up the first sample, 0.1. The two paused frames below must not use up more, so the next
    // sample heard is 0.2, at half volume 0.1.
    mono(mixer, 1);
    mixer.set_paused(true);
    EXPECT_FLOAT_EQ(mono(mixer, 2)[1], 0.0f);
    mixer.set_paused(false);
    mixer.set(voice, 0.5f, 1);
    EXPECT_NEAR(mono(mixer, 1)[0], 0.1f, 1e-5) << "the second sample at half volume";
}

}  // namespace
