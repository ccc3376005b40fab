// The package's types as scene files name them: fields, references, key bindings and junction
// branches read strictly.

#include <nlohmann/json.hpp>

#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/rail/doors_controller.h"
#include "platform/rail/player_input.h"
#include "rail_fixture.h"

namespace {

using namespace rail_test;
using nlohmann::json;

// Main runs from z 0 to 30 and Spur from 30 to 60, with a junction between them whose single
// branch leads onto Spur. One rails box, 60 long and centred at z 30, lies under both pieces; its
// top is at -0.05 + 0.05 = 0, the height of the waypoints. References go by "id", while the tests
// look objects up by "name". Each call parses a new value, so a test may edit its copy freely.
json yard() {
    return json::parse(R"({ "objects": [
      { "id": "w0", "name": "W0", "position": [0, 0, 0] },
      { "id": "w1", "name": "W1", "position": [0, 0, 30] },
      { "id": "w2", "name": "W2", "position": [0, 0, 60] },
      { "id": "rails", "name": "Rails", "tag": "Rails", "position": [0, -0.05, 30],
        "components": [ { "type": "BoxCollider", "fields": { "size": [2, 0.1, 60] } } ] },
      { "id": "guide", "name": "Guide" },
      { "id": "main", "name": "Main", "components": [ { "type": "TrackPiece", "fields": {
          "waypoints": [ { "ref": "w0" }, { "ref": "w1" } ], "junction": { "ref": "junction" } } } ] },
      { "id": "spur", "name": "Spur", "components": [ { "type": "TrackPiece", "fields": {
          "waypoints": [ { "ref": "w1" }, { "ref": "w2" } ] } } ] },
      { "id": "junction", "name": "Junction", "components": [ { "type": "Junction", "fields": {
          "branches": [ { "track": { "ref": "spur" }, "guide": { "ref": "guide" } } ] } } ] },
      { "id": "loco", "name": "Loco", "tag": "Player", "components": [
          { "type": "Rigidbody" },
          { "type": "TrainController", "fields": { "track": { "ref": "main" }, "start_distance": 25, "speed": 10,
              "engine_on": true, "max_speed": 50, "rolling_resistance": 0,
              "left_sensor": { "ref": "left" }, "right_sensor": { "ref": "right" },
              "doors_controller": { "ref": "loco" }, "horn": null } },
          { "type": "PlayerInput", "fields": { "key_bindings": { "forward": "up", "honk": "space" } } },
          { "type": "DoorsController" } ] },
      { "id": "left", "name": "Left", "parent": "loco", "position": [-0.7, 0.3, 0], "components": [ { "type": "RailSensorBase" } ] },
      { "id": "right", "name": "Right", "parent": "loco", "position": [0.7, 0.3, 0], "components": [ { "type": "RailSensorBase" } ] }
    ] })");
}

// The train starts 25 m along the 30 m Main at 10 m/s, so one second takes it to about 35 m, some
// 5 m onto Spur.
TEST_F(RailTest, ASceneFileBuildsATrainThatRunsOntoTheRoutedBranch) {
    // A failed load has to end the test here, because the lines below dereference what the scene
    // should have built.
    ASSERT_TRUE(world.scenes().load_data({"Yard", "yard.json", yard()}));
    auto loco = world.find_path("Loco");
    auto& c = *loco->get_component<rail::TrainController>();
    auto& input = *loco->get_component<rail::PlayerInput>();
    EXPECT_EQ(c.max_speed, 50);
    // The scene refers to the object "loco", yet the field ends up holding that object's
    // DoorsController: the reference is resolved to the component type of the field. That
    // component is also listed after the TrainController that refers to it.
    EXPECT_TRUE(c.doors_controller == loco->get_component<rail::DoorsController>());
    // No field in the scene sets this one; the controller comes by the PlayerInput on its own
    // object.
    EXPECT_TRUE(c.player_input() == loco->get_component<rail::PlayerInput>());
    EXPECT_EQ(input.key_bindings.forward, "up");
    EXPECT_EQ(input.key_bindings.honk, "space");
    EXPECT_EQ(input.key_bindings.reverse, rail::KeyBindings{}.reverse) << "omitted bindings keep their defaults";
    run(1);
    EXPECT_TRUE(c.current_track() == world.find_path("Spur")->get_component<rail::TrackPiece>());
    // The path goes through the parent given in the scene. At x -0.7 the sensor is above the rails
    // box, which reaches 1 m to either side.
    EXPECT_TRUE(world.find_path("Loco/Left")->get_component<rail::RailSensorBase>()->onRails);
}

