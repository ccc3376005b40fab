// Bad scene configuration: every fault ends the step with a logged error, the train stays put,
// and nothing crashes.

#include <functional>

#include "platform/rail/player_input.h"
#include "rail_fixture.h"

namespace {

using namespace rail_test;

// Each test starts with a train already rolling towards a junction, breaks one part of the scene
// and checks the logged error. The parameterised test takes the damage and the expected text from
// a FaultCase, so a new fault needs only a new entry in the list. The members are public because
// the spoil functions are lambdas outside the class.
class Faults : public RailTest {
public:
    Faults() {
        // The tests here provoke errors, so a log with errors in it must not fail them.
        expect_clean_log = false;
        a = piece("A", {{0, 0, 0}, {0, 0, 50}});
        branch = piece("Branch", {{0, 0, 50}, {0, 0, 100}});
        junction = world.create_object("Junction")->add_component<rail::Junction>();
        guide = world.create_object("Guide");
        junction->branches = {{branch, guide}};
        a->junction = junction;
        t = train(a, 35);
        t.controller->engine_on = true;
        // From 35 m at 10 m/s the train is near 40 m after the first half second and would be near
        // 55 m after 1.5 s more, past the junction.
        t.controller->speed = 10;
        wagon(t, 15);
    }
    Ref<rail::TrackPiece> a, branch;
    Ref<rail::Junction> junction;
    Ref<engine::GameObject> guide;
    Train t;
};

struct FaultCase {
    const char* name;
    // Runs on the live fixture, after the train has moved for a while without errors.
    std::function<void(Faults&)> spoil;
    const char* logged;
};

class ConfigurationFault : public Faults, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ConfigurationFault, EndsTheStepWithALoggedErrorAndTheTrainStays) {
    run(0.5f);
    ASSERT_TRUE(errors().empty());
    GetParam().spoil(*this);
    run(1.5f);  // far enough to reach the junction at 50 m
    auto wagon_at = [&] {
        auto* w = t.controller->wagons[0].get();
        // A destroyed wagon reads as null and gives the zero vector both times, so in that case
        // the locomotive's position carries the check.
        return w ? w->transform().position() : Vector3{};
    };
    // Taken once the fault has struck; another second of stepping must change neither position.
    const Vector3 loco = t.position(), last = wagon_at();
    run(1);
    EXPECT_EQ(t.position(), loco) << "the train stopped at the fault";
    EXPECT_EQ(wagon_at(), last);
    const auto logged = errors();
    ASSERT_FALSE(logged.empty());
    // The last error has to name the component, the train object and the cause.
    EXPECT_NE(logged.back().find("TrainController"), std::string::npos) << logged.back();
    EXPECT_NE(logged.back().find("Loco"), std::string::npos) << logged.back();
    EXPECT_NE(logged.back().find(GetParam().logged), std::string::npos) << logged.back();
}

INSTANTIATE_TEST_SUITE_P(
    Rail, ConfigurationFault,
    ::testing::Values(
        FaultCase{"DestroyedWaypoint", [](Faults& f) { f.world.destroy(*f.a->waypoints[1]); }, "waypoint 1 of track piece 'A' is missing"},
        FaultCase{"DestroyedWagon", [](Faults& f) { f.world.destroy(f.t.controller->wagons[0]->game_object()); },
                  "wagon 0 of train 'Loco' is missing"},
        FaultCase{"MissingSensor", [](Faults& f) { f.t.controller->left_sensor.reset(); }, "the left sensor of train 'Loco' is missing"},
        FaultCase{"DestroyedGuide", [](Faults& f) { f.world.destroy(*f.guide); },
                  "the guide of branch 0 of junction 'Junction' is missing"},
        FaultCase{"DestroyedJunction", [](Faults& f) { f.world.destroy(f.junction->game_object()); },
                  "the junction of track piece 'A' is missing"},
        FaultCase{"OneWaypointPiece", [](Faults& f) { f.branch->waypoints.resize(1); }, "'Branch' needs at least 2 waypoints"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Faults, PlayerInputWithoutATrainLogsAndDoesNothing) {
    // This object has no train controller, unlike the fixture's own train.
    world.create_object("Stray")->add_component<rail::PlayerInput>();
    run(0.1f);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("player input on 'Stray' has no train controller"), std::string::npos) << errors().back();
}

}  // namespace
