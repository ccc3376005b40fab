// Junctions, signals and crashes: fixed switches, the signal that disarms the hazards 8 s after the
// train arrives, the crash zones' reactions, both crash sequences with their timelines, and the
// derailment check of the rail sensors.
//
// The HUD and the sound player are reached by their registered names and methods; here they record
// what was asked of them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "level/CameraFollow.h"
#include "level/RailSensor.h"
#include "level/explodMe.h"
#include "level/explodOther.h"
#include "level/ingamegui.h"
#include "level/interactiveSoundManager.h"
#include "level/other_game_controler.h"
#include "level/register_hazards.h"
#include "level/register_hud.h"
#include "level/register_stations.h"
#include "level/register_types.h"
#include "level/track_swich.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"
#include "platform/rail/track_piece.h"
#include "platform/rail/train_controller.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Frames of 1/64 s add up exactly, so "8 s" is exactly 512 frames.
constexpr float dt = 1.0f / 64;

// The real HUD and sound player, recording what the hazards ask of them. Their own steps are left
// out: the HUD's need a whole screen, and these tests look only at the calls.
class HudRecorder : public level::ingamegui {
public:
    // Times and not just a count, so a test can see when each call came as well as how many there
    // were.
    std::vector<float> fails;  // game time of each gameFail
    void start() override {}
    void gameFail() override { fails.push_back(world().time().time()); }
    // Registers the method again under the derived type, so that a call by name on this object
    // reaches the override and is recorded.
    static void reflect(engine::TypeInfo<HudRecorder>& t) { t.method("gameFail", &HudRecorder::gameFail); }
};

// Counts explosions in place of playing them. Each crash sequence asks for one, so the count is
// also the number of sequences begun.
class SoundRecorder : public level::interactiveSoundManager {
public:
    int explosions = 0;
    void start() override {}
    void explosion_play() override { ++explosions; }
    static void reflect(engine::TypeInfo<SoundRecorder>& t) { t.method("explosion_play", &SoundRecorder::explosion_play); }
};

// Matches part of a line at one log level, so the rest of the wording may change.
int count_log(engine::LogLevel level, const std::string& text) {
    int n = 0;
    for (const auto& l : engine::log().lines())
        if (l.level == level && l.text.find(text) != std::string::npos) ++n;
    return n;
}

using support::errors;

// A level with a train (its camera anchors and two explodable wagons under it), the main camera,
// the HUD and the sound player.
class HazardTest : public testing::Test {
protected:
    void SetUp() override {
        level::register_types();
        level::register_hud();
        level::register_stations();
        level::register_hazards();
        // Added after the level's own types, because each recorder names one of them as its base.
        engine::types().add<HudRecorder, level::ingamegui>("HudRecorder");
        engine::types().add<SoundRecorder, level::interactiveSoundManager>("SoundRecorder");
        engine::log().set_terminal(false);
        engine::log().clear();
        state::other_game_controler_flags::is_end = false;

        train = world.create_object("Train");
        train->set_tag("Player");
        // The train's box is 10 long and spans z -55 to -45 here, well clear of the zones the
        // tests put at 0 and beyond.
        train->transform().set_position({0, 0, -50});
        train->add_component<engine::Rigidbody>();
        auto box = train->add_component<engine::BoxCollider>();
        box->size = {3, 3, 10};
        // The camera's anchors ride on the train and are destroyed with it, which is why the crash
        // tests also look at what becomes of the camera.
        for (const char* name : {"Inner", "Outer", "Top", "Station"}) world.create_object(name, train.get());
        // Two wagons, so that a test can check the whole list the crash collects and its order.
        for (int i = 1; i <= 2; ++i) {
            auto wagon = world.create_object("Wagon " + std::to_string(i), train.get());
            wagon->set_tag(std::string(level::explodable_tag));
            auto s = wagon->add_component<engine::Shape>();
            s->size = {3, 3.5f, 20};
            s->color = {0.2f, 0.3f, 0.7f, 1};
        }

        camera = world.create_object("Main Camera");
        camera->set_tag("MainCamera");
        cam = camera->add_component<level::CameraFollow>();
        cam->camera_pos = world.find_path("Train/Inner");
        cam->camera_pos1 = world.find_path("Train/Outer");
        cam->camera_pos2 = world.find_path("Train/Top");
        cam->camera_pos3 = world.find_path("Train/Station");
        cam->y1 = 8;
        // An offset that can be recognised later as the outer view's once a crash has switched the
        // camera.
        cam->z1 = -20;

        auto hud_object = world.create_object("HUD");
        hud_object->set_tag("ingamegui");
        hud = hud_object->add_component<HudRecorder>();
        hud->signal_object = world.create_object("Signal Hint");
        // Hidden at first, so that its showing can be put down to the signal zone.
        hud->signal_object->set_active(false);

        auto sound_object = world.create_object("Sound");
        sound_object->set_tag("interactiveSound");
        sound = sound_object->add_component<SoundRecorder>();
    }
    void TearDown() override { state::other_game_controler_flags::is_end = false; }

