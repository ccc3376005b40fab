/*
 * Registers three types that register_menu adds as well, under the same names, without bringing in
 * the other menu components.
 */
#include "frontend/register_navigation.h"

#include "frontend/back_key.h"
#include "frontend/left_handed_setting.h"
#include "frontend/quit_confirm.h"
#include "platform/engine/reflection.h"

namespace frontend {

void register_navigation() {
    auto& t = engine::types();
    t.add<back_key>("back_key");
    t.add<quit_confirm>("quit_confirm");
    t.add<left_handed_setting>("left_handed_setting");
}

}  // namespace frontend
