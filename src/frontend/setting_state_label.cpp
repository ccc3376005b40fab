/*
 * Rewrites the label's words and colour on every update from the session's volumes, so the toggles
 * need not notify it.
 */
#include "frontend/setting_state_label.h"

#include "state/session_flags.h"

namespace frontend {

void setting_state_label::update() {
    // With neither flag set the label keeps whatever text the scene gave it.
    if (!label || (!is_sound && !is_music)) return;
    using G = state::GameManager_1_flags;
    // The music decides when both flags are set.
    const bool on = is_music ? G::Music_value > 0 : G::Sound_value > 0;
    label->text = on ? on_text : off_text;
    label->color = on ? on_color : off_color;
}

void setting_state_label::reflect(engine::TypeInfo<setting_state_label>& t) {
    t.field("label", &setting_state_label::label)
        .field("is_sound", &setting_state_label::is_sound)
        .field("is_music", &setting_state_label::is_music)
        .field("on_text", &setting_state_label::on_text)
        .field("off_text", &setting_state_label::off_text)
        .field("on_color", &setting_state_label::on_color)
        .field("off_color", &setting_state_label::off_color);
}

}  // namespace frontend
