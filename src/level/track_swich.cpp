/*
 * Keeps one of two guide objects active and the other inactive, as two flags direct. The choice is
 * applied at start and again on each entry of the player's collider, so flags changed in between
 * take effect at the next entry.
 */
#include "level/track_swich.h"

#include "platform/engine/log.h"
#include "platform/engine/physics.h"

namespace level {

void track_swich::start() { enable_track(); }

void track_swich::on_trigger_enter(engine::Collider& other) {
    if (other.game_object().compare_tag("Player")) enable_track();
}

void track_swich::enable_track() {
    if (is_first_track_swich) {
        // Both references are used whichever branch is chosen, so both must be set.
        first_track_guid_collier->set_active(true);
        second_track_guid_collier->set_active(false);
    } else if (is_second_track_swich) {
        second_track_guid_collier->set_active(true);
        first_track_guid_collier->set_active(false);
    } else {
        engine::log().error("game", "kindly select one track bool");
    }
}

void track_swich::reflect(engine::TypeInfo<track_swich>& t) {
    t.field("first_track_guid_collier", &track_swich::first_track_guid_collier)
        .field("second_track_guid_collier", &track_swich::second_track_guid_collier)
        .field("is_first_track_swich", &track_swich::is_first_track_swich)
        .field("is_second_track_swich", &track_swich::is_second_track_swich)
        .method("enable_track", &track_swich::enable_track);
}

}  // namespace level
