#pragma once
// interactiveSoundManager: the level's one sound player (on the object tagged "interactiveSound").
// Station lights beep through it and the crash sequence plays its explosion; both are one-shot
// plays, so they overlap whatever the source already plays.

#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/reflection.h"

namespace level {

class interactiveSoundManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> adsource;  // found at start: the source on this object
    engine::ClipRef explosion_sound;
    engine::ClipRef beep;

    void start() override;
    /// Plays `beep` once on `adsource`.
    void beep_play();
    /// Plays `explosion_sound` once on `adsource`. Virtual, so a test sound player can count the crashes.
    virtual void explosion_play();

    static void reflect(engine::TypeInfo<interactiveSoundManager>& t);
};

}  // namespace level
