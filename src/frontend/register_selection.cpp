/*
 * Enters the selection screens' component types in the engine's type registry. The strings are
 * what scene files refer to, so renaming a class must leave its string alone or the scenes must be
 * changed with it.
 */
#include "frontend/register_selection.h"

#include "frontend/gun.h"
#include "frontend/level_next_controller.h"
#include "frontend/level_selection.h"
#include "frontend/mission_selection.h"
#include "frontend/nec_selection.h"
#include "frontend/show_value.h"
#include "frontend/weaponSelection.h"
#include "platform/engine/reflection.h"

namespace frontend {

void register_selection() {
    auto& t = engine::types();
    t.add<mission_selection>("mission_selection");
    t.add<level_selection>("level_selection");
    t.add<level_next_controller>("level_next_controller");
    t.add<nec_selection>("nec_selection");
    t.add<weaponSelection>("weaponSelection");
    t.add<gun>("gun");
    t.add<show_value>("show_value");
}

}  // namespace frontend
