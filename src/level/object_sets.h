#pragma once
// Helpers for the sets of objects that level components switch together.

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace level {

/// Sets every object of a set active or inactive; an unassigned or gone element is skipped, so
/// one gap does not stop the others.
void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);

}  // namespace level
