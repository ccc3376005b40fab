/*
 * Keeps no on/off state of its own: the stored preference is read at start and at each press, and
 * show draws the result.
 */
#include "frontend/left_handed_setting.h"

#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace frontend {

void left_handed_setting::start() { show(state::keys::left_handed.get(world().prefs()) == 1); }

void left_handed_setting::show(bool on) {
    // A scene may use the label, the picture or both; an empty reference is skipped.
    if (label) label->text = on ? on_text : off_text;
    if (picture) picture->sprite = on ? on_sprite : off_sprite;
}

void left_handed_setting::toggle_pressed() {
    // Anything but 1 counts as off, so a stored 0 or 7 becomes 1 and a 1 becomes 0.
    const bool on = state::keys::left_handed.get(world().prefs()) != 1;
    state::keys::left_handed.set(world().prefs(), on ? 1 : 0);
    show(on);
    if (auto camera = world().find_with_tag("MainCamera")) camera->send_message("Click", false);
}

void left_handed_setting::reflect(engine::TypeInfo<left_handed_setting>& t) {
    t.field("label", &left_handed_setting::label)
        .field("picture", &left_handed_setting::picture)
        .field("on_sprite", &left_handed_setting::on_sprite)
        .field("off_sprite", &left_handed_setting::off_sprite)
        .field("on_text", &left_handed_setting::on_text)
        .field("off_text", &left_handed_setting::off_text)
        .method("toggle_pressed", &left_handed_setting::toggle_pressed);
}

}  // namespace frontend
