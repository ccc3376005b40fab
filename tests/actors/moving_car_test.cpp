// Traffic cars: walking or running by the player's distance, the waypoint loop, death and return.

#include <string>
#include <vector>

#include "actors/moving_car.h"
#include "actors_fixture.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"

namespace {

using actors_test::frame;
using engine::Vector3;

// Fixture for a single car assembled in code. The car's object and the parent of its spawn
// templates are kept as members, because the tests hide, turn and inspect the object apart from
// the component that make_car returns.
class TrafficCar : public actors_test::ActorWorld {
protected:
    // Builds the car at the origin, with waypoint i named "W" plus i and placed at loop[i]. No
    // frame runs here, so the component has not started and a test can still change its count,
    // waypoints, player or rewards before the first step.
    engine::Ref<actors::moving_car> make_car(const std::vector<Vector3>& loop) {
        car_object = object("Car");
        car_object->add_component<engine::NavAgent>();
        car_object->add_component<engine::Animator>();
        car_object->add_component<engine::AudioSource>();
        auto car = car_object->add_component<actors::moving_car>();
        for (std::size_t i = 0; i < loop.size(); ++i) car->drons_moves_point.push_back(object("W" + std::to_string(i), loop[i]));
        templates = object("Templates");
        // Children of an inactive parent are inactive in the hierarchy while their own flag stays
        // on. A copy spawned at the root is therefore active at once, which the death test checks
        // for the reward.
        templates->set_active(false);
        car->blood = object("Blood", {}, templates.get());
        car->reward_things = {object("Coin", {}, templates.get()), object("Gem", {}, templates.get())};
        return car;
    }
    [[nodiscard]] engine::Animator& anim() const { return *car_object->get_component<engine::Animator>(); }
    // Looks at root objects only and needs the exact name, so the templates themselves, which sit
    // under a parent and lack the suffix, are not counted. Each comparison adds 0 or 1.
    [[nodiscard]] int copies_named(const std::string& name) const {
        int n = 0;
        for (auto* o : world.roots()) n += o->name == name + "(Clone)";
        return n;
    }

