/*
 * Writes a stored count into a text on start and on enable. In between the label does not follow
 * the store, so code that changes the count has to call calculate_values.
 */
#include "frontend/show_value.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace frontend {

void show_value::calculate_values() {
    switch (em_value) {
        case Values::Coins: text_value->text = std::to_string(state::keys::coins.get(world().prefs())); break;
        case Values::Airstrike: text_value->text = std::to_string(state::keys::airstrike.get(world().prefs())); break;
        // Reached by a value outside the enumerators; the text stays as it was.
        default: engine::log().debug("game", "nothing"); break;
    }
}

void show_value::reflect(engine::TypeInfo<show_value>& t) {
    t.field("em_value", &show_value::em_value)
        .field("text_value", &show_value::text_value)
        .method("calculate_values", &show_value::calculate_values);
}

}  // namespace frontend
