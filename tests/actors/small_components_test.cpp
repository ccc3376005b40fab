// The small scene companions: per-frame rotation, self-deactivation, destruction with an effect,
// and the logging button stub.

#include <string>

#include "actors/car_destroy.h"
#include "actors/disable_auto_me.h"
#include "actors/rotating.h"
#include "actors/runFast.h"
#include "actors_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Pairs the choice of axis with a frame length. The frame lengths differ twentyfold, 0.01 s
// against 0.2 s, yet the same turn is expected from both.
struct TurnCase {
    const char* name;
    bool is_self;
    float dt;
};

class ActorsRotating : public actors_test::ActorWorld, public testing::WithParamInterface<TurnCase> {};

TEST_P(ActorsRotating, TurnsAQuarterTurnAFrameWhateverTheFrameTime) {
    const auto& c = GetParam();
    auto o = object("Spinner");
    // Rolled over, so its own up axis is not the world's.
    o->transform().set_euler_angles({0, 0, 90});
    // Taken before the first step, since turning changes them. The roll puts the object's own up
    // along the world's x axis while forward stays on z. A quarter turn then swings forward onto x
    // about the world's up but onto y about its own, so a mixed-up axis cannot pass.
    const Vector3 own_up = o->transform().up(), forward = o->transform().forward();
    auto r = o->add_component<actors::rotating>();
    r->yAngle = 90;
    r->is_self = c.is_self;

    world.step(c.dt);
    const Vector3 axis = c.is_self ? own_up : Vector3::up();
    const Vector3 expected = Quaternion::angle_axis(90, axis) * forward;
    EXPECT_LT(engine::distance(o->transform().forward(), expected), 1e-5f) << o->transform().forward().to_string();
    // Three more steps make 4 * 90 = 360 degrees, so forward must be back where it began.
    for (int i = 0; i < 3; ++i) world.step(c.dt);
    EXPECT_LT(engine::distance(o->transform().forward(), forward), 1e-5f) << "four frames, a full turn";
}

INSTANTIATE_TEST_SUITE_P(Actors, ActorsRotating,
                         testing::Values(TurnCase{"WorldAxesShortFrames", false, 0.01f}, TurnCase{"WorldAxesLongFrames", false, 0.2f},
                                         TurnCase{"OwnAxesShortFrames", true, 0.01f}, TurnCase{"OwnAxesLongFrames", true, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

class Actors : public actors_test::ActorWorld {};

// The component is added while its object is inactive, so the delay counts from activation and not
// from creation. The second round shows that the delay starts afresh each time. With a delay of
// 0.5 s the checks fall at about 0.46 s and 0.52 s.
TEST_F(Actors, DisableAutoMeHidesItsObjectAfterEachActivation) {
    auto o = object("Flash");
    o->set_active(false);
    o->add_component<actors::disable_auto_me>()->time = 0.5f;
    for (int round = 0; round < 2; ++round) {
        o->set_active(true);
        run_for(0.46f);
        EXPECT_TRUE(o->active_self()) << "round " << round;
        run_for(0.06f);
        EXPECT_FALSE(o->active_self()) << "round " << round;
    }
}

TEST_F(Actors, CarDestroySpawnsItsEffectAndGoesAFrameTenthLater) {
    auto templates = object("Templates");
    templates->set_active(false);
    auto car = object("Wreck", {4, 0, 9});
    car->transform().set_euler_angles({0, 45, 0});
    auto d = car->add_component<actors::car_destroy>();
    d->destoy_particles = object("Sparks", {}, templates.get());
    d->medikit_point = object("Medikit", {}, templates.get());
    world.step(actors_test::frame);
    EXPECT_EQ(d->temp, 0) << "drawn from [0, 1)";

    d->destoy_car();
    auto sparks = world.find_path("Sparks(Clone)");
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->transform().position(), Vector3(4, 0, 9));
    // The wreck is turned by 45 degrees, so an identity rotation shows that the effect takes the
    // position but not the facing.
    EXPECT_EQ(sparks->transform().rotation(), Quaternion::identity());
    EXPECT_FALSE(world.find_path("Medikit(Clone)")) << "the pick-up only comes with a 1";
    // Checks at about 0.08 s and 0.12 s, either side of the 0.1 s delay. The reference tests false
    // once its object is destroyed.
    run_for(0.08f);
    EXPECT_TRUE(car);
    run_for(0.04f);
    EXPECT_FALSE(car);
}

TEST_F(Actors, CarDestroyWithAOneLeavesThePickUp) {
    auto car = object("Wreck", {1, 2, 3});
    auto d = car->add_component<actors::car_destroy>();
    d->destoy_particles = object("Sparks", {50, 0, 0});
    d->medikit_point = object("Medikit", {60, 0, 0});
    world.step(actors_test::frame);
    // Has to follow the first step, because start draws temp and would overwrite the 1.
    d->temp = 1;
    d->destoy_car();
    auto kit = world.find_path("Medikit(Clone)");
    ASSERT_TRUE(kit);
    // The template stands at x = 60, so this position can only come from the wreck.
    EXPECT_EQ(kit->transform().position(), Vector3(1, 2, 3));
}

TEST_F(Actors, RunFastOnlyLogsItsTwoLines) {
    auto b = object("Run")->add_component<actors::runFast>();
    const struct {
        const char* method;
        const char* line;
    } cases[] = {{"Pointer_Down", "pointer downo off"}, {"Pointer_Up", "pointer up on"}, {"pressed", "pointer up on"}};
    // Clearing the log for each method ties the single expected line to that call. pressed logs
    // the same text as Pointer_Up.
    for (const auto& c : cases) {
        engine::log().clear();
        ASSERT_TRUE(b->call(c.method));
        ASSERT_EQ(engine::log().lines().size(), 1u) << c.method;
        EXPECT_EQ(engine::log().lines()[0].text, c.line) << c.method;
        EXPECT_EQ(engine::log().lines()[0].level, engine::LogLevel::debug);
    }
}

}  // namespace
