#pragma once
// A stretch of track: an ordered polyline of waypoint objects, followed by distance from the
// first waypoint. At its far end a train continues on the routed branch of `junction` when one
// is set, otherwise on `next`; with neither, the track ends there.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/math/vector.h"
#include "platform/rail/handles.h"

namespace rail {

class Junction;

/// A place on a track: world position and unit direction of travel.
struct TrackSample {
    engine::Vector3 point;
    engine::Vector3 direction;
};

class TrackPiece : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> waypoints;  // at least two
    engine::Ref<TrackPiece> next;
    engine::Ref<Junction> junction;

    /// Length in metres along the waypoints' world positions. Throws std::runtime_error with fewer
    /// than two waypoints and NullReferenceError for a destroyed one.
    [[nodiscard]] float length() const;
    /// The place `distance` metres from the first waypoint, clamped to the piece; throws as length().
    [[nodiscard]] TrackSample sample(float distance) const;
    /// The piece a train enters past the far end: the junction's routed branch, else `next`;
    /// empty when the track ends or the junction routes no branch. A set but destroyed `next`
    /// or `junction` throws NullReferenceError.
    [[nodiscard]] engine::Ref<TrackPiece> following() const;

    static void reflect(engine::TypeInfo<TrackPiece>& t);

private:
    void check_shape() const;
    [[nodiscard]] engine::Vector3 waypoint(std::size_t index) const;
};

}  // namespace rail
