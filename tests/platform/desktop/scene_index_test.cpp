// What the 3D pass gathers from the world, and when it gathers it again.

#include "platform/desktop/scene_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Checks which models and cameras a SceneIndex collects from a world, and when update() collects
// them again. Each test builds a Level, runs update() on its world and compares the index,
// flattened to strings by names(), with an expected list. update() returns true when it gathered
// and false when it found nothing changed.
struct Level {
    // Has to stay the first member: the initializers below create their objects in it, and members
    // are built in declaration order. For the same reason scenery comes before tree, which is
    // placed under it.
    engine::World world;
    Ref<GameObject> scenery = world.create_object("Scenery");
    Ref<engine::Model> tree = add_model("Tree", true, scenery.get());
    Ref<engine::Model> train = add_model("Train", false, nullptr);
    Ref<engine::Camera> camera = world.create_object("Camera")->add_component<engine::Camera>();

    Ref<engine::Model> add_model(const char* name, bool is_static, GameObject* parent) {
        auto model = world.create_object(name, parent)->add_component<engine::Model>();
        model->mesh = "tree";
        model->is_static = is_static;
        return model;
    }
};

// Shapes come first, then static groups, then cameras, whatever the order of creation. The
// expected lists are compared as whole vectors, so they must keep this order.
std::vector<std::string> names(const desktop::SceneIndex& index) {
    std::vector<std::string> out;
    for (const auto& shape : index.shapes()) out.push_back("shape " + shape->game_object().name);
    for (const auto& group : index.static_groups())
        for (const auto* model : group.members) out.push_back("static " + model->game_object().name + " under " + group.parent->name);
    for (const auto& camera : index.cameras()) out.push_back("camera " + camera->game_object().name);
    return out;
}

TEST(SceneIndex, StaticModelsUnderAParentAreGroupedAndTheRestListed) {
    Level level;
    desktop::SceneIndex index;
    ASSERT_TRUE(index.update(level.world));
    EXPECT_EQ(names(index), (std::vector<std::string>{"shape Train", "static Tree under Scenery", "camera Camera"}));
    EXPECT_FALSE(index.update(level.world)) << "nothing changed, nothing gathered";
}

TEST(SceneIndex, GathersAgainAfterEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(Level&)> change;
        std::vector<std::string> expected;
    };
    // A static model is grouped only while it has a parent. In the last case Tree loses its parent
    // and so moves from the static group to the plain shapes, ahead of Train.
    const std::vector<Case> cases = {
        {"object switched off", [](Level& l) { l.train->game_object().set_active(false); },
         {"static Tree under Scenery", "camera Camera"}},
        {"parent switched off", [](Level& l) { l.scenery->set_active(false); }, {"shape Train", "camera Camera"}},
        {"shape disabled", [](Level& l) { l.tree->set_enabled(false); }, {"shape Train", "camera Camera"}},
        {"camera disabled", [](Level& l) { l.camera->set_enabled(false); }, {"shape Train", "static Tree under Scenery"}},
        {"shape added", [](Level& l) { l.add_model("Car", false, nullptr); },
         {"shape Train", "shape Car", "static Tree under Scenery", "camera Camera"}},
        {"object destroyed",
         [](Level& l) {
             l.world.destroy(l.train->game_object());
             // This test steps no frame, so the pending destruction is carried out here by hand.
             l.world.flush_destroyed();
         },
         {"static Tree under Scenery", "camera Camera"}},
        {"static model moved out from under its parent", [](Level& l) { l.tree->transform().set_parent(nullptr); },
         {"shape Tree", "shape Train", "camera Camera"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case keeps the changes from adding up.
        Level level;
        desktop::SceneIndex index;
        // Takes the state before the change. Without it the update below would be the index's
        // first and would gather whether or not it noticed the change.
        index.update(level.world);
        c.change(level);
        EXPECT_TRUE(index.update(level.world));
        EXPECT_EQ(names(index), c.expected);
    }
}

TEST(SceneIndex, AnotherWorldIsGatheredEvenAtTheSameVersion) {
    desktop::SceneIndex index;
    auto first = std::make_unique<Level>();
    index.update(first->world);
    first.reset();
    // The new world may well take the old one's address and count to the same version.
    Level second;
    // The new name shows up in the result, so a list left over from the first world would read
    // "shape Train" and fail.
    second.train->game_object().name = "Other";
    index.update(second.world);
    EXPECT_EQ(names(index), (std::vector<std::string>{"shape Other", "static Tree under Scenery", "camera Camera"}));
}

}  // namespace
