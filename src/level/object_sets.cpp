/*
 * Applies one flag to a set of objects in list order.
 */
#include "level/object_sets.h"

namespace level {

void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->set_active(active);
}

}  // namespace level
