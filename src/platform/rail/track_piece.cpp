/*
 * Measures a polyline of waypoint objects, finds places on it and names the piece that comes
 * after. Positions are read from the waypoints' transforms on every call and nothing is cached, so
 * a moved waypoint counts at once.
 */
#include "platform/rail/track_piece.h"

#include <stdexcept>
#include <string>

#include "platform/rail/junction.h"

namespace rail {

void TrackPiece::check_shape() const {
    if (waypoints.size() < 2)
        throw std::runtime_error("track piece '" + game_object().name + "' needs at least 2 waypoints, has " +
                                 std::to_string(waypoints.size()));
}

engine::Vector3 TrackPiece::waypoint(std::size_t index) const {
    const auto& w = engine::at(waypoints, static_cast<long long>(index), "waypoints");
    return required(w, [&] { return "waypoint " + std::to_string(index) + " of track piece '" + game_object().name + "'"; })
        .transform()
        .position();
}

float TrackPiece::length() const {
    check_shape();
    float total = 0;
    engine::Vector3 previous = waypoint(0);
    for (std::size_t i = 1; i < waypoints.size(); ++i) {
        const engine::Vector3 p = waypoint(i);
        total += engine::distance(previous, p);
        previous = p;
    }
    return total;
}

TrackSample TrackPiece::sample(float distance) const {
    check_shape();
    engine::Vector3 a = waypoint(0);
    // Kept only when all segments walked so far have zero length, so the direction is still a unit
    // vector.
    engine::Vector3 direction = engine::Vector3::forward();
    float left = distance < 0 ? 0 : distance;
    for (std::size_t i = 1; i < waypoints.size(); ++i) {
        const engine::Vector3 b = waypoint(i);
        const float span = engine::distance(a, b);
        // Coincident waypoints have no direction of their own; they keep the previous one.
        if (span > 0) direction = (b - a) / span;
        // With waypoints at 0, 10 and 25 m, a distance of 18 leaves 8 after the first span and
        // gives t = 8/15 on the second. A distance of 40 arrives at the last span with 30 left,
        // which is cut to 15, so the sample is the end point.
        if (left <= span || i + 1 == waypoints.size()) {
            const float t = span > 0 ? (left < span ? left : span) / span : 0;
            return {engine::lerp(a, b, t), direction};
        }
        left -= span;
        a = b;
    }
    return {a, direction};  // not reached: the loop returns at the last segment
}

engine::Ref<TrackPiece> TrackPiece::following() const {
    // A set junction decides alone: when it routes no branch the result is empty and next is not
    // tried.
    if (is_set(junction))
        return required(junction, [&] { return "the junction of track piece '" + game_object().name + "'"; }).routed_branch();
    // An unset next is returned empty as the end of the track, while a destroyed one throws, so a
    // broken link is not mistaken for an end.
    if (is_set(next)) required(next, [&] { return "the next piece of track piece '" + game_object().name + "'"; });
    return next;
}

void TrackPiece::reflect(engine::TypeInfo<TrackPiece>& t) {
    t.field("waypoints", &TrackPiece::waypoints).field("next", &TrackPiece::next).field("junction", &TrackPiece::junction);
}

}  // namespace rail
