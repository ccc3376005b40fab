/*
 * Shows and hides the quit question by switching one panel, so confirm_panel must be assigned
 * before ask or cancel is called.
 */
#include "frontend/quit_confirm.h"

#include "platform/engine/game_object.h"

namespace frontend {

void quit_confirm::ask() { confirm_panel->set_active(true); }

void quit_confirm::cancel() { confirm_panel->set_active(false); }

void quit_confirm::reflect(engine::TypeInfo<quit_confirm>& t) {
    t.field("confirm_panel", &quit_confirm::confirm_panel).method("ask", &quit_confirm::ask).method("cancel", &quit_confirm::cancel);
}

}  // namespace frontend
