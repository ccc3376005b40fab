/*
 * Plays the click clip through the audio source that start takes from its own object, so start has
 * to run before the first Click.
 */
#include "frontend/playfx.h"

#include "platform/engine/game_object.h"
#include "state/session_flags.h"

namespace frontend {

void playfx::start() { audio_source = game_object().get_component<engine::AudioSource>(); }

void playfx::Click() {
    if (state::GameManager_1_flags::Sound_value <= 0) return;
    audio_source->play_one_shot(click_sound);
}

void playfx::reflect(engine::TypeInfo<playfx>& t) {
    t.field("click_sound", &playfx::click_sound).field("audio_source", &playfx::audio_source).method("Click", &playfx::Click);
}

}  // namespace frontend