    /// A trigger zone far from the train, with component T.
    template <class T>
    Ref<T> zone(const std::string& name, Vector3 at) {
        auto o = world.create_object(name);
        o->transform().set_position(at);
        auto c = o->add_component<engine::BoxCollider>();
        c->is_trigger = true;
        c->size = {6, 6, 6};
        return o->add_component<T>();
    }
    /// Something that is not the train, with a body so that zones see it.
    Ref<GameObject> other_body(const std::string& tag) {
        auto o = world.create_object("Other");
        o->set_tag(tag);
        o->transform().set_position({0, 0, -50});
        o->add_component<engine::Rigidbody>();
        o->add_component<engine::BoxCollider>();
        return o;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // Rounds to whole frames: 7.9 s is 505.6 frames, stepped as 506.
    void frames_for(float seconds) { frame(static_cast<int>(std::lround(seconds / dt))); }
    /// Steps until `done` holds (for at most `limit` seconds more); the game time when it first holds.
    float time_when(const std::function<bool()>& done, float limit = 10) {
        // Returns -1 when the limit runs out, which no real time can equal, so a wait that failed
        // also fails the comparison made with it. When done already holds, no frame is stepped and
        // the current time comes back.
        const float until = world.time().time() + limit;
        while (!done() && world.time().time() < until) frame();
        return done() ? world.time().time() : -1;
    }
    [[nodiscard]] float now() const { return world.time().time(); }
    // Pieces of an explosion are recognised by their object name; each match adds 1 to the count.
    [[nodiscard]] int fragments() const {
        int n = 0;
        for (auto* o : world.scene_order()) n += o->name == "Fragment";
        return n;
    }

    engine::World world;
    Ref<GameObject> train, camera;
    Ref<level::CameraFollow> cam;
    Ref<HudRecorder> hud;
    Ref<SoundRecorder> sound;
};

// --- fixed switches ------------------------------------------------------------------------------

struct SwitchCase {
    bool first, second;
    bool first_active, second_active;  // after start, from both active
    bool error;
};

class JunctionSwitchTest : public HazardTest, public testing::WithParamInterface<SwitchCase> {};

// Routing is checked twice, at start and when the train enters. In between the guides are turned
// round, so that a second routing can be told from the first one still standing.
TEST_P(JunctionSwitchTest, StartRoutesByTheFlagsAndTheTrainRoutesAgain) {
    const auto& c = GetParam();
    auto guide1 = world.create_object("Guide 1");
    auto guide2 = world.create_object("Guide 2");
    auto sw = zone<level::track_swich>("Switch", {0, 0, 0});
    sw->first_track_guid_collier = guide1;
    sw->second_track_guid_collier = guide2;
    sw->is_first_track_swich = c.first;
    sw->is_second_track_swich = c.second;
    frame();
    EXPECT_EQ(guide1->active_self(), c.first_active);
    EXPECT_EQ(guide2->active_self(), c.second_active);
    EXPECT_EQ(count_log(engine::LogLevel::error, "kindly select one track bool"), c.error ? 1 : 0);

    // Something else entering does not route; the train does.
    guide1->set_active(!guide1->active_self());
    guide2->set_active(!guide2->active_self());
    // A body with another tag enters first and has to leave the turned guides alone.
    auto other = other_body("font");
    other->transform().set_position({0, 0, 0});
    frame(2);
    EXPECT_NE(guide1->active_self(), c.first_active);
    train->transform().set_position({0, 0, 0});
    frame(2);
    if (c.error) {
        EXPECT_NE(guide1->active_self(), c.first_active) << "left as it was";
        // One error from the start and one from the train's entry.
        EXPECT_EQ(count_log(engine::LogLevel::error, "kindly select one track bool"), 2);
    } else {
        EXPECT_EQ(guide1->active_self(), c.first_active);
        EXPECT_EQ(guide2->active_self(), c.second_active);
    }
}

INSTANTIATE_TEST_SUITE_P(Junction, JunctionSwitchTest,
                         testing::Values(SwitchCase{true, false, true, false, false}, SwitchCase{true, true, true, false, false},
                                         SwitchCase{false, true, false, true, false}, SwitchCase{false, false, true, true, true}));

// --- signal zones --------------------------------------------------------------------------------

class SignalTest : public HazardTest {};

// Follows a signal from the train's arrival to the hazard further on, which shows that the
// disarming reaches a zone the signal holds no reference to.
TEST_F(SignalTest, DisarmsTheHazards8sAfterTheTrainArrives) {
    auto signal = zone<level::other_game_controler>("Signal", {0, 0, 0});
    auto animator = world.create_object("Signal Light")->add_component<engine::Animator>();
    signal->siganal = animator;
    auto hazard = zone<level::explodOther>("Hazard", {0, 0, 100});
    hazard->is_track_missing = true;
    frame();
    EXPECT_FALSE(animator->enabled()) << "switched off at start";
    EXPECT_TRUE(signal->gui_script == hud);

    other_body("font")->transform().set_position({0, 0, 0});
    frame(2);
    EXPECT_FALSE(hud->signal_object->active_self()) << "only the train counts";

    train->transform().set_position({0, 0, 0});
    frame(2);  // frames of 1/64 s do not all hold a physics step
    // Taken up to two frames after the zone saw the train, which the tolerance of 2.5 frames below
    // allows for.
    const float arrived = now();
    EXPECT_TRUE(hud->signal_object->active_self());
    // 506 frames and the two before them make about 7.94 s, still short of the 8 s.
    frames_for(7.9f);
    EXPECT_FALSE(state::other_game_controler_flags::is_end);
    EXPECT_FALSE(animator->enabled());
    EXPECT_NEAR(time_when([] { return state::other_game_controler_flags::is_end; }) - arrived, 8.0f, 2.5f * dt);
    EXPECT_TRUE(animator->enabled());

    // A wrong branch after that runs on, and still says so in the debug log.
    train->transform().set_position({0, 0, 100});
    // A crash shows the fail screen 2.5 s after it begins, so 3 s without a call means that none
    // began.
    frames_for(3);
    EXPECT_TRUE(hud->fails.empty());
    EXPECT_EQ(sound->explosions, 0);
    EXPECT_TRUE(train);
    EXPECT_EQ(count_log(engine::LogLevel::debug, "here to destory"), 1);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Each arrival sets up a call of its own, and leaving the zone does not cancel it. The second
// arrival comes about 1 s after the first, so there is a stretch in which one call has run and the
// other is still due.
TEST_F(SignalTest, EachArrivalSchedulesItsOwnAnimation) {
    auto signal = zone<level::other_game_controler>("Signal", {0, 0, 0});
    signal->siganal = world.create_object("Signal Light")->add_component<engine::Animator>();
    frame();
    train->transform().set_position({0, 0, 0});
    frame(2);
    train->transform().set_position({0, 0, -50});
    frames_for(1);
    train->transform().set_position({0, 0, 0});
    frame(2);
    EXPECT_TRUE(signal->is_invoking("start_animation"));
    // About 8.5 s after the first arrival and 7.5 s after the second.
    frames_for(7.5f);
    EXPECT_TRUE(state::other_game_controler_flags::is_end);
    EXPECT_TRUE(signal->is_invoking("start_animation")) << "the second arrival's call is still due";
    // This takes the second arrival past its 8 s as well, and no call may be left.
    frames_for(1);
    EXPECT_FALSE(signal->is_invoking());
}

// --- crash zones ---------------------------------------------------------------------------------

struct ZoneCase {
    const char* name;
    bool track_missing, child_explod, single;
    const char* entering;  // "Player" for the train, or the tag of another body
    bool armed;
    int crashes;           // gameFail calls
    int logged;            // "here to destory" lines
    bool entrant_removed;  // 2 s after entering
};

class JunctionZoneTest : public HazardTest, public testing::WithParamInterface<ZoneCase> {};

// Checks a zone's answer at several moments: the log and the explosion at once, the removal of the
// entrant after 2 s, and the fail screen after the crash sequence.
TEST_P(JunctionZoneTest, HazardReaction) {
    const auto& c = GetParam();
    // is_end is the disarmed state, so it is the opposite of armed. It stops the crash, but
    // neither the log line for the train nor the removal of a single entrant.
    state::other_game_controler_flags::is_end = !c.armed;
    auto hazard = zone<level::explodOther>("Hazard", {0, 0, 0});
    hazard->is_track_missing = c.track_missing;
    hazard->is_child_explod = c.child_explod;
    hazard->is_single = c.single;
    frame();
    const bool is_train = std::string(c.entering) == "Player";
    auto entrant = is_train ? train : other_body(c.entering);
    entrant->transform().set_position({0, 0, 0});
    frame(2);
    EXPECT_EQ(count_log(engine::LogLevel::debug, "here to destory"), c.logged);
    EXPECT_EQ(sound->explosions, c.crashes);
    // Two frames and 122 more are about 1.94 s, just before a removal could fall due.
    frames_for(1.9f);
    EXPECT_TRUE(entrant) << "nothing is removed before 2 s";
    frames_for(1);
    // A crashed train is left out here because the crash sequence removes it, not the zone's rule
    // for single entrants that this line checks.
    if (!is_train || c.crashes == 0) {
        EXPECT_EQ(!entrant, c.entrant_removed);
    }
    frames_for(1);
    // By now about 3.9 s have passed, so each sequence begun has made its call. A train in a
    // child_explod zone begins two and must be failed twice.
    EXPECT_EQ(hud->fails.size(), static_cast<std::size_t>(c.crashes));
    if (c.crashes > 0) {
        // This holds even when another body set the crash off: the train goes and that body stays.
        EXPECT_FALSE(train) << "the train is removed by the crash";
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Junction, JunctionZoneTest,
                         testing::Values(ZoneCase{"TrainArmed", true, false, false, "Player", true, 1, 1, false},
                                         ZoneCase{"TrainDisarmedStillLogs", true, false, false, "Player", false, 0, 1, false},
                                         ZoneCase{"CrashRunnerOnlyIgnoresAll", false, true, true, "Player", true, 0, 0, false},
                                         ZoneCase{"OtherColliderIgnored", true, false, false, "font", true, 0, 0, false},
                                         ZoneCase{"ChildExplodAnyCollider", true, true, false, "Untagged", true, 1, 0, false},
                                         ZoneCase{"ChildExplodDisarmed", true, true, false, "Untagged", false, 0, 0, false},
                                         ZoneCase{"TrainOnChildZoneCrashesTwice", true, true, false, "Player", true, 2, 1, false},
                                         ZoneCase{"SingleRemovesEntrant", true, false, true, "back", true, 0, 0, true},
                                         ZoneCase{"SingleDisarmedStillRemoves", true, false, true, "back", false, 0, 0, true}),
                         [](const testing::TestParamInfo<ZoneCase>& i) { return std::string(i.param.name); });

// --- crash sequences -----------------------------------------------------------------------------

class CrashTest : public HazardTest {};

// Calls the sequence directly on a zone far down the line, so its timing is measured from a known
// frame and not from a collision.
TEST_F(CrashTest, ZoneSequenceRemovesTheTrainAt23sAndFailsAt25s) {
    auto runner = zone<level::explodOther>("Runner", {0, 0, 500});
    frame();
    const float t0 = now();
    runner->destroyplayer();

    EXPECT_TRUE(cam->transform().parent() == nullptr) << "kept out of the train, which takes its anchors along";
    EXPECT_TRUE(cam->cameraSettings.lookAtTarget) << "outer view";
    EXPECT_FLOAT_EQ(cam->cameraSettings.offset.z, -20);
    EXPECT_EQ(sound->explosions, 1);
    // The sequence fills the list itself with the tagged wagons under the train, in scene order.
    ASSERT_EQ(runner->test.size(), 2u);
    EXPECT_EQ(runner->test[0]->name, "Wagon 1");
    // The wagons stay in the world with their shapes switched off while fragments take their
    // place; they go when the train does.
    for (const auto& w : runner->test) EXPECT_FALSE(w->get_component<engine::Shape>()->enabled()) << "hidden";
    EXPECT_GT(fragments(), 0);

    // The two waits run one after the other. If the fail screen came first, the second wait would
    // return at once with the time of the removal, 2.3 s, and miss the 2.5 s expected.
    const float removed = time_when([&] { return !train; });
    const float failed = time_when([&] { return !hud->fails.empty(); });
    EXPECT_NEAR(removed - t0, 2.3f, 1.5f * dt);
    EXPECT_NEAR(failed - t0, 2.5f, 1.5f * dt);
    EXPECT_TRUE(camera) << "the main camera outlives the train";
    EXPECT_EQ(hud->fails.size(), 1u);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Here the sequence belongs to a component on the train and goes when the train goes. The fail
// call therefore has to come before the removal, at 2.2 s against 2.3 s, or it would be lost.
TEST_F(CrashTest, OnTheTrainShowsTheFailScreenAt22sBeforeTheRemovalAt23s) {
    auto me = train->add_component<level::explodMe>();
    frame();
    EXPECT_TRUE(me->player == train);
    const float t0 = now();
    me->destroyplayer();
    EXPECT_EQ(sound->explosions, 1);
    EXPECT_EQ(me->test.size(), 2u);

    const float failed = time_when([&] { return !hud->fails.empty(); });
    EXPECT_TRUE(train) << "the train is still there when the fail screen shows";
    const float removed = time_when([&] { return !train; });
    EXPECT_NEAR(failed - t0, 2.2f, 1.5f * dt);
    EXPECT_NEAR(removed - t0, 2.3f, 1.5f * dt);
    EXPECT_LT(failed, removed);
    EXPECT_TRUE(camera);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The two sequences run side by side and each reports its own failure, although there is one train
// to remove.
TEST_F(CrashTest, TwoCrashesFailTwice) {
    auto runner = zone<level::explodOther>("Runner", {0, 0, 500});
    auto me = train->add_component<level::explodMe>();
    frame();
    // The train's own crash first: a later one that removes the train would cancel its pending call.
    me->destroyplayer();
    // The train's own call comes at 2.2 s and the runner's at 0.5 + 2.5 = 3.0 s. Begun the other
    // way round, the runner would remove the train at 2.3 s, before the train's call at 2.7 s.
    frames_for(0.5f);
    runner->destroyplayer();
    frames_for(4);
    EXPECT_EQ(sound->explosions, 2);
    EXPECT_EQ(hud->fails.size(), 2u);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// With no train to be found, the list is not filled afresh: it keeps the debris although the
// wagons still carry the explodable tag. The fail screen follows all the same.
TEST_F(CrashTest, WithoutATrainExplodesTheObjectsLastAssigned) {
    auto runner = zone<level::explodOther>("Runner", {0, 0, 500});
    auto debris = world.create_object("Debris");
    debris->add_component<engine::Shape>();
    frame();
    // Taking the tag away hides the train from the search while the object stays, so the test can
    // also see that it is not removed.
    train->set_tag("Untagged");
    runner->test = {debris};
    runner->destroyplayer();
    ASSERT_EQ(runner->test.size(), 1u);
    EXPECT_TRUE(runner->test[0] == debris);
    EXPECT_FALSE(debris->get_component<engine::Shape>()->enabled());
    frames_for(3);
    EXPECT_TRUE(train) << "no train was found to remove";
    EXPECT_EQ(hud->fails.size(), 1u);
}

// Both kinds of crash have to work when the train and the camera's anchors are already gone.
TEST_F(CrashTest, AfterTheTrainIsGoneBothCrashesStillExplodeTheObjectsLastAssignedAndFail) {
    auto runner = zone<level::explodOther>("Runner", {0, 0, 500});
    // Put on an object of its own, because on the train it would be destroyed before the test
    // could use it.
    auto me = world.create_object("Crash On Train")->add_component<level::explodMe>();
    auto debris = world.create_object("Debris");
    debris->add_component<engine::Shape>();
    frame();
    // The train and the camera anchors riding on it are gone, as after an earlier crash.
    level::keep_camera_out_of(*train, cam);
    world.destroy(*train);
    frame();
    // A reference to a destroyed anchor tests false; this makes sure that the crashes below really
    // run without one.
    ASSERT_FALSE(cam->camera_pos1);
    for (const std::function<void()>& crash : {std::function<void()>([&] {
                                                   runner->test = {debris};
                                                   runner->destroyplayer();
                                               }),
                                               std::function<void()>([&] {
                                                   me->test = {debris};
                                                   me->destroyplayer();
                                               })}) {
        // The count is compared with the one before this crash, and the shape is shown again, so
        // that the second pass cannot succeed on what the first one left behind.
        const auto fails = hud->fails.size();
        debris->get_component<engine::Shape>()->set_enabled(true);
        crash();
        EXPECT_FALSE(debris->get_component<engine::Shape>()->enabled()) << "exploded";
        frames_for(3);
        EXPECT_EQ(hud->fails.size(), fails + 1);
    }
    EXPECT_EQ(sound->explosions, 2);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The delays run in game time: 5 s of frames at a time scale of 0 do not bring the call nearer. 1
// s before the pause and 1.6 s after it make 2.6 s, just past the 2.5 s due.
TEST_F(CrashTest, FailScreenWaitsWhilePaused) {
    auto runner = zone<level::explodOther>("Runner", {0, 0, 500});
    frame();
    runner->destroyplayer();
    frames_for(1);
    world.time().set_time_scale(0);
    frames_for(5);
    EXPECT_TRUE(hud->fails.empty());
    EXPECT_TRUE(train);
    world.time().set_time_scale(1);
    frames_for(1.6f);
    EXPECT_EQ(hud->fails.size(), 1u);
}

// --- rail sensors --------------------------------------------------------------------------------

class RailSensorTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        // A skip in the base SetUp does not end this one, so it has to be asked for here.
        if (IsSkipped()) return;
        train->get_component<engine::BoxCollider>()->set_enabled(false);  // the sensors' rays see only the ground
        // The crash a sensor sets off is this component's, with its delays.
        me = train->add_component<level::explodMe>();
        ground = world.create_object("Ground");
        // The box is 1 high and centred at -0.5, so its top is at y 0 and the sensors hang 0.3
        // above it, within their ray of 0.5.
        ground->transform().set_position({0, -0.5f, -50});
        ground->add_component<engine::BoxCollider>()->size = {20, 1, 40};
        right = sensor("Right Sensor", false, true);
        left = sensor("Left Sensor", true, false);
        frame();
    }
    // Left sensors sit at -0.7 and the others at 0.7, so a sensor with neither flag shares the
    // right one's place.
    Ref<level::RailSensor> sensor(const std::string& name, bool is_left, bool is_right) {
        auto o = world.create_object(name, train.get());
        o->transform().local_position = {is_left ? -0.7f : 0.7f, 0.3f, 0};
        auto s = o->add_component<level::RailSensor>();
        s->left = is_left;
        s->right = is_right;
        return s;
    }
    Ref<level::explodMe> me;
    Ref<GameObject> ground;
    Ref<level::RailSensor> right, left;
};

// onRails needs a hit on something tagged Rails, while grounded takes any hit.
TEST_F(RailSensorTest, FlagsFollowWhatTheHalfUnitRayHits) {
    EXPECT_EQ(right->ray_length, 0.5f);
    EXPECT_TRUE(right->player == train);
    struct Case {
        const char* ground;  // tag, or nullptr for no ground
        float y;             // ground top below the sensor
        bool on_rails, grounded;
    };
    for (const Case& c : {Case{"Rails", 0, true, true}, Case{"Untagged", 0, false, true}, Case{nullptr, 0, false, false},
                          Case{"Rails", -0.25f, false, false}}) {
        ground->set_active(c.ground != nullptr);
        if (c.ground) ground->set_tag(c.ground);
        // y moves the top of the ground. At -0.25 it lies 0.55 below the sensor, beyond the ray of
        // 0.5, so even rails there are not seen.
        ground->transform().set_position({0, -0.5f + c.y, -50});
        frame();
        EXPECT_EQ(right->onRails, c.on_rails) << (c.ground ? c.ground : "nothing") << " at " << c.y;
        EXPECT_EQ(right->grounded, c.grounded) << (c.ground ? c.ground : "nothing") << " at " << c.y;
    }
}

// The count has to be unbroken: a frame on rails and a frame over nothing each set it back to 0.
TEST_F(RailSensorTest, RightSensorCrashesAfter8sInARowOffTheRails) {
    ground->set_tag("Rails");
    frame(10);
    ground->set_tag("Untagged");
    // Two stretches of 505 frames add up to more than 15 s, so a count that ran on through the
    // frame between them would have crashed the train.
    frame(505);  // 7.89 s
    ground->set_tag("Rails");
    frame();
    EXPECT_EQ(right->temp, 0);
    ground->set_tag("Untagged");
    frame(505);
    EXPECT_EQ(sound->explosions, 0) << "7.9 s, a frame on rails, 7.9 s";

    ground->set_active(false);
    frame();
    EXPECT_EQ(right->temp, 0) << "a frame over nothing starts again too";
    ground->set_active(true);
    // 511 frames are one short of 512, which is exactly 8 s. The next frame sets off the crash and
    // clears the count.
    frame(511);
    EXPECT_EQ(sound->explosions, 0);
    EXPECT_FLOAT_EQ(right->temp, 511 * dt);
    frame();  // 8.0 s
    EXPECT_EQ(sound->explosions, 1);
    EXPECT_EQ(right->temp, 0);
    const float crashed = now();
    EXPECT_NEAR(time_when([&] { return !hud->fails.empty(); }) - crashed, 2.2f, 1.5f * dt) << "explodMe's timing";
}

// A count carried from frame to frame belongs to a sensor marked right; the left and the plain one
// are back at 0 after each frame.
TEST_F(RailSensorTest, LeftSensorAndPlainSensorNeverCarryTheCount) {
    auto plain = sensor("Middle Sensor", false, false);
    right->set_enabled(false);
    ground->set_tag("Untagged");
    // 600 frames are about 9.4 s, well over the limit, and with the right sensor switched off
    // there is no crash.
    frame(600);
    EXPECT_EQ(left->temp, 0);
    EXPECT_EQ(plain->temp, 0);
    EXPECT_FALSE(left->onRails);
    EXPECT_TRUE(left->grounded);
    EXPECT_EQ(sound->explosions, 0);

    // A single frame as long as the limit is the only way the left sensor reaches it.
    left->time = 0.01f;
    frame();
    EXPECT_EQ(sound->explosions, 1);
}

// The sensor has to be registered under the rail library's base type for the controller to accept
// it, with its fields found by these exact names.
TEST_F(RailSensorTest, RegisteredSoTheTrainControllerTakesIt) {
    const auto* type = engine::types().find("RailSensor");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->is_a("RailSensorBase"));
    for (const char* f : {"onRails", "grounded", "time", "temp", "player", "left", "right"}) EXPECT_NE(type->field(f), nullptr) << f;
}

// A real train running off the end of its track: the train controller reads the game's sensors,
// and 8 s on the ground crash it.
TEST_F(RailSensorTest, ATrainOffTheEndOfItsTrackCrashes8sLater) {
    // The small ground would end after 20 m to each side; the field below reaches 2000 m, so the
    // train stays over ground after it leaves the track.
    ground->set_active(false);
    train->transform().set_position({0, 0, 0});
    auto field = world.create_object("Field");
    // The field's top is at y -0.1, 0.4 below the sensors and within the ray. The top of the rails
    // is at 0, so along the track the ray meets them first.
    field->transform().set_position({0, -0.2f, 0});
    field->add_component<engine::BoxCollider>()->size = {4000, 0.2f, 4000};
    auto track = world.create_object("Track");
    auto piece = track->add_component<rail::TrackPiece>();
    for (float z : {0.0f, 100.0f}) {
        auto w = world.create_object("Waypoint", track.get());
        w->transform().set_position({0, 0, z});
        piece->waypoints.push_back(w);
    }
    auto rails = world.create_object("Rails", track.get());
    rails->set_tag("Rails");
    rails->transform().set_position({0, -0.05f, 50});
    rails->add_component<engine::BoxCollider>()->size = {2, 0.1f, 100};
    auto controller = train->add_component<rail::TrainController>();
    controller->track = piece;
    // 40 m before the end of a 100 m track, which keeps the run to the end short.
    controller->start_distance = 60;
    controller->left_sensor = left;
    controller->right_sensor = right;
    controller->max_speed = 40;
    controller->engine_on = true;
    controller->acceleration = 1;
    frame();
    ASSERT_TRUE(right->onRails);

    // The wait gives -1 if the train does not leave the rails within 30 s, so the check for a
    // positive time catches that.
    const float off = time_when([&] { return !right->onRails; }, 30);
    ASSERT_GT(off, 0) << "runs off the end";
    EXPECT_TRUE(right->grounded);
    const float crashed = time_when([&] { return sound->explosions > 0; }, 10);
    // The count starts when the rails end, so the crash comes 8 s after that and not after the run
    // began.
    EXPECT_NEAR(crashed - off, 8.0f, 2.5f * dt);
    EXPECT_GT(train->transform().position().z, 100);
}

}  // namespace
