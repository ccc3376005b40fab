#pragma once
// What the 3D pass draws, gathered from the world only when something comes or goes, is
// re-parented or is switched on or off (World::activity_version), not every frame: a level holds
// thousands of objects, and walking them all costs more of a frame than drawing what they
// batch into.

#include <utility>
#include <vector>

#include "platform/engine/activity_watch.h"
#include "platform/engine/ref.h"

namespace engine {
class Camera;
class GameObject;
class Model;
class Shape;
class World;
}  // namespace engine

namespace desktop {

/// The static models under one parent object on one stretch of ground, in scene order.
struct StaticGroup {
    engine::GameObject* parent = nullptr;
    std::pair<int, int> cell;
    std::vector<const engine::Model*> members;
};

class SceneIndex {
public:
    /// Gathers again when `world` is another world than last time or has changed since. True
    /// when it gathered.
    bool update(engine::World& world);
    /// The live cameras, in scene order.
    [[nodiscard]] const std::vector<engine::Ref<engine::Camera>>& cameras() const { return cameras_; }
    /// The live shapes that are not batched, in scene order.
    [[nodiscard]] const std::vector<engine::Ref<engine::Shape>>& shapes() const { return shapes_; }
    /// The live static models that have a parent, grouped by parent and stretch (see
    /// StaticBatches::cell). The members' pointers hold only until the next step.
    [[nodiscard]] const std::vector<StaticGroup>& static_groups() const { return groups_; }

    /// The enabled camera with the highest depth among `cameras` (the first of equals), or null.
    [[nodiscard]] static engine::Camera* deepest(const std::vector<engine::Ref<engine::Camera>>& cameras);

private:
    void gather(engine::World& world);
    engine::ActivityWatch watch_;
    std::vector<engine::Ref<engine::Camera>> cameras_;
    std::vector<engine::Ref<engine::Shape>> shapes_;
    std::vector<StaticGroup> groups_;
};

}  // namespace desktop
