#pragma once
// Makes the mixer play what the world's audio sources play. Every frame it reads each active
// source (playing or not, clip, volume, mute, loop, pitch) and the one-shots recorded since the
// last frame, under the listener's volume and pause; the game code never talks to it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/activity_watch.h"
#include "platform/desktop/sound_mixer.h"
#include "platform/engine/ref.h"

namespace engine {
class AudioSource;
class Component;
class World;
}  // namespace engine

namespace desktop {

class SourceMirror {
public:
    /// `clip` gives the samples of a clip by name, or null for a clip without sound.
    using ClipSamples = std::function<PcmRef(const std::string& name)>;
    SourceMirror(SoundMixer& mixer, ClipSamples clip) : mixer_(mixer), clip_(std::move(clip)) {}
    ~SourceMirror() { stop(); }
    SourceMirror(const SourceMirror&) = delete;
    SourceMirror& operator=(const SourceMirror&) = delete;

    /// Call once a frame after the world's step.
    void update(engine::World& world);
    /// Stops everything this mirror started.
    void stop();

private:
    struct Tracked {
        engine::Ref<engine::Component> source;
        SoundMixer::Voice voice = 0;
        unsigned play_count = 0;
        bool seen = false;
    };
    void follow(engine::AudioSource& source, float listener);
    void play_new_one_shots(engine::World& world, float listener);

    SoundMixer& mixer_;
    ClipSamples clip_;
    std::vector<Tracked> tracked_;
    std::size_t plays_seen_ = 0;
    // The sources on active objects, gathered again only when the world's activity changes.
    engine::ActivityWatch watch_;
    std::vector<engine::Ref<engine::AudioSource>> sources_;
};

}  // namespace desktop
