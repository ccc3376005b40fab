/*
 * Samples the train every frame, settles one crash reason, and writes the outcome text once. start
 * collects the stop zones and junctions, and update adds running time and records stops until a
 * crash is seen. late_update waits for an outcome panel and fills it in. After that written_ ends
 * all further work, so the report keeps the figures of that moment.
 */
#include "level/level_report.h"

#include <cmath>

#include <fmt/format.h>

#include "level/driving_instruments.h"
#include "level/zone_geometry.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace level {

namespace {
/// "Station 1 Stop" → "Station 1".
std::string stop_name(const std::string& object_name) {
    const std::string suffix = " Stop";
    // The strict size test keeps a name that is nothing but the suffix whole, so a stop never ends
    // up with an empty name.
    if (object_name.size() > suffix.size() && object_name.ends_with(suffix))
        return object_name.substr(0, object_name.size() - suffix.size());
    return object_name;
}
}  // namespace

void level_report::start() {
    if (!hud) {
        if (auto o = world().find_with_tag("ingamegui")) hud = o->get_component<ingamegui>();
    }
    player_ = world().find_with_tag("Player");
    front_ = world().find_with_tag("font");
    train_ = player_ ? player_->get_component<rail::TrainController>() : engine::Ref<rail::TrainController>{};
    // Cleared so that running start again does not list a zone twice.
    stops_.clear();
    junctions_.clear();
    for (auto& z : world().find_objects_of_type<stationEntryExit>()) {
        // The two tests are independent: a zone with both settings is listed as a stop and as a
        // junction.
        if (z->stay_point) stops_.push_back({z, stop_name(z->game_object().name), false, std::nullopt, 0});
        if (z->is_change_track) junctions_.push_back(z);
    }
    coins_at_start_ = state::keys::coins.get(world().prefs());
}

void level_report::watch_stops() {
    if (!front_ || !train_) return;
    const engine::Vector3 nose = front_->transform().position();
    const engine::Vector3 forward = front_->transform().forward();
    for (auto& s : stops_) {
        // A zone that has its offset is finished, so the first rest counts and creeping forward
        // afterwards does not improve it.
        if (!s.zone || s.offset) continue;
        const auto place = place_in_zone(s.zone->game_object(), nose);
        if (!place || !place->inside) continue;
        s.reached = true;
        // Turns the zone's own axis into the direction of travel. In a zone facing against the
        // train, a nose at -3 along the axis is 3 m past the middle, so the value is negated.
        const float sign = engine::dot(s.zone->game_object().transform().forward(), forward) >= 0 ? 1.0f : -1.0f;
        s.last_along = place->along * sign;
        // The absolute speed is used, so slow reversing counts as rest too. Until then last_along
        // keeps following the nose and ends as its last position inside.
        if (std::abs(train_->speed) < rest_speed) s.offset = s.last_along;
    }
}

namespace {

/// A disabled shape on an explodable object in this tree (inactive objects included).
bool has_broken_shape(const engine::GameObject& o) {
    if (o.compare_tag("explodable"))
        for (const auto& c : o.components())
            if (!c->destroyed() && !c->enabled() && dynamic_cast<const engine::Shape*>(c.get())) return true;
    for (const engine::GameObject* child : o.children())
        if (has_broken_shape(*child)) return true;
    return false;
}

}  // namespace

bool level_report::crash_started() const {
    // The explosion disables the shapes it breaks apart; the train itself is removed later. Asked
    // every frame, so the tree is walked without gathering it.
    if (!player_) return true;
    // The search ends at the first broken shape, so only an intact train is walked in full.
    return has_broken_shape(*player_);
}

// Tests the causes from the most to the least specific: a zone that triggered the crash itself,
// then the junction last passed, then the rails. Without the front marker or the HUD the junction
// test is skipped.
level_report::Reason level_report::crash_reason() const {
    for (const auto& s : stops_)
        if (s.zone && s.zone->call_destroy) return Reason::overran;
    // The last junction passed: routed away from its safe side means the train is on the hazard's branch.
    if (front_ && hud) {
        const engine::Vector3 nose = front_->transform().position();
        const engine::Vector3 forward = front_->transform().forward();
        engine::Ref<stationEntryExit> last;
        float nearest = 0;
        for (const auto& j : junctions_) {
            // Junctions still ahead, or around the nose, are skipped. Of those behind, the closest
            // counts as the last passed: with one 40 m and one 300 m back, the first decides.
            if (!j || distance_ahead(j->game_object(), nose, forward)) continue;
            const float d = engine::distance(j->game_object().transform().position(), nose);
            if (!last || d < nearest) last = j, nearest = d;
        }
        // The first guide stands for the set, since the HUD switches all of them together.
        if (last && !hud->left_track.empty() && hud->left_track[0]) {
            const bool routed_left = hud->left_track[0]->active_self();
            if (routed_left != last->is_left_track) return Reason::wrong_track;
        }
    }
    // The only other crash: a rail sensor over ground that is not rails.
    return Reason::off_rails;
}

