// Scenery listed as numbers builds the same static models as one object record each, in the first
// frame its object is live.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/render.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenery.h"
#include "platform/engine/scenes.h"
#include "probe.h"

namespace {

using engine_test::CoreTest;
using engine_test::errors;
using nlohmann::json;

// The fixture loads a Town whose child list starts with one hand-written record. Models built from
// numbers therefore appear behind it, and a count of 1 means that nothing was built.
class Scenery : public CoreTest {
protected:
    engine::GameObject& load(const json& scenery_fields, bool active = true) {
        // Town stands away from the origin, so local and world coordinates differ. A placement
        // read as a world position would not match the record, which is placed relative to its
        // parent.
        const json scene = {
            {"objects",
             {{{"id", "town"},
               {"name", "Town"},
               {"active", active},
               {"position", {100, 0, 50}},
               {"components", {{{"type", "Scenery"}, {"fields", scenery_fields}}}}},
              // The same building as a record of its own, for comparison.
              {{"id", "one"},
               {"name", "Building"},
               {"parent", "town"},
               {"position", {4.5, 3.25, -7.125}},
               {"rotation", {0, 200.5, 0}},
               {"components",
                {{{"type", "Model"},
                  {"fields", {{"mesh", "building"}, {"size", {9.5, 6, 12.25}}, {"color", {0.85, 0.78, 0.65}}, {"is_static", true}}}}}}}}}};
        EXPECT_TRUE(world.scenes().load_data({"Town", "town.json", scene}));
        return *world.find_path("Town");
    }
    engine::World world;
};

// Seven numbers make a placement: position x, y, z, a turn about y, then size x, y, z. The 14
// numbers give two placements and the six colour numbers one red, green, blue triple for each. The
// first placement and colour repeat the values of the record in load(), which is what makes the
// two comparable.
const json two_buildings = {{"mesh", "building"},
                            {"item_name", "Building"},
                            {"placements", {4.5, 3.25, -7.125, 200.5, 9.5, 6, 12.25, -3, 1, 2, 0, 1, 2, 3}},
                            {"colors", {0.85, 0.78, 0.65, 0.2, 0.4, 0.6}}};

TEST_F(Scenery, BuildsOneStaticModelPerPlacementLikeARecordOfItsOwn) {
    engine::GameObject& town = load(two_buildings);
    ASSERT_EQ(town.children().size(), 1u) << "nothing is built while the scene loads";
    world.step(1.0f / 60);
    ASSERT_EQ(town.children().size(), 3u);
    EXPECT_TRUE(errors().empty());

    // Children keep their order: index 0 is the record, 1 and 2 are the placements in list order.
    const engine::GameObject& record = *town.children()[0];
    const engine::GameObject& built = *town.children()[1];
    EXPECT_EQ(built.name, "Building");
    EXPECT_EQ(built.transform().position(), record.transform().position());
    EXPECT_EQ(built.transform().rotation(), record.transform().rotation());
    const auto model = built.get_component<engine::Model>();
    const auto expected = record.get_component<engine::Model>();
    ASSERT_TRUE(model && expected);
    EXPECT_EQ(model->mesh, expected->mesh);
    EXPECT_EQ(model->size, expected->size);
    EXPECT_EQ(model->color, expected->color);
    EXPECT_TRUE(model->is_static);

    const engine::GameObject& second = *town.children()[2];
    // Town's position plus the local offset: 100 - 3 = 97, 0 + 1 = 1, 50 + 2 = 52.
    EXPECT_EQ(second.transform().position(), (engine::Vector3{97, 1, 52}));
    EXPECT_EQ(second.transform().rotation(), engine::Quaternion::identity());
    // A listed colour has no alpha, so it is filled in as 1.
    EXPECT_EQ(second.get_component<engine::Model>()->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));

    world.step(1.0f / 60);
    EXPECT_EQ(town.children().size(), 3u) << "built once";
}

TEST_F(Scenery, AGroupSwitchedOffBuildsWhenItIsSwitchedOn) {
    engine::GameObject& town = load(two_buildings, false);
    // The world's first frame passes while Town is off. Building is tied to Town's own first live
    // frame, so it has to wait for the switch below.
    world.step(1.0f / 60);
    EXPECT_EQ(town.children().size(), 1u);
    town.set_active(true);
    world.step(1.0f / 60);
    EXPECT_EQ(town.children().size(), 3u);
}

TEST_F(Scenery, ListsOfTheWrongLengthBuildNothingAndSaySoOnce) {
    struct Case {
        json fields;
        std::string message;
    };
    // Six numbers do not fill one placement of seven. In the second case the placement is
    // complete, but its colour has two numbers instead of three.
    for (const Case& c : {Case{{{"mesh", "tree"}, {"placements", {1, 2, 3, 4, 5, 6}}}, "placements hold 6 numbers, not 7 per placement"},
                          Case{{{"mesh", "tree"}, {"placements", {1, 2, 3, 4, 5, 6, 7}}, {"colors", {1, 1}}},
                               "colors hold 2 numbers for 1 placements (3 each, or none)"}}) {
        // Both cases run in one test, so the first error must be gone before the second case
        // expects exactly one.
        engine::log().clear();
        engine::GameObject& town = load(c.fields);
        world.step(1.0f / 60);
        // The second frame would repeat the message if the lists were checked again in each frame.
        world.step(1.0f / 60);
        EXPECT_EQ(town.children().size(), 1u);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(c.message), std::string::npos) << errors()[0];
        EXPECT_NE(errors()[0].find("Town"), std::string::npos) << "names the object: " << errors()[0];
    }
}

}  // namespace
