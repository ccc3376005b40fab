/*
 * Shows or hides one group of passengers as the train's markers enter the trigger, starting
 * hidden.
 */
#include "level/lightonoff.h"

#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace level {

void lightonoff::start() { passeneger->set_active(false); }

void lightonoff::on_trigger_enter(engine::Collider& other) {
    const auto& tag = other.game_object().tag();
    // The flags are independent: a zone may show, hide or do both, and a marker whose flag is off
    // changes nothing.
    if (is_font && tag == "font") passeneger->set_active(true);
    if (is_back && tag == "back") passeneger->set_active(false);
}

void lightonoff::reflect(engine::TypeInfo<lightonoff>& t) {
    t.field("is_font", &lightonoff::is_font).field("is_back", &lightonoff::is_back).field("passeneger", &lightonoff::passeneger);
}

}  // namespace level
