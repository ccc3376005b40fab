/*
 * Scans the panels in order on each key press; the root event is reached only when the scan finds
 * none open.
 */
#include "frontend/back_key.h"

#include "platform/engine/errors.h"
#include "platform/engine/input.h"
#include "platform/engine/world.h"

namespace frontend {

void back_key::update() {
    if (world().input().get_key_down(key)) go_back();
}

void back_key::go_back() {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (!panels[i] || !panels[i]->active_in_hierarchy()) continue;
        // Checked only for the open panel: with 3 panels and 2 buttons, the error appears when
        // panel 2 is the one found open.
        if (i >= buttons.size())
            throw engine::IndexError("back_key on '" + game_object().path() + "': panel " + std::to_string(i) + " has no button");
        engine::Button& button = *buttons[i];
        if (button.interactable && button.game_object().active_in_hierarchy()) button.click();
        // Returns even when the button could not be clicked, so the press is used up and no outer
        // panel reacts.
        return;
    }
    if (root_panel && root_panel->active_in_hierarchy()) on_root.invoke();
}

void back_key::reflect(engine::TypeInfo<back_key>& t) {
    t.field("key", &back_key::key)
        .field("panels", &back_key::panels)
        .field("buttons", &back_key::buttons)
        .field("root_panel", &back_key::root_panel)
        .field("on_root", &back_key::on_root)
        .method("go_back", &back_key::go_back);
}

}  // namespace frontend
