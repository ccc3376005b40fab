/*
 * Routes both start and update through apply_volumes, which copies the stored volumes into the
 * source; start alone uses the returned flag, to switch the companion object.
 */
#include "frontend/Audio_pause.h"

#include "platform/engine/game_object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"
#include "state/session_flags.h"

namespace frontend {

using G = state::GameManager_1_flags;

void Audio_pause::start() {
    if (auto own = game_object().get_component<engine::AudioSource>()) audio_source = own;
    const bool audible = apply_volumes();
    if (is_sound && is_bike) bike_sound->set_active(audible);
}

void Audio_pause::update() { apply_volumes(); }

bool Audio_pause::apply_volumes() {
    const auto& prefs = world().prefs();
    // With is_music and is_sound both set, the sound volume below overwrites this one.
    if (is_music && audio_source) audio_source->volume = state::keys::music_value.get(prefs);
    if (!is_sound) return false;
    // With sound off the stored value is 0 anyway; with it on, a paused level silences the source.
    const bool audible = G::Sound_value > 0 && G::is_player_sound;
    // With Sound_value 1 and is_player_sound false the volume is 0; with Sound_value 0 the stored
    // value is used, whatever is_player_sound says.
    if (audio_source) audio_source->volume = (G::Sound_value <= 0 || audible) ? state::keys::sound_value.get(prefs) : 0.0f;
    return audible;
}

void Audio_pause::reflect(engine::TypeInfo<Audio_pause>& t) {
    t.field("is_music", &Audio_pause::is_music)
        .field("is_sound", &Audio_pause::is_sound)
        .field("audio_source", &Audio_pause::audio_source)
        .field("is_bike", &Audio_pause::is_bike)
        .field("bike_sound", &Audio_pause::bike_sound);
}

}  // namespace frontend
