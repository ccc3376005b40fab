/*
 * Sorts the live cameras and shapes of a world into lists that are reused until the world's
 * activity changes. Static models that have a parent go into groups by parent and ground cell, and
 * other shapes stay single. The camera choice tests each camera again, since one may have gone or
 * been disabled since the gather.
 */
#include "platform/desktop/scene_index.h"

#include <map>
#include <tuple>

#include "platform/desktop/static_batches.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace desktop {

bool SceneIndex::update(engine::World& world) {
    if (!watch_.changed(world.activity_version())) return false;
    gather(world);
    return true;
}

void SceneIndex::gather(engine::World& world) {
    cameras_.clear();
    shapes_.clear();
    groups_.clear();
    std::map<std::tuple<engine::GameObject*, int, int>, std::vector<const engine::Model*>> statics;
    for (engine::GameObject* o : world.scene_order()) {
        if (!o->active_in_hierarchy()) continue;
        for (auto& camera : o->get_components<engine::Camera>())
            if (camera->is_active_and_enabled()) cameras_.push_back(camera);
        for (auto& shape : o->get_components<engine::Shape>()) {
            if (!shape->is_active_and_enabled()) continue;
            const auto* model = dynamic_cast<const engine::Model*>(shape.get());
            // A static model at the root has no parent to be keyed by, so it falls through to the
            // single shapes.
            if (model && model->is_static && o->parent()) {
                const auto [cx, cz] = StaticBatches::cell(shape->transform().position());
                statics[{o->parent(), cx, cz}].push_back(model);
                continue;
            }
            shapes_.push_back(shape);
        }
    }
    groups_.reserve(statics.size());
    // The key is const inside the map and is copied, while the member lists are moved because the
    // map dies here.
    for (auto& [key, members] : statics) groups_.push_back({std::get<0>(key), {std::get<1>(key), std::get<2>(key)}, std::move(members)});
}

engine::Camera* SceneIndex::deepest(const std::vector<engine::Ref<engine::Camera>>& cameras) {
    engine::Camera* best = nullptr;
    // Strictly greater keeps the first of equals: depths 0, 5, 5 give the second camera.
    for (const auto& ref : cameras)
        if (engine::Camera* camera = ref.get(); camera && camera->is_active_and_enabled() && (!best || camera->depth > best->depth))
            best = camera;
    return best;
}

}  // namespace desktop