    engine::Ref<engine::GameObject> car_object, templates;
};

// One row of the pace test. An expected distance of 400 marks the rows in which nothing is
// measured: in the first the player stands 0.1 away, yet the value must still be 400.
struct PaceCase {
    const char* name;
    bool started;
    bool has_player;
    float player_distance;
    bool runs;
    float expected_playerdistance;
};

class TrafficCarPace : public TrafficCar, public testing::WithParamInterface<PaceCase> {};

// The car starts at the origin and the player stands on the x axis, so player_distance is exactly
// the distance the car should measure in its first physics step.
TEST_P(TrafficCarPace, WalksOrRunsByTheMeasuredDistance) {
    const auto& c = GetParam();
    auto car = make_car({{0, 0, 0}, {0, 0, 100}});
    if (c.has_player) car->player = object("Player", {c.player_distance, 0, 0});
    state::GameController_flags::is_start_game = c.started;

    world.step(frame);  // start, then one physics step measured before the agent moves
    EXPECT_FLOAT_EQ(car->playerdistance, c.expected_playerdistance);
    EXPECT_EQ(anim().get_bool("Running"), c.runs);
    EXPECT_EQ(anim().get_bool("walking"), !c.runs);
    // The two speed bands do not overlap, so the drawn speed alone tells running (5 to 10) from
    // walking (0.5 to 1).
    const float low = c.runs ? 5.0f : 0.5f, high = c.runs ? 10.0f : 1.0f;
    EXPECT_GE(car->speed, low);
    EXPECT_LE(car->speed, high);
    // Compared exactly: the agent must get the very number that was drawn, not a second draw.
    EXPECT_EQ(car->naveagent->speed, car->speed);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The limit belongs to running: 0.5 runs and 0.51 walks.
INSTANTIATE_TEST_SUITE_P(TrafficCar, TrafficCarPace,
                         testing::Values(PaceCase{"BeforeTheStartFlagEvenBesideThePlayer", false, true, 0.1f, false, 400},
                                         PaceCase{"StartedWithoutAPlayer", true, false, 0, false, 400},
                                         PaceCase{"ExactlyAtRange", true, true, 0.5f, true, 0.5f},
                                         PaceCase{"JustBeyondRange", true, true, 0.51f, false, 0.51f},
                                         PaceCase{"CloseToThePlayer", true, true, 0.2f, true, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start draws from a slower band, 0.1 to 0.2, than either pace uses, so these bounds also show
// that no physics step has replaced the first speed yet.
TEST_F(TrafficCar, StartsAtWaypointZeroHeadingForOneAndDrawsANewSpeedEveryStep) {
    auto car = make_car({{5, 0, 5}, {5, 0, 100}});
    world.step(0);  // start only: no physics step in a frame without time
    EXPECT_EQ(car->transform().position(), Vector3(5, 0, 5));
    EXPECT_EQ(car->temp, car->drons_moves_point[1]);
    EXPECT_GE(car->speed, 0.1f);
    EXPECT_LE(car->speed, 0.2f);

    std::vector<float> speeds;
    for (int i = 0; i < 20; ++i) {
        world.step(frame);
        speeds.push_back(car->speed);
    }
    // Twenty samples give 19 neighbouring pairs. Asking for 18 changes leaves room for one pair of
    // equal random draws.
    int changes = 0;
    for (std::size_t i = 1; i < speeds.size(); ++i) changes += speeds[i] != speeds[i - 1];
    EXPECT_GE(changes, 18);
}

TEST_F(TrafficCar, AThreeWaypointLoopAdvancesWithinOneUnitAndWraps) {
    auto car = make_car({{0, 0, 0}, {6, 0, 0}, {6, 0, 6}});
    // A player riding on the car keeps it running, so the loop goes round quickly.
    car->player = object("Rider", {}, car_object.get());
    state::GameController_flags::is_start_game = true;
    world.step(0);  // start

    // Records the count after start and then each new value. The loop ends at six entries, or
    // after 1000 frames so that a stuck car fails the comparison below instead of hanging the
    // test.
    std::vector<int> counts{car->count};
    for (int i = 0; i < 1000 && counts.size() < 6; ++i) {
        // Read before the step, because the step that advances also replaces temp with the next
        // waypoint.
        const Vector3 before = car->temp->transform().position();
        world.step(frame);
        if (car->count != counts.back()) {
            counts.push_back(car->count);
            // The car advances within 1 unit of its waypoint, and the agent may still move in that
            // same frame: at the top speed of 10 that adds up to 10 * frame.
            EXPECT_LE(engine::distance(car->transform().position(), before), 1.0f + 10 * frame) << "advanced only near its waypoint";
            EXPECT_EQ(car->temp, car->drons_moves_point[static_cast<std::size_t>(car->count)]);
            EXPECT_EQ(car->naveagent->destination(), car->temp->transform().position());
        }
    }
    // Two full rounds of three waypoints: after 2 the count wraps to 0 and not to 3.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1, 2, 0}));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Waypoint 1 lies 0.5 from the start, inside the advance distance of 1, so the first step already
// moves on to entry 2. The count changes although the entry is empty, temp keeps waypoint 1, and
// the frame logs exactly one null reference error.
TEST_F(TrafficCar, AnEmptyWaypointKeepsTheLastTargetButTheAgentHeadsForItsEntry) {
    auto car = make_car({{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 30}});
    car->drons_moves_point[2] = {};  // a waypoint object missing from the scene
    world.step(frame);               // already within 1 of waypoint 1: advances to the empty entry
    EXPECT_EQ(car->count, 2);
    EXPECT_EQ(car->temp, car->drons_moves_point[1]);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("NullReferenceError"), std::string::npos) << errors()[0];
}

// Follows one death along the clock. With Die at 0 s, the object is still active at 2.9 s, hidden
// at 3.1 s, still hidden at about 17.8 s, and back around 18 s.
TEST_F(TrafficCar, DiesInPlaceHidesAfterThreeSecondsAndReturnsFifteenLater) {
    auto car = make_car({{0, 0, 0}, {0, 0, 100}});
    car->death_sound = {world.assets().clip("explosion")};
    ASSERT_TRUE(car->death_sound[0]);
    car_object->transform().set_euler_angles({0, 30, 0});
    run_for(1);
    const Vector3 died_at = car->transform().position();
    // Walking speed is at least 0.5, so one second covers roughly half a unit or more; 0.3 leaves
    // some slack.
    ASSERT_GT(died_at.z, 0.3f) << "it was moving";

    car->Die();
    EXPECT_TRUE(car->stop_moving);
    EXPECT_TRUE(anim().get_bool("Die"));
    EXPECT_FALSE(anim().get_bool("walking"));
    EXPECT_FALSE(anim().get_bool("Running"));
    // Either reward may be drawn, so the two counts are added: one copy in total, whichever it is.
    EXPECT_EQ(copies_named("Coin") + copies_named("Gem"), 1);
    EXPECT_EQ(copies_named("Blood"), 1);
    // The reward appears unrotated, while the blood takes over the car's rotation. Both appear
    // where the car died.
    for (auto* o : world.roots()) {
        if (o->name == "Coin(Clone)" || o->name == "Gem(Clone)") {
            EXPECT_EQ(o->transform().position(), died_at);
            EXPECT_EQ(o->transform().rotation(), engine::Quaternion::identity());
            EXPECT_TRUE(o->active_in_hierarchy());
        }
        if (o->name == "Blood(Clone)") {
            EXPECT_EQ(o->transform().position(), died_at);
            EXPECT_LT(engine::angle(o->transform().rotation(), car->transform().rotation()), 1e-3f);
        }
    }
    ASSERT_EQ(world.audio().plays().size(), 1u);
    EXPECT_EQ(world.audio().plays()[0].clip, "explosion");
    EXPECT_TRUE(world.audio().plays()[0].one_shot);

    run_for(2.9f);
    EXPECT_TRUE(car_object->active_self());
    EXPECT_EQ(car->transform().position(), died_at) << "frozen while dead";
    run_for(0.2f);
    EXPECT_FALSE(car_object->active_self());
    run_for(14.7f);
    EXPECT_FALSE(car_object->active_self());
    // Stops at the first frame in which the car is active again, so that the position below is
    // compared before the car has had time to drive on. The limit of 20 frames ends the wait if it
    // never returns.
    for (int i = 0; i < 20 && !car_object->active_self(); ++i) world.step(frame);
    EXPECT_TRUE(car_object->active_self());
    EXPECT_FALSE(car->stop_moving);
    EXPECT_EQ(car->transform().position(), died_at) << "resumes where it died";
    EXPECT_TRUE(anim().get_bool("Die")) << "left as it was set";
    // The Die flag is still set at this point, so walking again shows that the leftover flag does
    // not hold the car back.
    run_for(1);
    EXPECT_TRUE(anim().get_bool("walking"));
    EXPECT_GT(car->transform().position().z, died_at.z + 0.3f) << "moves on";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// make_car leaves death_sound empty. An empty list means silence and no error, unlike an empty
// reward_things, which the fault cases below expect to log one. The pending cardisable call shows
// that Die still scheduled its next stage.
TEST_F(TrafficCar, DyingWithoutDeathSoundsIsSilent) {
    auto car = make_car({{0, 0, 0}, {0, 0, 100}});
    world.step(frame);
    car->Die();
    EXPECT_TRUE(world.audio().plays().empty());
    EXPECT_TRUE(car->is_invoking("cardisable"));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// One broken setup. The waypoint number and count shape the loop, and array is the text that the
// logged index error must contain.
struct FaultCase {
    const char* name;
    int waypoints;
    int count;
    bool clear_rewards;
    const char* array;  // named in the logged error
};

class TrafficCarFault : public TrafficCar, public testing::WithParamInterface<FaultCase> {};

TEST_P(TrafficCarFault, ABadConfigurationLogsAnIndexErrorAndEndsTheStep) {
    const auto& c = GetParam();
    std::vector<Vector3> loop;
    loop.reserve(static_cast<std::size_t>(c.waypoints));
    for (int i = 0; i < c.waypoints; ++i) loop.push_back({0, 0, 50.0f * static_cast<float>(i)});
    auto car = make_car(loop);
    // Set before the first frame, so start already sees it. With three waypoints 7 lies past the
    // end and -2 before the beginning; with one waypoint even 1 is out of range.
    car->count = c.count;
    if (c.clear_rewards) car->reward_things.clear();
    frames(3);
    if (c.clear_rewards) {
        // The test calls Die itself, outside a world step, so guarded is what turns the error into
        // a log line that can be read below.
        world.guarded(car.get(), "Die", [&] { car->Die(); });
        world.step(frame);
    }
    // Three frames can log more than one error, so the whole log is searched for a single line
    // that holds both the error kind and the array name.
    bool named = false;
    for (const auto& e : errors()) named = named || (e.find("IndexError") != std::string::npos && e.find(c.array) != std::string::npos);
    EXPECT_TRUE(named) << (errors().empty() ? std::string("no error logged") : errors().front());
}

// The last row has a valid loop, two waypoints and count 1, so the empty reward list is the one
// thing left to fail.
INSTANTIATE_TEST_SUITE_P(TrafficCar, TrafficCarFault,
                         testing::Values(FaultCase{"OneWaypoint", 1, 1, false, "drons_moves_point"},
                                         FaultCase{"CountBeyondTheLoop", 3, 7, false, "drons_moves_point"},
                                         FaultCase{"NegativeCount", 3, -2, false, "drons_moves_point"},
                                         FaultCase{"NoRewardToSpawn", 2, 1, true, "reward_things"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
