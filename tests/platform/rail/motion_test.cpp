// Speed from throttle, brake, engine state and automatic brakes on a long straight track.

#include <algorithm>

#include "rail_fixture.h"

namespace {

using namespace rail_test;

// A train on a 2000 m straight gets its throttle, brake and engine state set directly on the
// controller, without keys, and the tests check the speed and distance that follow. The expected
// figures come from about 1 m/s² of drive, about 1.5 m/s² of full braking and a small rolling
// resistance.
class Motion : public RailTest {
protected:
    Motion() : line(piece("Line", {{0, 0, 0}, {0, 0, 2000}})) {}
    Ref<rail::TrackPiece> line;
};

TEST_F(Motion, ThrottleAcceleratesToTheMaximumSpeedAndNoFurtherBothWays) {
    for (float throttle : {1.0f, -1.0f}) {
        SCOPED_TRACE(throttle);
        // Starting in the middle leaves 1000 m each way; the 45 s run covers about 600 m.
        auto t = train(line, 1000);
        auto& c = *t.controller;
        c.engine_on = true;
        c.max_speed = 60;
        c.acceleration = throttle;
        run(5);
        EXPECT_NEAR(c.speed, throttle * 4.75f, 0.2f) << "about 1 m/s² less rolling resistance";
        float fastest = 0;
        for (int i = 0; i < 40 * 60; ++i) {
            world.step(1.0f / 60);
            fastest = std::max(fastest, std::abs(c.speed_kmh()));
        }
        EXPECT_LE(fastest, 60.0f + 1e-3f);
        EXPECT_NEAR(std::abs(c.speed_kmh()), 60, 0.1f);
        EXPECT_NEAR(t.position().z, c.track_distance(), 1e-2f) << "the locomotive stands where the path says";
        EXPECT_GT(throttle * (t.position().z - 1000), 400) << "it moved the way the throttle points";
        // The first train has to go before the second pass puts another at the same place.
        world.destroy(*t.object);
        run(0.1f);
    }
}

TEST_F(Motion, FullBrakeFromSixtyStopsInAboutNinetyMetres) {
    auto t = train(line, 10);
    auto& c = *t.controller;
    c.engine_on = true;
    c.speed = 60 / 3.6f;
    c.brake = 1;
    // From 16.7 m/s at 1.5 m/s² the stop takes about 11 s and 93 m.
    run(15);
    EXPECT_EQ(c.speed, 0);
    const float stopped_at = t.position().z;
    EXPECT_GT(stopped_at - 10, 80);
    EXPECT_LT(stopped_at - 10, 100) << "a 40 m stop zone needs braking well before it";
    run(2);
    EXPECT_EQ(t.position().z, stopped_at) << "the brake holds it; it never rolls back";
}

TEST_F(Motion, WithTheEngineOffTheTrainCoastsAndSlowsSlowly) {
    auto t = train(line, 10);
    auto& c = *t.controller;
    c.engine_on = false;
    // Full throttle is set on purpose: with the engine off it must not add speed.
    c.acceleration = 1;
    c.speed = 60 / 3.6f;
    run(10);
    EXPECT_LT(c.speed, 60 / 3.6f - 0.3f) << "it slows";
    EXPECT_GT(c.speed, 60 / 3.6f - 1.0f) << "but slowly: the throttle does nothing";
}

TEST_F(Motion, AutomaticBrakesBrakeWhileTheThrottleIsIdle) {
    auto t = train(line, 10);
    auto& c = *t.controller;
    c.engine_on = true;
    c.automatic_brakes = true;
    c.speed = 10;
    run(0.1f);
    EXPECT_EQ(c.brake, 1);
    run(10);
    EXPECT_EQ(c.speed, 0);
    // The bound is 10 + 100 / 3 + 1, about 44.3 m: start, braking distance v² / 2a, and a metre to
    // spare.
    EXPECT_LT(t.position().z, 10 + 10 * 10 / (2 * 1.5f) + 1);

    c.acceleration = 1;
    run(2);
    EXPECT_EQ(c.brake, 0) << "released while driving";
    EXPECT_GT(c.speed, 1.5f);
}

}  // namespace
