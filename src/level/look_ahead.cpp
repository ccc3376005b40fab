/*
 * Tells the driver what lies ahead: the next station, speed limit, junction and signal. start
 * gathers the candidates once; every frame update takes the front marker's position and direction
 * and hands both to four independent displays. Each picks its nearest item within horizon_metres,
 * fills a format string and hides or replaces its text when nothing is in range. The station is
 * also drawn to scale on a strip.
 */
#include "level/look_ahead.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "level/zone_geometry.h"
#include "platform/engine/animator.h"
#include "platform/engine/world.h"

namespace level {

namespace {

void replace_all(std::string& s, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // cannot loop. The placeholder itself must not be empty.
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
}

/// The nearest of `items` ahead of the nose within `horizon`, with its distance.
template <class T>
std::optional<std::pair<engine::Ref<T>, float>> nearest(const std::vector<engine::Ref<T>>& items, engine::Vector3 nose,
                                                        engine::Vector3 forward, float horizon) {
    std::optional<std::pair<engine::Ref<T>, float>> best;
    for (const auto& item : items) {
        if (!item) continue;
        // No distance means the item is not ahead; 0 means the nose is inside its zone. The strict
        // comparison keeps the earlier item when two are equally far.
        const auto d = distance_ahead(item->game_object(), nose, forward);
        if (d && *d <= horizon && (!best || *d < best->second)) best = std::pair{item, *d};
    }
    return best;
}

void show(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Rounds to the nearest metre with halves away from zero: 12.5 gives 13.
int metres(float m) { return static_cast<int>(std::lround(m)); }

}  // namespace

// The format is taken by value and edited in place. Placeholders it lacks are simply not filled,
// so the displays can share this one function.
std::string look_ahead::fill(std::string format, int m, int kmh, const std::string& side) {
    replace_all(format, "{m}", std::to_string(m));
    replace_all(format, "{kmh}", std::to_string(kmh));
    replace_all(format, "{side}", side);
    return format;
}

void look_ahead::start() {
    front_ = world().find_with_tag("font");
    // Cleared so that a second start does not list zones twice; the two lists below are assigned
    // whole.
    stops_.clear();
    junctions_.clear();
    for (auto& z : world().find_objects_of_type<stationEntryExit>()) {
        if (z->stay_point) stops_.push_back(z);
        if (z->is_change_track) junctions_.push_back(z);
    }
    boards_ = world().find_objects_of_type<speed_board>();
    signals_ = world().find_objects_of_type<other_game_controler>();
}

void look_ahead::place_on_strip(engine::GameObject& marker, float from_m, float to_m) const {
    auto r = marker.get_component<engine::RectTransform>();
    auto s = strip ? strip->get_component<engine::RectTransform>() : engine::Ref<engine::RectTransform>{};
    if (!r || !s || strip_metres <= 0) return;
    // Both ends become fractions of the strip, cut to its range. A zone the nose is already in has
    // a negative start and is drawn from the left edge.
    const float a = std::clamp(from_m / strip_metres, 0.0f, 1.0f), b = std::clamp(to_m / strip_metres, 0.0f, 1.0f);
    // A range wholly off the strip collapses to equal ends and is hidden. A single point also has
    // equal ends, so it is let through when it lies strictly inside.
    marker.set_active(b > a || (from_m == to_m && a > 0 && a < 1));
    // The strip runs from the nose at its left edge; the marker is a child centred on its parent.
    const float width = std::max(2.0f, (b - a) * s->size.x);
    // The centre is the left end plus half the width, measured from the parent's middle. On a 300
    // wide strip for 200 m, 50 to 100 m gives a width of 75 at x = -37.5. The minimum width of 2
    // keeps a point visible.
    r->size.x = width;
    r->position.x = (a - 0.5f) * s->size.x + width / 2;
}

void look_ahead::show_station(engine::Vector3 nose, engine::Vector3 forward) {
    const auto next = nearest(stops_, nose, forward, horizon_metres);
    if (!next) {
        show(station_text, no_station);
        if (strip_zone) strip_zone->set_active(false);
        if (strip_middle) strip_middle->set_active(false);
        return;
    }
    const engine::GameObject& zone = next->first->game_object();
    const float length = zone_length(zone);
    float start_m = next->second;
    if (start_m == 0) {
        // Inside: the distance to the middle is what a driver stopping there wants.
        const auto place = place_in_zone(zone, nose);
        // As the zone may face either way, this makes a negative value mean before the middle in
        // the direction of travel.
        const float sign = engine::dot(zone.transform().forward(), forward) >= 0 ? 1.0f : -1.0f;
        const float along = place ? place->along * sign : 0;
        show(station_text, fill(along <= 0 ? in_zone_format : past_middle_format, metres(std::abs(along))));
        // Recovers where the zone began, now behind the nose. In a 100 m zone, 20 m before the
        // middle gives -(-20 + 50) = -30, so the strip shows it ending at 70 and its middle at 20.
        start_m = -(along + length / 2);
    } else {
        show(station_text, fill(station_format, metres(start_m)));
    }
    if (strip_zone) place_on_strip(*strip_zone, start_m, start_m + length);
    // Equal ends mark a point, which place_on_strip treats as a special case.
    if (strip_middle) place_on_strip(*strip_middle, start_m + length / 2, start_m + length / 2);
}

void look_ahead::show_limit(engine::Vector3 nose, engine::Vector3 forward) {
    const auto next = nearest(boards_, nose, forward, horizon_metres);
    // The whole text object is switched, so an old limit does not stay on screen once no board is
    // in range.
    if (limit_text) limit_text->game_object().set_active(static_cast<bool>(next));
    if (next) show(limit_text, fill(limit_format, metres(next->second), next->first->limit_kmh));
}

void look_ahead::show_junction(engine::Vector3 nose, engine::Vector3 forward) {
    const auto next = nearest(junctions_, nose, forward, horizon_metres);
    if (junction_text) junction_text->game_object().set_active(static_cast<bool>(next));
    if (!next) return;
    const bool safe_left = next->first->is_left_track;
    // The left guides alone tell the routing; with them off or not assigned the route counts as
    // right.
    const bool routed_left = left_guides && left_guides->active_self();
    const std::string side = safe_left ? "LEFT" : "RIGHT";
    // The side named is the safe one, not the one set. With the left safe and the guides off, the
    // choose format is filled with LEFT; once they are on, the set format is used.
    show(junction_text, fill(routed_left == safe_left ? junction_set_format : junction_choose_format, metres(next->second), 0, side));
}

void look_ahead::show_signal(engine::Vector3 nose, engine::Vector3 forward) {
    const auto next = nearest(signals_, nose, forward, horizon_metres);
    if (signal_text) signal_text->game_object().set_active(static_cast<bool>(next));
    if (signal_lamp) signal_lamp->game_object().set_active(static_cast<bool>(next));
    if (!next) return;
    // A signal without its siganal component counts as caution, like one whose component is
    // disabled.
    const bool clear = next->first->siganal && next->first->siganal->enabled();
    show(signal_text, fill(clear ? signal_clear_format : signal_caution_format, metres(next->second)));
    if (signal_lamp) signal_lamp->color = clear ? clear_color : caution_color;
}

void look_ahead::update() {
    // Without the front marker there is no point to measure from, so all displays keep their last
    // content.
    if (!front_) return;
    const engine::Vector3 nose = front_->transform().position();
    const engine::Vector3 forward = front_->transform().forward();
    show_station(nose, forward);
    show_limit(nose, forward);
    show_junction(nose, forward);
    show_signal(nose, forward);
}

void look_ahead::reflect(engine::TypeInfo<look_ahead>& t) {
    // The formats are registered along with the targets, so wording and placeholders can be set
    // per scene; front_ and the item lists are left out because start fills them.
    t.field("station_text", &look_ahead::station_text)
        .field("strip", &look_ahead::strip)
        .field("strip_zone", &look_ahead::strip_zone)
        .field("strip_middle", &look_ahead::strip_middle)
        .field("limit_text", &look_ahead::limit_text)
        .field("junction_text", &look_ahead::junction_text)
        .field("signal_text", &look_ahead::signal_text)
        .field("signal_lamp", &look_ahead::signal_lamp)
        .field("left_guides", &look_ahead::left_guides)
        .field("strip_metres", &look_ahead::strip_metres)
        .field("horizon_metres", &look_ahead::horizon_metres)
        .field("station_format", &look_ahead::station_format)
        .field("in_zone_format", &look_ahead::in_zone_format)
        .field("past_middle_format", &look_ahead::past_middle_format)
        .field("no_station", &look_ahead::no_station)
        .field("limit_format", &look_ahead::limit_format)
        .field("junction_choose_format", &look_ahead::junction_choose_format)
        .field("junction_set_format", &look_ahead::junction_set_format)
        .field("signal_caution_format", &look_ahead::signal_caution_format)
        .field("signal_clear_format", &look_ahead::signal_clear_format)
        .field("caution_color", &look_ahead::caution_color)
        .field("clear_color", &look_ahead::clear_color);
}

}  // namespace level
