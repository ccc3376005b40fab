/*
 * Plays two fixed clips through the audio source of its own object, which start has to find before
 * either play method is called.
 */
#include "level/interactiveSoundManager.h"

#include "platform/engine/game_object.h"

namespace level {

// Replaces whatever the registered "adsource" field held, so a source on another object cannot be
// chosen through it.
void interactiveSoundManager::start() { adsource = game_object().get_component<engine::AudioSource>(); }

void interactiveSoundManager::beep_play() { adsource->play_one_shot(beep); }

void interactiveSoundManager::explosion_play() { adsource->play_one_shot(explosion_sound); }

void interactiveSoundManager::reflect(engine::TypeInfo<interactiveSoundManager>& t) {
    t.field("adsource", &interactiveSoundManager::adsource)
        .field("explosion_sound", &interactiveSoundManager::explosion_sound)
        .field("beep", &interactiveSoundManager::beep)
        .method("beep_play", &interactiveSoundManager::beep_play)
        .method("explosion_play", &interactiveSoundManager::explosion_play);
}

}  // namespace level