// Spur and Guide are outside the copied Junction, so the copy's branch must still point at the
// originals in the world.
TEST_F(RailTest, ACopiedTrainKeepsItsBindingsAndBranches) {
    ASSERT_TRUE(world.scenes().load_data({"Yard", "yard.json", yard()}));
    auto copy = world.instantiate(*world.find_path("Junction"));
    // at() throws on an empty list, so a copy that lost its branches fails the test instead of
    // reading out of bounds.
    auto& branch = copy->get_component<rail::Junction>()->branches.at(0);
    EXPECT_TRUE(branch.track == world.find_path("Spur")->get_component<rail::TrackPiece>());
    EXPECT_TRUE(branch.guide == world.find_path("Guide"));
    auto loco = world.instantiate(*world.find_path("Loco"));
    EXPECT_EQ(loco->get_component<rail::PlayerInput>()->key_bindings.forward, "up");
}

// One way to spoil the yard scene, with the text that the resulting error must contain.
struct DataFault {
    const char* name;
    const char* object;
    const char* type;  // the component of that object whose fields are replaced
    json fields;
    const char* named;  // appears in the load error
};

// RailTest supplies the world and the log check, the second base the parameter; together they let
// TEST_P bodies use both.
class SceneDataFault : public RailTest, public ::testing::WithParamInterface<DataFault> {};

TEST_P(SceneDataFault, FailsTheLoadNamingTheField) {
    // The load is meant to log errors, which TearDown would otherwise count as a failure.
    expect_clean_log = false;
    json scene = yard();
    // Objects are matched by "name", not "id", and the component's whole "fields" value is
    // replaced, so nothing of the original fields remains. A case whose object or type matches
    // nothing leaves the scene intact; it then loads, and the expectation below fails.
    for (auto& o : scene["objects"])
        if (o["name"] == GetParam().object)
            for (auto& c : o["components"])
                if (c["type"] == GetParam().type) c["fields"] = GetParam().fields;
    EXPECT_FALSE(world.scenes().load_data({"Yard", "yard.json", scene}));
    // back() on an empty list is undefined, so the test must stop here if nothing was logged.
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find(GetParam().named), std::string::npos) << errors().back();
}

// The cases cover key bindings, junction branches and waypoint lists, in that order. Elements are
// counted from 0, so a bad second waypoint is reported as element 1. The last argument names each
// test after its case, so case names must be unique and fit for a test name.
INSTANTIATE_TEST_SUITE_P(
    Rail, SceneDataFault,
    ::testing::Values(
        DataFault{"UnknownBinding", "Loco", "PlayerInput", json::parse(R"({ "key_bindings": { "jump": "j" } })"),
                  "unknown key binding \"jump\""},
        DataFault{"BindingNotText", "Loco", "PlayerInput", json::parse(R"({ "key_bindings": { "forward": 5 } })"),
                  "\"forward\": expected a text"},
        DataFault{"BranchWithoutGuide", "Junction", "Junction", json::parse(R"({ "branches": [ { "track": { "ref": "spur" } } ] })"),
                  "needs \"track\" and \"guide\""},
        DataFault{"BranchUnknownKey", "Junction", "Junction",
                  json::parse(R"({ "branches": [ { "track": { "ref": "spur" }, "guide": { "ref": "guide" }, "side": 1 } ] })"),
                  "unknown key \"side\""},
        DataFault{"BranchDanglingTrack", "Junction", "Junction",
                  json::parse(R"({ "branches": [ { "track": { "ref": "nowhere" }, "guide": { "ref": "guide" } } ] })"), "\"track\""},
        // Lists of references are read straight from the file's data: the fault still names the element.
        DataFault{"DanglingWaypoint", "Spur", "TrackPiece", json::parse(R"({ "waypoints": [ { "ref": "w1" }, { "ref": "nowhere" } ] })"),
                  "field 'waypoints': element 1: dangling reference: no object with id 'nowhere'"},
        DataFault{"WaypointNotAReference", "Spur", "TrackPiece", json::parse(R"({ "waypoints": [ { "ref": "w1" }, "w2" ] })"),
                  "field 'waypoints': element 1: expected a reference"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