int level_report::coins_earned() const { return state::keys::coins.get(world().prefs()) - coins_at_start_; }

std::vector<level_report::StopResult> level_report::stop_results() const {
    std::vector<StopResult> out;
    // Every level's zones are in the scene; only the chosen level's are active.
    for (const auto& s : stops_)
        if (s.zone && s.zone->game_object().active_in_hierarchy()) out.push_back({s.name, s.reached, s.offset});
    return out;
}

std::string level_report::details() const {
    const int coins = coins_earned();
    std::string out = fmt::format("TIME {}\nCOINS EARNED {}", driving_instruments::clock_text(running_), coins);
    // Zones of levels not being played need no filter here, because a stop the nose never entered
    // is skipped.
    for (const auto& s : stops_) {
        if (!s.reached) continue;
        // The word gives the direction, so the number is printed without its sign: -2.34 reads
        // "2.3 m short of the middle", and 0.4 falls under the half metre that counts as the
        // middle.
        if (!s.offset)
            out += fmt::format("\n{}: did not come to rest ({:.1f} m {} the middle)", s.name, std::abs(s.last_along),
                               s.last_along > 0 ? "past" : "short of");
        else if (std::abs(*s.offset) < 0.5f)
            out += fmt::format("\n{}: stopped right at the middle", s.name);
        else
            out += fmt::format("\n{}: stopped {:.1f} m {} the middle", s.name, std::abs(*s.offset), *s.offset > 0 ? "past" : "short of");
    }
    return out;
}

void level_report::write_screens() {
    const bool won = hud->success_panel && hud->success_panel->active_self();
    const bool failed = hud->fail_panel && hud->fail_panel->active_self();
    if (!won && !failed) return;
    const std::string text = details();
    if (won) {
        if (win_details) win_details->text = text;
        // Set even when the text field is empty, so a panel without one is not tried again every
        // frame.
        written_ = true;
    }
    if (failed) {
        if (fail_details) fail_details->text = text;
        if (fail_reason) {
            // The fail panel can appear without a crash having been noticed; none then becomes
            // unknown, so the player still gets a sentence.
            const Reason r = reason_ == Reason::none ? Reason::unknown : reason_;
            fail_reason->text = r == Reason::overran       ? overran_text
                                : r == Reason::wrong_track ? wrong_track_text
                                : r == Reason::off_rails   ? off_rails_text
                                                           : unknown_text;
        }
        written_ = true;
    }
}

void level_report::update() {
    if (!hud || written_) return;
    if (hud->ingame_panel && hud->ingame_panel->active_in_hierarchy()) running_ += delta_time();
    // Once a reason is set neither stops nor causes are looked at again, so a wreck coming to rest
    // cannot be recorded as a stop.
    if (reason_ == Reason::none) {
        watch_stops();
        if (crash_started()) reason_ = crash_reason();
    }
}

void level_report::late_update() {
    // After the delayed calls of the frame, which show the outcome screens.
    if (hud && !written_) write_screens();
}

void level_report::reflect(engine::TypeInfo<level_report>& t) {
    // Only the settings and text targets are registered; the lists, the time and the reason are
    // rebuilt or gathered during play.
    t.field("hud", &level_report::hud)
        .field("fail_reason", &level_report::fail_reason)
        .field("fail_details", &level_report::fail_details)
        .field("win_details", &level_report::win_details)
        .field("overran_text", &level_report::overran_text)
        .field("wrong_track_text", &level_report::wrong_track_text)
        .field("off_rails_text", &level_report::off_rails_text)
        .field("unknown_text", &level_report::unknown_text)
        .field("rest_speed", &level_report::rest_speed);
}

}  // namespace level
