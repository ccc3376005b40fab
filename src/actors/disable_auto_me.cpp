/*
 * Schedules disable_me by name on each enable, reading `time` at that moment, so a later change
 * counts from the next activation.
 */
#include "actors/disable_auto_me.h"

#include "platform/engine/game_object.h"

namespace actors {

void disable_auto_me::on_enable() { invoke("disable_me", time); }

void disable_auto_me::disable_me() { game_object().set_active(false); }

void disable_auto_me::reflect(engine::TypeInfo<disable_auto_me>& t) {
    t.field("time", &disable_auto_me::time).method("disable_me", &disable_auto_me::disable_me);
}

}  // namespace actors
