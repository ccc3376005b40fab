/*
 * Times the train's stay in a stop zone and shows the countdown on the HUD. The stop zones and the
 * front marker are gathered once at start; update then finds the zone whose box holds the marker,
 * closes a stop that is over before it may open another, and feeds the remaining seconds to the
 * HUD.
 */
#include "level/stop_timer.h"

#include <algorithm>
#include <cmath>

#include "level/zone_geometry.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"

namespace level {

void stop_timer::start() {
    if (!hud) {
        if (auto o = world().find_with_tag("ingamegui")) hud = o->get_component<ingamegui>();
    }
    front_ = world().find_with_tag("font");
    stops_.clear();
    for (auto& z : world().find_objects_of_type<stationEntryExit>())
        if (z->stay_point) stops_.push_back(z);
    if (timer_panel) timer_panel->set_active(false);
}

engine::Ref<stationEntryExit> stop_timer::zone_holding_front() const {
    if (!front_) return {};
    const engine::Vector3 nose = front_->transform().position();
    for (const auto& z : stops_) {
        if (!z) continue;
        const auto place = place_in_zone(z->game_object(), nose);
        // The place is empty for a zone that is switched off or has no box. Where zones overlap,
        // the first one gathered wins.
        if (place && place->inside) return z;
    }
    return {};
}

// Relies on update having checked `hud`. The zone must be copied to `finished_` before `zone_` is
// cleared, or the same stop would start again on the next frame.
void stop_timer::end_stop() {
    finished_ = zone_;
    zone_ = {};
    hud->is_stop = false;
    if (timer_panel) timer_panel->set_active(false);
}

void stop_timer::update() {
    if (!hud) return;
    const auto here = zone_holding_front();
    if (finished_ && here != finished_) finished_ = {};
    const bool boarded = state::GameController_flags::is_passenger_pick;

    if (zone_ && (here != zone_ || zone_->call_destroy || (boarded && !zone_->is_drop_point))) end_stop();
    if (!zone_ && here && here != finished_ && !boarded && !here->call_destroy) {
        zone_ = here;
        elapsed_ = 0;
        if (timer_panel) timer_panel->set_active(true);
        if (caption) caption->text = here->is_drop_point ? drop_caption : pickup_caption;
    }
    if (!zone_) return;

    // With 7 seconds in total, 6.2 elapsed leaves 0.8, shown as 1; past 7 the value stays at 0.
    elapsed_ += delta_time();
    const float total = zone_->is_drop_point ? drop_seconds : pickup_seconds;
    // Whole seconds left, rounded up, so the text reaches 00:00 as the stop ends.
    hud->station_stop_time = std::ceil(std::max(0.0f, total - elapsed_));
    hud->is_stop = true;
    hud->Timer();
}

void stop_timer::reflect(engine::TypeInfo<stop_timer>& t) {
    t.field("hud", &stop_timer::hud)
        .field("timer_panel", &stop_timer::timer_panel)
        .field("caption", &stop_timer::caption)
        .field("pickup_caption", &stop_timer::pickup_caption)
        .field("drop_caption", &stop_timer::drop_caption)
        .field("pickup_seconds", &stop_timer::pickup_seconds)
        .field("drop_seconds", &stop_timer::drop_seconds);
}

}  // namespace level
