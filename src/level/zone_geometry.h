#pragma once
// Where the train stands relative to the box zones laid along its track. The instruments, the stop
// timer and the level report only look: nothing here changes a zone or the train.

#include <optional>

#include "platform/engine/game_object.h"
#include "platform/math/vector.h"

namespace level {

/// A point in a zone's own frame: `along` runs with the zone's forward axis from its middle,
/// `across` to its right. `inside` is true within the zone's box (height ignored).
struct ZonePlace {
    float along = 0, across = 0;
    float half_length = 0;
    bool inside = false;
};

/// `point` in the frame of the first BoxCollider on `zone`; empty when it has none or is switched off.
[[nodiscard]] std::optional<ZonePlace> place_in_zone(const engine::GameObject& zone, engine::Vector3 point);

/// Metres from `nose` to the near edge of `zone` for a train heading along `forward`: 0 inside the
/// zone, empty when the zone lies behind or is switched off. Straight-line: the routes' curves are
/// gentle enough.
[[nodiscard]] std::optional<float> distance_ahead(const engine::GameObject& zone, engine::Vector3 nose, engine::Vector3 forward);

/// The zone's length along its forward axis (its BoxCollider), 0 without one or switched off.
[[nodiscard]] float zone_length(const engine::GameObject& zone);

}  // namespace level
