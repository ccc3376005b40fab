/*
 * Switches a toggle button between its two pictures. start takes the state from the session's
 * volumes, while the later handlers take it from their argument and ignore a button without the
 * matching flag, so a caller may notify sound and music buttons alike.
 */
#include "frontend/spirite_change.h"

#include "state/session_flags.h"

namespace frontend {

using G = state::GameManager_1_flags;

void spirite_change::start() {
    if (is_sound) show(G::Sound_value > 0);
    if (is_music) show(G::Music_value > 0);
}

void spirite_change::sound_sprite_change(int n) {
    if (is_sound) show(n == 1);
}

void spirite_change::music_sprite_change(int n) {
    if (is_music) show(n == 1);
}

void spirite_change::show(bool on) { source_image->sprite = on ? image1 : image2; }

void spirite_change::reflect(engine::TypeInfo<spirite_change>& t) {
    t.field("source_image", &spirite_change::source_image)
        .field("image1", &spirite_change::image1)
        .field("image2", &spirite_change::image2)
        .field("is_sound", &spirite_change::is_sound)
        .field("is_music", &spirite_change::is_music)
        .method("sound_sprite_change", &spirite_change::sound_sprite_change)
        .method("music_sprite_change", &spirite_change::music_sprite_change);
}

}  // namespace frontend
