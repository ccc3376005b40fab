#pragma once
// Audio_pause: keeps an audio source at the stored music or sound volume. The store is read every
// frame, so a toggle pressed in the settings reaches sources that are already playing; a sound
// source is silent while gameplay sounds are not allowed (a paused level).

#include "platform/engine/audio.h"
#include "platform/engine/reflection.h"

namespace frontend {

class Audio_pause : public engine::Component {
public:
    bool is_music = false;
    bool is_sound = false;
    /// Replaced at start by the source of its own object, when it has one.
    engine::Ref<engine::AudioSource> audio_source;
    /// bike_sound is switched on and off with the player sound at start.
    bool is_bike = false;
    engine::Ref<engine::GameObject> bike_sound;

    void start() override;
    /// The volumes of start, without the companion's switching.
    void update() override;

    static void reflect(engine::TypeInfo<Audio_pause>& t);

private:
    /// Applies the volumes; returns whether gameplay sound is audible (sound source, sound on,
    /// player sound allowed).
    bool apply_volumes();
};

}  // namespace frontend
