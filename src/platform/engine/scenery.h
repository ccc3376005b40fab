#pragma once
// Static scenery placed from compact data: a town's buildings or a route's trees are thousands of
// identical models, and as one object record each they would make most of a level's file and of
// its load. A Scenery component lists them as numbers and builds them in the first frame it is
// live, so the scenery of a level that the scene start switches off is never built at all.

#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace engine {

/// In its first update, gives its object one child per placement, named `item_name`, carrying a
/// static Model of `mesh` (and `material`) placed and sized as listed: the same objects a scene
/// file listing them one by one would build. A list of the wrong length logs an error once.
class Scenery : public Component {
public:
    /// Numbers per placement: position x, y, z (local to this object), yaw in degrees, size x, y, z.
    static constexpr std::size_t placement_stride = 7;
    std::string mesh;
    std::string item_name;
    MaterialRef material;
    std::vector<float> placements;
    /// Red, green, blue (0..1) per placement, or empty to keep the Model's own colour.
    std::vector<float> colors;
    /// Placements listed.
    [[nodiscard]] std::size_t count() const { return placements.size() / placement_stride; }
    /// True once the children are built (or the list was refused).
    [[nodiscard]] bool built() const { return built_; }
    void update() override;
    static void reflect(TypeInfo<Scenery>& t);

private:
    bool built_ = false;
};

}  // namespace engine
