/*
 * Turns flat lists of numbers into child objects with one static model each, once, in the first
 * update. The lengths are checked before anything is made, and the finished children join the
 * world together under this object. The reflected fields must be filled before that update, as
 * later changes build nothing.
 */
#include "platform/engine/scenery.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace engine {

void Scenery::update() {
    if (built_) return;
    // Set before the checks, so a list that throws is refused once and not again in each frame.
    built_ = true;
    const std::size_t n = count();
    // count() rounds down, so leftover numbers show up here: 15 numbers give n = 2 and 14, which
    // throws.
    if (placements.size() != n * placement_stride)
        throw std::invalid_argument("placements hold " + std::to_string(placements.size()) + " numbers, not " +
                                    std::to_string(placement_stride) + " per placement");
    if (!colors.empty() && colors.size() != n * 3)
        throw std::invalid_argument("colors hold " + std::to_string(colors.size()) + " numbers for " + std::to_string(n) +
                                    " placements (3 each, or none)");
    // Made apart and adopted together: one hierarchy change for the whole list, not one per item.
    std::vector<std::shared_ptr<GameObject>> items;
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Item 2 reads placements 14 to 20 and colors 6 to 8.
        const float* p = &placements[i * placement_stride];
        auto item = world().make_staged(item_name);
        Transform& t = item->transform();
        t.local_position = Vector3{p[0], p[1], p[2]};
        t.local_rotation = Quaternion::euler(Vector3{0, p[3], 0});
        auto model = item->add_component<Model>();
        model->mesh = mesh;
        model->material = material;
        model->size = Vector3{p[4], p[5], p[6]};
        model->is_static = true;
        if (!colors.empty()) model->color = Color{colors[i * 3], colors[i * 3 + 1], colors[i * 3 + 2], 1};
        items.push_back(std::move(item));
    }
    world().adopt(items, &game_object());
}

void Scenery::reflect(TypeInfo<Scenery>& t) {
    t.field("mesh", &Scenery::mesh)
        .field("item_name", &Scenery::item_name)
        .field("material", &Scenery::material)
        .field("placements", &Scenery::placements)
        .field("colors", &Scenery::colors);
}

}  // namespace engine
