// Following pieces and junctions by distance, leaving the rails, and wagons on the same path.

#include "rail_fixture.h"

namespace {

using namespace rail_test;

/// A train rolling at a steady 10 m/s while on rails (no rolling resistance), so any loss of
/// speed is ground friction.
class Track : public RailTest {
protected:
    // Speed is set directly, so no time goes on accelerating and the distance covered is simply 10
    // m for each second of run().
    Train rolling(const Ref<rail::TrackPiece>& start, float start_distance = 0) {
        auto t = train(start, start_distance);
        t.controller->engine_on = true;
        t.controller->rolling_resistance = 0;
        t.controller->speed = 10;
        return t;
    }
    // Compares the train's pose with the piece sampled at the distance the controller itself
    // reports, so the two must agree. It doesn't check how far the train has come; a test that
    // cares does so itself. The dot product of 0.999 allows about 2.6 degrees between the
    // headings.
    static void expect_on(const Train& t, const Ref<rail::TrackPiece>& p) {
        auto& c = *t.controller;
        // ASSERT leaves this helper but not the calling test; it keeps the lines below from
        // sampling a piece the train isn't on.
        ASSERT_TRUE(c.current_track() == p) << "on " << (c.current_track() ? c.current_track()->game_object().name : "the ground");
        const auto at = p->sample(c.track_distance());
        EXPECT_LT(engine::distance(t.position(), at.point), 1e-3f);
        EXPECT_GT(engine::dot(t.object->transform().forward(), at.direction), 0.999f) << "facing along the track";
    }
    // Both sensors must still find the ground, which tells a derailed train from one that has
    // nothing under it. Trains from rolling() start at 10, so a speed below 9 means that more than
    // 1 m/s has been lost.
    static void expect_off_rails_and_slowing(const Train& t) {
        EXPECT_FALSE(t.controller->on_track());
        EXPECT_FALSE(t.left->onRails);
        EXPECT_FALSE(t.right->onRails);
        EXPECT_TRUE(t.left->grounded && t.right->grounded);
        EXPECT_LT(t.controller->speed, 9) << "no traction: ground friction slows it";
    }
};

// After 4 s the train is 40 m along the 50 m A. Three seconds more make 70 m, which is 20 m into B
// and still on its first segment of about 22.4 m.
TEST_F(Track, RunsFromOnePieceOntoTheNext) {
    auto a = piece("A", {{0, 0, 0}, {0, 0, 50}});
    auto b = piece("B", {{0, 0, 50}, {10, 0, 70}, {30, 0, 80}});
    a->next = b;
    auto t = rolling(a);
    run(4);
    expect_on(t, a);
    run(3);
    expect_on(t, b);
    EXPECT_NEAR(t.controller->track_distance(), 20, 0.5f) << "distance carries over the joint";
    EXPECT_TRUE(t.left->onRails && t.right->onRails);
    EXPECT_EQ(t.controller->speed, 10);
}

// Which guides are active when the train reaches the junction, and where it should end up.
struct JunctionCase {
    const char* name;
    bool left_guide, right_guide;
    int expected;  // 0 left branch, 1 right branch, -1 off the rails
};

class JunctionRouting : public Track, public ::testing::WithParamInterface<JunctionCase> {};

// The junction lies 50 m along. The guides are set after 1 s, at about 10 m, and the check comes
// after 7 s, about 20 m into a branch some 56 m long.
TEST_P(JunctionRouting, TakesTheBranchWhoseGuideIsActive) {
    const auto& param = GetParam();
    auto a = piece("A", {{0, 0, 0}, {0, 0, 50}});
    auto left = piece("Left", {{0, 0, 50}, {-25, 0, 100}});
    auto right = piece("Right", {{0, 0, 50}, {25, 0, 100}});
    auto junction = world.create_object("Junction")->add_component<rail::Junction>();
    auto guide_left = world.create_object("GuideLeft"), guide_right = world.create_object("GuideRight");
    // The order matters: with both guides active the first branch in the list is taken, here the
    // left one.
    junction->branches = {{left, guide_left}, {right, guide_right}};
    a->junction = junction;
    auto t = rolling(a);
    run(1);
    // Routing is read when the train arrives, not when it set off.
    guide_left->set_active(param.left_guide);
    guide_right->set_active(param.right_guide);
    run(6);
    // With no active guide there is no route, so the train leaves the rails at z 50 and keeps the
    // heading of A, which runs along z at x 0.
    if (param.expected < 0) {
        expect_off_rails_and_slowing(t);
        EXPECT_NEAR(t.position().x, 0, 1e-3f) << "straight on past the junction";
        EXPECT_GT(t.position().z, 50);
    } else {
        expect_on(t, param.expected == 0 ? left : right);
        EXPECT_EQ(t.controller->speed, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Rail, JunctionRouting,
                         ::testing::Values(JunctionCase{"LeftGuide", true, false, 0}, JunctionCase{"RightGuide", false, true, 1},
                                           JunctionCase{"BothGuidesFirstWins", true, true, 0},
                                           JunctionCase{"NoGuideActive", false, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The piece is 20 + 14.1 = 34.1 m long, so at 10 m/s the train runs off its end after about 3.4 s
// and has been on the ground for some 0.6 s at the first check.
TEST_F(Track, PastTheEndOfTheTrackItRunsStraightOnTheGroundAndStops) {
    auto a = piece("A", {{0, 0, 0}, {0, 0, 20}, {10, 0, 30}});
    auto t = rolling(a);
    // Full throttle holds the top speed on the rails and does nothing without traction.
    t.controller->max_speed = 36;
    t.controller->acceleration = 1;
    run(4);
    expect_off_rails_and_slowing(t);
    // Direction of the last segment, from (0, 0, 20) to (10, 0, 30).
    const Vector3 heading = Vector3{10, 0, 10}.normalized();
    // The line begins at the end of the piece, so a train still short of that end would fail as
    // surely as one that had drifted sideways.
    EXPECT_LT(off_polyline(t.position(), {{10, 0, 30}, Vector3{10, 0, 30} + heading * 100}), 1e-3f) << "along the last heading";
    run(4);
    // The speed must be exactly zero, not just small, and the position below must then stay the
    // same for a further second.
    EXPECT_EQ(t.controller->speed, 0);
    const Vector3 stopped = t.position();
    run(1);
    EXPECT_EQ(t.position(), stopped);
}

// Starting 40 m along A, the train is 10 m into Left after 2 s, back at 40 m on A after reversing
// for 2 s, and 10 m into Right after the last 2 s. A route remembered from the first passage would
// lead it onto Left again.
TEST_F(Track, BackingUpReturnsOverTheJointAndLooksTheRouteUpAgain) {
    auto a = piece("A", {{0, 0, 0}, {0, 0, 50}});
    auto left = piece("Left", {{0, 0, 50}, {-25, 0, 100}});
    auto right = piece("Right", {{0, 0, 50}, {25, 0, 100}});
    auto junction = world.create_object("Junction")->add_component<rail::Junction>();
    auto guide_left = world.create_object("GuideLeft"), guide_right = world.create_object("GuideRight");
    guide_right->set_active(false);
    junction->branches = {{left, guide_left}, {right, guide_right}};
    a->junction = junction;
    auto t = rolling(a, 40);
    run(2);
    expect_on(t, left);
    // A negative speed backs the train up; expect_on still wants it to face forward along the
    // piece.
    t.controller->speed = -10;
    run(2);
    expect_on(t, a);
    // Left has to be switched off as well, since it comes first in the list and would win if both
    // guides were active.
    guide_left->set_active(false);
    guide_right->set_active(true);
    t.controller->speed = 10;
    run(2);
    expect_on(t, right);
}

// Wagons 15 m and 30 m behind the train must sit on the path itself, each turned to the direction
// of the track at its own place.
TEST_F(Track, WagonsKeepTheirDistanceAlongThePath) {
    auto a = piece("A", {{0, 0, 0}, {0, 0, 100}});
    auto b = piece("B", {{0, 0, 100}, {5, 0, 110}, {15, 0, 115}, {40, 0, 118}});
    a->next = b;
    auto t = rolling(a, 40);
    auto first = wagon(t, 15), second = wagon(t, 30);
    const float length_a = a->length();
    // Counts distance from the start of A across both pieces, then turns it back into a place on
    // one of them. With the train 16 m into B, the wagon 30 m behind is at 100 + 16 - 30 = 86, so
    // on A, and the one 15 m behind is at 101, so 1 m into B.
    auto expected_at = [&](float behind) {
        const float s = t.controller->track_distance() + (t.controller->current_track() == b ? length_a : 0) - behind;
        return s >= length_a ? b->sample(s - length_a) : a->sample(s);
    };
    // The times add up, putting the train at about 41, 106 and 116 m: all on A, then the train
    // alone on B, then the first wagon on B too.
    for (float seconds : {0.1f, 6.5f, 1.0f}) {
        run(seconds);
        for (auto& [w, behind] : {std::pair{first, 15.0f}, std::pair{second, 30.0f}}) {
            SCOPED_TRACE(w->game_object().name);
            const auto at = expected_at(behind);
            EXPECT_LT(engine::distance(w->transform().position(), at.point), 1e-3f);
            EXPECT_GT(engine::dot(w->transform().forward(), at.direction), 0.999f);
        }
    }
    EXPECT_TRUE(t.controller->current_track() == b) << "the train is in the curve, the last wagon still on A";
}

}  // namespace

namespace {

using namespace rail_test;

// One scene holds every level's track; a train without a start piece takes the nearest point of
// the active piece the level start put it on.
TEST_F(RailTest, TrainWithoutStartPieceAttachesToTheNearestActivePiece) {
    struct Case {
        const char* name;
        Vector3 at;
        bool second_active;
        const char* expected;  // nullptr: on the ground
        float along;           // metres from the piece's start
    };
    // Being 0.5 or 1 m to the side still attaches, while 50 m from both pieces doesn't. The
    // inactive case stands 0.5 m from Second, so it would attach if inactive pieces counted.
    const Case cases[] = {
        {"at the start of the first", {0.5f, 0, 0}, true, "First", 0},
        {"halfway along the first", {1, 0, 50}, true, "First", 50},
        {"on the second", {100.5f, 0, 30}, true, "Second", 30},
        {"near an inactive piece", {100.5f, 0, 0}, false, nullptr, 0},
        {"too far from any", {50, 0, 0}, true, nullptr, 0},
    };
    // The cases share one world, so the previous case's pieces and train are cleared out first;
    // otherwise an old piece could be the nearest one. Ground stays, because the fixture's
    // constructor makes it just once.
    for (const auto& c : cases) {
        engine::World& w = world;
        for (auto* root : w.roots())
            if (root->name != "Ground") w.destroy(*root);
        w.flush_destroyed();
        auto first = piece("First", {{0, 0, 0}, {0, 0, 100}});
        auto second = piece("Second", {{100, 0, 0}, {100, 0, 100}});
        second->game_object().set_active(c.second_active);
        auto t = train(nullptr);
        // The train has to be in place before the first frame, since the piece is chosen by its
        // position during run().
        t.object->transform().set_position(c.at);
        run(0.1f);
        const auto on = t.controller->current_track();
        if (c.expected) {
            // Ends the whole test, remaining cases included, because the next lines dereference
            // the piece.
            ASSERT_TRUE(on) << c.name;
            EXPECT_EQ(on->game_object().name, c.expected) << c.name;
            EXPECT_NEAR(t.controller->track_distance(), c.along, 0.05f) << c.name;
        } else {
            EXPECT_FALSE(on) << c.name;
        }
    }
}

}  // namespace
