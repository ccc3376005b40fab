// The shipped content: the switching demo scene switches through its buttons, and the traffic
// prefabs run their loops, die and return.

#include <string>

#include "actors/moving_car.h"
#include "actors/swich_player.h"
#include "actors/wallkingPerson.h"
#include "actors_fixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"

namespace {

using engine::Vector3;

class SwitchScene : public actors_test::ActorWorld {};

// The switch is driven only through button clicks, then checked on what the scene shows: which
// interface is active, which figure has scale one, and where the drone stands. Each stage starts
// from the state the one before it left, so the order of the presses matters.
TEST_F(SwitchScene, TheDemoSwitchesFromTheVehicleToTheDroneAndOnToTheShooter) {
    ASSERT_TRUE(world.scenes().load_now("Switching")) << (errors().empty() ? "" : errors().front());
    frames(30);
    auto vehicle = world.find_path("Ground Vehicle/Vehicle Body");
    auto drone = world.find_path("Drone");
    ASSERT_TRUE(vehicle && drone);
    // An uneven position and a yaw of 60 make the later check meaningful: the drone can only stand
    // here if the switch carried the vehicle's pose over to it.
    vehicle->transform().set_position({-3, 0.75f, 4});
    vehicle->transform().set_euler_angles({0, 60, 0});

    // The assertions inside return from the lambda alone, so a failed press is reported and the
    // test runs on. An empty string from click means the click went through; the step after it
    // lets one frame act on it.
    auto press = [&](const char* path) {
        auto button = world.find_path(path);
        ASSERT_TRUE(button) << path;
        ASSERT_EQ(world.ui().click(*button), "") << path;
        world.step(actors_test::frame);
    };
    press("Canvas/Vehicle Interface/To Drone");
    // One frame after the click the transition is running, so the drone must still be at scale
    // zero. It grows to one only once the transition has ended.
    EXPECT_EQ(drone->transform().local_scale, Vector3::zero());
    EXPECT_TRUE(world.find_path("Switch Animation/Drone Transition")->active_in_hierarchy());
    run_for(2.6f);  // the drone transition's 1.5 s and a second

    auto drone_body = world.find_path("Drone/Drone Body");
    EXPECT_EQ(drone->transform().local_scale, Vector3::one());
    EXPECT_LT(engine::distance(drone_body->transform().position(), {-3, 0.75f, 4}), 1e-4f);
    EXPECT_NEAR(drone_body->transform().euler_angles().y, 60, 1e-2f);
    EXPECT_TRUE(world.find_path("Canvas/Drone Interface")->active_self());
    EXPECT_FALSE(world.find_path("Canvas/Vehicle Interface")->active_self());
    EXPECT_TRUE(world.find_path("Drone/Drone Body/Drone Camera")->active_in_hierarchy());
    // The traffic car's player reference has to move along with the switch, or it would still
    // point at the vehicle.
    auto car = world.find_object_of_type<actors::moving_car>();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->player.get(), drone_body.get());

    press("Canvas/Drone Interface/To Shooter");
    run_for(2.6f);
    auto shooter_ui = world.find_path("Canvas/Shooter Interface");
    EXPECT_TRUE(shooter_ui->active_self());
    EXPECT_EQ(shooter_ui->transform().local_scale, Vector3::one());
    EXPECT_TRUE(world.find_path("Shooter")->active_self());
    EXPECT_EQ(drone->transform().local_scale, Vector3::zero());
    EXPECT_EQ(world.find_object_of_type<actors::swich_player>()->enemies.size(), 2u);

    // One click must produce both the press and the release message; the texts are compared
    // exactly as the game spells them.
    press("Canvas/Shooter Interface/Run");
    EXPECT_TRUE(engine::log().contains("pointer downo off"));
    EXPECT_TRUE(engine::log().contains("pointer up on"));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

class TrafficPrefab : public actors_test::ActorWorld {};

TEST_F(TrafficPrefab, CarsLoopRoundTheirBlockDieAndComeBack) {
    auto prefab = world.assets().prefab("TrafficCar");
    ASSERT_TRUE(prefab);
    auto root = world.instantiate(prefab, {100, 0, 50}, engine::Quaternion::euler(0, 90, 0));
    ASSERT_TRUE(root) << (errors().empty() ? "" : errors().front());
    auto car = root->get_component_in_children<actors::moving_car>();
    ASSERT_TRUE(car);
    // A step of zero seconds runs the start code without moving the car, so its position is still
    // exactly that of waypoint 0.
    world.step(0);  // start only
    EXPECT_LT(engine::distance(car->transform().position(), {100, 0.7f, 50}), 1e-3f) << "starts on waypoint 0";
    run_for(60);  // 30 m at walking pace
    EXPECT_NE(car->count, 1) << "reached waypoint 1";
    // The prefab was placed at x 100 with a yaw of 90, so the 30 m leg to waypoint 1 ends at x 130
    // with z unchanged.
    const Vector3 w1 = root->find_child("Waypoint 1")->transform().position();
    EXPECT_LT(engine::distance(w1, {130, 0.7f, 50}), 1e-3f) << "the route turns with its placement";

    world.guarded(car.get(), "Die", [&] { car->Die(); });
    EXPECT_TRUE(world.find_path("Coin(Clone)"));
    EXPECT_TRUE(world.find_path("Blood(Clone)"));
    ASSERT_EQ(world.audio().plays().size(), 1u);
    EXPECT_EQ(world.audio().plays()[0].clip, "explosion");
    run_for(3.1f);
    EXPECT_FALSE(car->game_object().active_self());
    // By now 18.1 s have passed since Die: the car was inactive at 3.1 s and must be active again
    // within the 15 s that follow.
    run_for(15);
    EXPECT_TRUE(car->game_object().active_self());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TrafficPrefab, PedestriansWalkTheirPavementAndTurnAtTheEnd) {
    auto root = world.instantiate(world.assets().prefab("Pedestrian"), {-20, 0, 10}, {});
    ASSERT_TRUE(root) << (errors().empty() ? "" : errors().front());
    auto person = root->get_component_in_children<actors::wallkingPerson>();
    ASSERT_TRUE(person);
    run_for(5);
    const Vector3 at = person->transform().position();
    // Steps trail by 0.1 s, so 5 s of running give 4.9 s of walking: 1.4 × 4.9 = 6.86 m from z 10.
    EXPECT_NEAR(at.z, 10 + 1.4f * 4.9f, 0.1f);
    run_for(10);  // 20 m at 1.4 m/s: at the far end, then back
    // After 15 s the walk covers 1.4 × 14.9 = 20.86 m, just past the 20 m end, so the count has
    // wrapped to 0 and the person faces back.
    EXPECT_EQ(person->count, 0);
    EXPECT_NEAR(person->transform().euler_angles().y, 180, 1e-2f);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
