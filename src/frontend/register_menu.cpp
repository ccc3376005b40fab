/*
 * Enters the menu scene's component types in the engine's type registry, each under the string
 * that scene files use for it.
 */
#include "frontend/register_menu.h"

#include "frontend/Audio_pause.h"
#include "frontend/MainMenu.h"
#include "frontend/ShareApp.h"
#include "frontend/back_key.h"
#include "frontend/left_handed_setting.h"
#include "frontend/playfx.h"
#include "frontend/quit_confirm.h"
#include "frontend/records_panel.h"
#include "frontend/setting_state_label.h"
#include "frontend/spirite_change.h"
#include "platform/engine/reflection.h"

namespace frontend {

void register_menu() {
    auto& t = engine::types();
    // The mode panel also looks the menu up by this string, so the two must stay equal.
    t.add<MainMenu>("MainMenu");
    t.add<spirite_change>("spirite_change");
    t.add<playfx>("playfx");
    t.add<Audio_pause>("Audio_pause");
    t.add<ShareApp>("ShareApp");
    t.add<back_key>("back_key");
    t.add<quit_confirm>("quit_confirm");
    t.add<left_handed_setting>("left_handed_setting");
    t.add<setting_state_label>("setting_state_label");
    t.add<records_panel>("records_panel");
}

}  // namespace frontend
