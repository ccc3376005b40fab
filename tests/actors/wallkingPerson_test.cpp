// Pedestrians: the step that trails each frame by 0.1 s, the loop with each waypoint's facing, and
// a return to waypoint 0 on re-activation with the loop position kept.

#include <string>
#include <vector>

#include "actors/wallkingPerson.h"
#include "actors_fixture.h"
#include "platform/engine/scheduler.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class Pedestrian : public actors_test::ActorWorld {
protected:
    struct Point {
        Vector3 at;
        float yaw;
    };
    engine::Ref<actors::wallkingPerson> make_person(const std::vector<Point>& loop, float speed) {
        std::vector<engine::Ref<engine::GameObject>> points;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            auto w = object("W" + std::to_string(i), loop[i].at);
            w->transform().set_euler_angles({0, loop[i].yaw, 0});
            points.push_back(w);
        }
        person_object = world.create_object("Person");
        person_object->set_active(false);
        auto p = person_object->add_component<actors::wallkingPerson>();
        p->waypoint = points;
        p->speed = speed;
        person_object->set_active(true);
        return p;
    }
    [[nodiscard]] Vector3 where() const { return person_object->transform().position(); }
    [[nodiscard]] float yaw() const { return person_object->transform().euler_angles().y; }

    engine::Ref<engine::GameObject> person_object;
};

TEST_F(Pedestrian, EachFramesStepRunsAFifthOfAFrameTenthLater) {
    make_person({{{0, 0, 0}, 90}, {{10, 0, 0}, 270}}, 2);
    EXPECT_EQ(where(), Vector3(0, 0, 0));
    EXPECT_NEAR(yaw(), 90, 1e-3f) << "stands as waypoint 0 stands";

    frames(5);  // 0.1 s: the first frame's step is due in the sixth
    EXPECT_EQ(where(), Vector3(0, 0, 0));
    frames(1);  // reaches waypoint 0 at once and turns to walk to waypoint 1
    EXPECT_EQ(where(), Vector3(0, 0, 0));
    frames(1);
    EXPECT_NEAR(where().x, 2 * actors_test::frame, 1e-5f);
    frames(49);  // one step per frame since, each speed × frame time
    EXPECT_NEAR(where().x, 2 * actors_test::frame * 50, 1e-4f);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Pedestrian, WalksTheLoopTakingEachWaypointsFacingAndWraps) {
    // Fast enough that every leg takes one step.
    auto p = make_person({{{0, 0, 0}, 0}, {{3, 0, 0}, 90}, {{3, 0, 3}, 180}}, 1000);
    frames(5);
    struct Seen {
        Vector3 at;
        int count;
        float yaw;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        seen.push_back({where(), p->count, std::round(yaw())});
    }
    const std::vector<Seen> expected{{{0, 0, 0}, 1, 0}, {{3, 0, 0}, 2, 90}, {{3, 0, 3}, 0, 180}, {{0, 0, 0}, 1, 0}, {{3, 0, 0}, 2, 90}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].count, expected[i].count) << "step " << i;
        EXPECT_LT(engine::distance(seen[i].at, expected[i].at), 1e-5f) << "step " << i;
        EXPECT_EQ(seen[i].yaw, expected[i].yaw) << "step " << i;
    }
}

TEST_F(Pedestrian, ReactivatedMidLoopJumpsToWaypointZeroButKeepsItsPlaceInTheLoop) {
    auto p = make_person({{{0, 0, 0}, 0}, {{4, 0, 0}, 90}, {{4, 0, 4}, 180}}, 1);
    run_for(1.5f);  // on the way to waypoint 1
    ASSERT_EQ(p->count, 1);
    ASSERT_GT(where().x, 0.5f);

    person_object->set_active(false);
    frames(10);  // steps scheduled before are dropped with the object
    person_object->set_active(true);
    EXPECT_EQ(where(), Vector3(0, 0, 0));
    EXPECT_EQ(p->temp, p->waypoint[0]);
    frames(6);  // the first step finds it on waypoint 0 and advances from the kept count
    EXPECT_EQ(p->count, 2);
    EXPECT_EQ(p->temp, p->waypoint[2]);
    frames(30);
    EXPECT_GT(where().z, 0.1f) << "heads for waypoint 2, skipping 1";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Pedestrian, AStoppedClockNeitherPilesUpStepsNorReleasesThemAtOnce) {
    make_person({{{0, 0, 0}, 90}, {{100, 0, 0}, 270}}, 2);
    run_for(1);
    const float before = where().x;
    const auto pending = world.scheduler().routine_count();
    world.time().set_time_scale(0);  // a start panel or a pause
    frames(600);
    EXPECT_LE(world.scheduler().routine_count(), pending);
    EXPECT_EQ(where().x, before);
    world.time().set_time_scale(1);
    frames(3);
    EXPECT_NEAR(where().x, before + 3 * 2 * actors_test::frame, 1e-4f) << "one step a frame, as before the stop";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
