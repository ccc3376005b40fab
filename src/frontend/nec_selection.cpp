/*
 * Closes the not-enough-coins panel and brings back the panel last handed to set_panel.
 */
#include "frontend/nec_selection.h"

#include "platform/engine/game_object.h"

namespace frontend {

void nec_selection::set_panel(engine::Ref<engine::GameObject> panel) { pre_panel = std::move(panel); }

void nec_selection::nec_back_pressed() {
    // With no panel remembered, closing still hides this one and simply shows nothing in its
    // place.
    if (pre_panel) pre_panel->set_active(true);
    game_object().set_active(false);
}

void nec_selection::reflect(engine::TypeInfo<nec_selection>& t) {
    t.field("pre_panel", &nec_selection::pre_panel)
        .method("set_panel", &nec_selection::set_panel)
        .method("nec_back_pressed", &nec_selection::nec_back_pressed);
}

}  // namespace frontend
