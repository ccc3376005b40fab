// Station stops: the stop timeline of doors and boarding, departures that crash, the drop station's
// win, the arrival blink with its beeps, announcements, the train's doors, platform passengers,
// junction and speed hints, and colliders that are neither marker.
//
// The HUD and the crash runner are recording stand-ins derived from the real types.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "level/explodOther.h"
#include "level/ingamegui.h"
#include "level/interactiveSoundManager.h"
#include "level/lightonoff.h"
#include "level/randomannocement.h"
#include "level/register_hazards.h"
#include "level/register_hud.h"
#include "level/register_stations.h"
#include "level/stationEntryExit.h"
#include "level/traindoorandstaircontroller.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"
#include "platform/rail/register_types.h"
#include "platform/rail/train_controller.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using G = state::GameManager_1_flags;
using C = state::GameController_flags;
using support::errors;

// The fixtures copy this into their own frame_time, which the frame rate tests overwrite before
// their first step.
constexpr float frame = 1.0f / 60;

// Here t is game time read at the moment of the call, so it can be compared directly with a zone
// entry time or with the time of a sound.
struct Call {
    std::string method;
    float t;
};

// The real HUD, its own start left out (it needs a whole screen), recording what the zones ask of it.
class HudStandIn : public level::ingamegui {
public:
    std::vector<Call> calls;

    void start() override {}
    void disable_all_control() override { record("disable_all_control"); }
    void enabale_all_control() override { record("enabale_all_control"); }
    // Stopping time here is part of what the drop tests need: their loop watches the time scale to
    // end, and whatever the zone still has scheduled must then stay pending.
    void GameWin() override {
        record("GameWin");
        world().time().set_time_scale(0);
    }
    [[nodiscard]] int count(const std::string& method) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.method == method; }));
    }
    // Gives the time of the earliest call, or -1 when the method was not called at all. Later
    // calls of the same method do not change the result, so a repeat has to be checked through
    // count.
    [[nodiscard]] float first(const std::string& method) const {
        for (const auto& c : calls)
            if (c.method == method) return c.t;
        return -1;
    }

    static void reflect(engine::TypeInfo<HudStandIn>&) {}

private:
    void record(std::string method) { calls.push_back({std::move(method), world().time().time()}); }
};

// Notes the time of each crash instead of running it, so a test can tell one crash from two by the
// size of the list.
class CrashStandIn : public level::explodOther {
public:
    std::vector<float> crashes;
    void start() override {}
    void destroyplayer() override { crashes.push_back(world().time().time()); }
    static void reflect(engine::TypeInfo<CrashStandIn>&) {}
};

// All roles default to off, so a test names just the ones it wants in a designated initializer.
// Roles can be combined, for example a stop that is also a pick-up.
struct ZoneFlags {
    bool arrival = false, stop = false, pick_up = false, drop = false, speed = false, junction = false, left = false, right = false;
};

// A small level: HUD, sound player, crash runner, a train with doors, its two markers and an
// untagged wagon collider, all far from the zones until a test moves them in.
class Stations : public ::testing::Test {
protected:
    // Types are registered before the first add_component that uses them. No frame runs in here,
    // so a test can still change frame_time or destroy objects before the first step.
    void SetUp() override {
        rail::register_types();
        level::register_stations();
        level::register_hud();
        level::register_hazards();
        engine::types().add<HudStandIn, level::ingamegui>("HudStandIn");
        engine::types().add<CrashStandIn, level::explodOther>("CrashStandIn");
        engine::log().set_terminal(false);
        // The log is not part of the world and outlives it, so lines left by an earlier test would
        // otherwise show up in the checks that errors() is empty.
        engine::log().clear();
        // These flags are static and keep their values from test to test, unlike everything held
        // in the world member.
        G::is_left_track = G::is_right_track = false;
        C::is_passenger_pick = C::is_passenger_drop = false;
        world.assets().add_clip({"beep", 0.3f});
        world.assets().add_clip({"horn", 2.0f});
        world.assets().add_clip({"explosion", 3.2f});

        auto hud_object = world.create_object("HUD");
        hud_object->set_tag("ingamegui");
        hud = hud_object->add_component<HudStandIn>();
        auto camera_button = world.create_object("CameraButton", hud_object.get());
        hud->camera_btn = camera_button->add_component<engine::Animator>();
        // Off at first, so that the arrival test can see the zone switch it on.
        hud->camera_btn->set_enabled(false);
        // Each panel is a separate object under the HUD and starts hidden, so a panel seen active
        // later was switched on by the code under test.
        for (auto* panel : {&hud->speed_panel, &hud->left_panel, &hud->right_panel, &hud->left_right_panel, &hud->annoncement_object,
                            &hud->stop_engin_panel, &hud->stop_engin_now, &hud->reverse_back, &hud->engin_start_panel}) {
            *panel = world.create_object("Panel", hud_object.get());
            (*panel)->set_active(false);
        }
        // The one panel that starts visible, because a stop is expected to hide it; if it started
        // hidden, that check would pass without the zone doing anything.
        hud->reverse_back->set_active(true);

        auto sound_object = world.create_object("Sound");
        sound_object->set_tag("interactiveSound");
        sound_object->add_component<engine::AudioSource>();
        sound = sound_object->add_component<level::interactiveSoundManager>();
        sound->beep = world.assets().clip("beep");
        sound->explosion_sound = world.assets().clip("explosion");

        crash = world.create_object("Crash")->add_component<CrashStandIn>();

        auto train_object = world.create_object("Train");
        train_object->set_tag("Player");
        train = train_object->add_component<rail::TrainController>();
        train->set_enabled(false);  // stands still; the tests move the markers
        // Running at first, so that the stop zone switching it off can be observed.
        train->engine_on = true;
        train->horn = world.create_object("Horn", train_object.get())->add_component<engine::AudioSource>();
        train->horn->clip = world.assets().clip("horn");
        doors = train_object->add_component<level::traindoorandstaircontroller>();
        // Both lists are filled in step: parent[i] is the object that carries the animator
        // stairs[i]. Hiding the object and setting the animator's flags are therefore two separate
        // effects on the same part.
        for (const char* name : {"Door", "Stair"}) {
            auto part = world.create_object(name, train_object.get());
            doors->parent.push_back(part);
            doors->stairs.push_back(part->add_component<engine::Animator>());
        }

        // The tag decides how a marker is treated: "font" is the front of the train and "back" the
        // rear, while "Untagged" must be ignored. The spelling "font" has to stay as it is.
        front = marker("Front", "font");
        rear = marker("Rear", "back");
        wagon = marker("Wagon", "Untagged");
    }

    // The marker carries the rigidbody and the zone has just a trigger collider. Markers are not
    // children of the train, so moving one does not move the train or the other markers.
    Ref<GameObject> marker(const char* name, const char* tag) {
        auto o = world.create_object(name);
        o->set_tag(tag);
        o->transform().set_position(away);
        o->add_component<engine::BoxCollider>();
        o->add_component<engine::Rigidbody>();
        return o;
    }

    // Builds one zone whose light starts hidden but whose passengers start visible, so that hiding
    // them is left to the zone itself. Callers run a frame after this, before they move a marker
    // in. Zones placed 100 apart along z do not overlap, since each is 40 long.
    Ref<level::stationEntryExit> zone(const ZoneFlags& f, Vector3 at = {0, 0, 0}) {
        auto o = world.create_object("Zone");
        o->transform().set_position(at);
        auto box = o->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = {4, 4, 40};
        auto z = o->add_component<level::stationEntryExit>();
        z->is_train_check = f.arrival;
        z->stay_point = f.stop;
        z->is_start_point = f.pick_up;
        z->is_drop_point = f.drop;
        z->is_speed_sign = f.speed;
        z->is_change_track = f.junction;
        z->is_left_track = f.left;
        z->is_right_track = f.right;
        z->light_bj = world.create_object("Light", o.get());
        z->light_bj->set_active(false);
        z->stop_passengers = world.create_object("Passengers", o.get());
        return z;
    }

    // Physics steps every 0.02 s, so two frames always carry a trigger message.
    void move(const Ref<GameObject>& m, Vector3 to) {
        m->transform().set_position(to);
        step(2);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) world.step(frame_time);
    }
    /// Runs frames until `t` seconds of game time have passed since `from`, or gives up after
    /// twice as many frames (time stopped by a time scale of 0).
    void run_until(float from, float t) {
        // The end is counted from `from`, not from the moment of the call, so successive calls
        // with the same t0 walk along one timeline, and a call whose end has already passed
        // returns at once. With t = 10 at 60 frames a second the cap is about 1202 frames, where
        // 600 would do. The end can be overshot by up to a frame.
        for (int i = 0, most = static_cast<int>(2 * t / frame_time) + 2; i < most && world.time().time() < from + t; ++i)
            world.step(frame_time);
    }
    [[nodiscard]] float now() const { return world.time().time(); }

    // Keeps the order in which the sounds were started, so at(0) is the first play and back() the
    // latest.
    [[nodiscard]] std::vector<float> plays_of(const std::string& clip) {
        std::vector<float> out;
        for (const auto& p : world.audio().plays())
            if (p.clip == clip) out.push_back(p.t);
        return out;
    }
    // Looks at the first part alone and needs all three signs. It turns false as soon as opendoor
    // is cleared, although the part itself stays active for another second after closing.
    [[nodiscard]] bool doors_open() const {
        return doors->parent[0]->active_self() && doors->stairs[0]->enabled() && doors->stairs[0]->get_bool("opendoor");
    }

    /// A stop zone with the train's front marker moved into it; returns the entry time.
    float stop_at(const Ref<level::stationEntryExit>& z) {
        // The count below must be exactly 1, so this can be used once per test: a second stop
        // would add to the count, and first() would still return the earlier time. The recorded
        // time is used instead of now(), because move runs two frames and the entry may fall in
        // the first of them.
        move(front, z->transform().position());
        EXPECT_EQ(hud->count("disable_all_control"), 1);
        return hud->first("disable_all_control");
    }

    static constexpr Vector3 away{500, 0, 0};
    float frame_time = frame;  // seconds a frame
    // Declared before the Refs below, so it is destroyed after them; they refer to objects this
    // world created.
    engine::World world;
    Ref<HudStandIn> hud;
    Ref<level::interactiveSoundManager> sound;
    Ref<CrashStandIn> crash;
    Ref<rail::TrainController> train;
    Ref<level::traindoorandstaircontroller> doors;
    Ref<GameObject> front, rear, wagon;
};

// The whole timeline hangs on the entry time t0: controls and engine go off at once, doors open at
// 2 s, boarding is done and the doors close at 7 s, and the stair objects disappear at 8 s. After
// that the departure is tried with the rear and then the front marker.
TEST_F(Stations, APickUpStopOpensTheDoorsAt2sAndBoardsAt7s) {
    auto z = zone({.stop = true, .pick_up = true});
    step(1);
    ASSERT_FALSE(z->stop_passengers->active_self()) << "hidden at start";
    ASSERT_FALSE(doors->parent[0]->active_self());

    const float t0 = stop_at(z);
    EXPECT_FALSE(train->engine_on);
    EXPECT_TRUE(hud->stop_engin_now->active_self());
    EXPECT_FALSE(hud->reverse_back->active_self());

    struct Check {
        float t;
        bool doors, passengers, boarded;
    };
    // The samples sit 0.1 s either side of the two events, so 1.9 and 2.1 pin down the opening at
    // 2 s, and 6.9 and 7.1 the boarding at 7 s. They must stay in rising order, because time
    // cannot be run back.
    for (const Check& c : {Check{1.9f, false, false, false}, Check{2.1f, true, true, false}, Check{6.9f, true, true, false},
                           Check{7.1f, false, false, true}}) {
        run_until(t0, c.t);
        SCOPED_TRACE("t = " + std::to_string(c.t));
        EXPECT_EQ(doors_open(), c.doors);
        EXPECT_EQ(z->stop_passengers->active_self(), c.passengers);
        EXPECT_EQ(C::is_passenger_pick, c.boarded);
        EXPECT_EQ(hud->count("enabale_all_control"), c.boarded ? 1 : 0);
        EXPECT_EQ(hud->engin_start_panel->active_self(), c.boarded);
    }
    // The tolerance is just over one frame of 1/60 s, about 0.017 s, which is how late a timed
    // call may land.
    EXPECT_NEAR(hud->first("enabale_all_control") - t0, 7, 0.02);
    for (const auto& a : doors->stairs) {
        EXPECT_FALSE(a->get_bool("opendoor"));
        EXPECT_TRUE(a->get_bool("closestair"));
    }
    EXPECT_TRUE(doors->parent[0]->active_self()) << "the stair objects go 1 s after the doors close";
    // Closing at 7 s plus the 1 s delay gives 8 s, and 8.1 leaves a few frames to spare.
    run_until(t0, 8.1f);
    EXPECT_FALSE(doors->parent[0]->active_self());
    EXPECT_FALSE(doors->parent[1]->active_self());

    // The rear marker leaving switches the camera button off; the front leaving departs.
    hud->camera_btn->set_enabled(true);
    move(rear, z->transform().position());
    move(rear, away);
    EXPECT_FALSE(hud->camera_btn->enabled());
    // Set by hand, since nothing in this pick-up stop has set it; departure is expected to clear
    // both passenger flags.
    C::is_passenger_drop = true;
    move(front, away);
    // The first of the two calls came with the boarding at 7 s, the second comes with the
    // departure.
    EXPECT_EQ(hud->count("enabale_all_control"), 2);
    EXPECT_FALSE(C::is_passenger_pick);
    EXPECT_FALSE(C::is_passenger_drop);
    EXPECT_TRUE(crash->crashes.empty());
    EXPECT_FALSE(z->call_destroy);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// One way of leaving a pick-up stop. Times are seconds after the entry, and the three flags are
// the expected outcome.
struct Departure {
    const char* name;
    float engine_on_at;  // < 0: the engine stays off
    float leave_at;
    bool doors_opened, boarded, crashes;
};

class StationsDeparture : public Stations, public ::testing::WithParamInterface<Departure> {};

TEST_P(StationsDeparture, LeavingTheStopZone) {
    const auto& d = GetParam();
    auto z = zone({.stop = true, .pick_up = true});
    step(1);
    const float t0 = stop_at(z);
    bool saw_doors = false;
    // Once its time has come the engine is set on again in each frame. The cap of 1200 frames is
    // 20 s, well past the latest departure at 8 s. saw_doors collects over the whole stay, because
    // after a completed boarding the doors are already closed when the train leaves.
    for (int i = 0; i < 1200 && now() < t0 + d.leave_at; ++i) {
        if (d.engine_on_at >= 0 && now() >= t0 + d.engine_on_at) train->engine_on = true;
        step(1);
        saw_doors = saw_doors || doors_open();
    }
    move(front, away);
    // Runs well past 7 s, so that a boarding still scheduled after an early departure would show
    // up in the checks below.
    run_until(t0, 12);

    EXPECT_EQ(saw_doors, d.doors_opened);
    EXPECT_EQ(crash->crashes.size(), d.crashes ? 1u : 0u);
    EXPECT_EQ(z->call_destroy, d.crashes);
    // Boarding done shows as the controls coming back at 7 s; a crash never gives them back.
    EXPECT_EQ(hud->count("enabale_all_control"), d.boarded ? 2 : 0);
    EXPECT_FALSE(C::is_passenger_pick) << "departure clears it, and no later boarding sets it";
    // The start panel may be visible only after a completed boarding.
    EXPECT_FALSE(hud->engin_start_panel->active_self() && !d.boarded);
    if (d.crashes && d.doors_opened) {
        EXPECT_TRUE(doors_open()) << "nobody closes the doors of a crashed stop";
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The first three rows leave on either side of the 2 s and 7 s marks. The last one leaves at 8 s,
// after boarding would have been due, but the engine came on at 5 s: the doors had opened at 2 s,
// yet no boarding counts at 7 s, so the departure crashes.
INSTANTIATE_TEST_SUITE_P(Stations, StationsDeparture,
                         ::testing::Values(Departure{"AfterBoarding", -1, 7.5f, true, true, false},
                                           Departure{"Before2s", -1, 1.0f, false, false, true},
                                           Departure{"Between2And7s", -1, 4.0f, true, false, true},
                                           Departure{"EngineBackOnBefore7s", 5.0f, 8.0f, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Times are seconds after the entry. The crashes are counted instead of flagged, because one
// departure can trigger two.
struct DropCase {
    const char* name;
    float engine_on_at;  // < 0: stays off
    float leave_at;      // < 0: stays
    bool won;
    std::size_t crashes;
};

class StationsDrop : public Stations, public ::testing::WithParamInterface<DropCase> {};

TEST_P(StationsDrop, TheDropStationIsWon4sAfterTheStop) {
    const auto& d = GetParam();
    auto z = zone({.stop = true, .drop = true});
    step(1);
    const float t0 = stop_at(z);
    // Ends after 10 s or as soon as GameWin stops time; without the second condition a won case
    // would loop forever, since now() would no longer advance.
    while (now() < t0 + 10 && world.time().time_scale() > 0) {
        if (d.engine_on_at >= 0 && now() >= t0 + d.engine_on_at) train->engine_on = true;
        // The position check makes the front leave once; without it each later pass would call
        // move again and run its two extra frames.
        if (d.leave_at >= 0 && now() >= t0 + d.leave_at && front->transform().position() != away) move(front, away);
        step(1);
    }
    EXPECT_EQ(hud->count("GameWin"), d.won ? 1 : 0);
    if (d.won) {
        EXPECT_NEAR(hud->first("GameWin") - t0, 4, 0.05);
        EXPECT_TRUE(z->stop_passengers->active_self());
        // Time stands still on the success screen: boarding at 7 s stays pending.
        step(600);
        EXPECT_FALSE(C::is_passenger_pick);
        EXPECT_EQ(hud->count("enabale_all_control"), 0);
        EXPECT_TRUE(z->is_invoking("start_game_now"));
    }
    EXPECT_EQ(crash->crashes.size(), d.crashes);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// With the engine on from 1.5 s, before the doors are due at 2 s, there is no win, and as the
// train stays in the zone there is no crash either. Leaving at 3 s falls between the doors at 2 s
// and the win at 4 s.
INSTANTIATE_TEST_SUITE_P(Stations, StationsDrop,
                         ::testing::Values(DropCase{"AtRest", -1, -1, true, 0}, DropCase{"EngineOnWhenTheDoorsOpen", 1.5f, -1, false, 0},
                                           // Neither boarded nor alighted: both checks crash.
                                           DropCase{"LeavesBeforeTheWin", -1, 3.0f, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stations, ArrivalBlinksWithABeepEverySecondUntil6sAfterTheRearLeaves) {
    auto z = zone({.arrival = true});
    step(1);
    move(front, z->transform().position());
    // The horn sounds on entry and so marks the start of the blink. If it did not sound, at(0)
    // throws and the test fails here.
    const float t0 = plays_of("horn").at(0);
    EXPECT_TRUE(z->light_bj->active_self()) << "on at the entry";
    EXPECT_TRUE(hud->camera_btn->enabled());
    EXPECT_TRUE(hud->annoncement_object->active_self());
    EXPECT_TRUE(hud->stop_engin_panel->active_self());
    EXPECT_TRUE(z->train_arive);

    // Steps come every half second and the samples lie midway between them, so a frame more or
    // less does not matter. The step at 0.5 s leaves the light on, then it goes off at 1.0, on at
    // 1.5 and off at 2.0.
    for (auto [t, on] : {std::pair{0.25f, true}, {0.75f, true}, {1.25f, false}, {1.75f, true}, {2.25f, false}}) {
        run_until(t0, t);
        EXPECT_EQ(z->light_bj->active_self(), on) << "t = " << t;
    }
    // The rear needs four frames to enter and leave, so rear_left is about 3.3 s after t0 and the
    // blink is told to stop near 9.3 s. Beeps are due at 8.5 and 9.5 s, and the bounds below
    // accept either as the last one.
    run_until(t0, 3.25f);
    move(rear, z->transform().position());
    move(rear, away);
    const float rear_left = now();
    EXPECT_FALSE(hud->stop_engin_panel->active_self()) << "at once";
    run_until(t0, 15);

    // The step started before stop_beep still runs; none starts after it.
    const auto beeps = plays_of("beep");
    ASSERT_FALSE(beeps.empty());
    for (std::size_t i = 0; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i] - t0, 0.5f + static_cast<float>(i), 1e-3f) << "beep " << i;
    EXPECT_LE(beeps.back(), rear_left + 6 + 0.5 + 0.05);
    EXPECT_GT(beeps.back(), rear_left + 6 - 1);
    EXPECT_FALSE(z->train_arive);
    // The blink chain has really ended and is not just silent.
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
    // Neither the rear marker's entry nor the stop of the blink sounds the horn again.
    EXPECT_EQ(plays_of("horn").size(), 1u);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The blink's period does not drift with the frame rate: every step comes due on its frame.
class StationsAtFrameRate : public Stations, public ::testing::WithParamInterface<int> {};

TEST_P(StationsAtFrameRate, TheLightTogglesEveryHalfSecondAndBeepsEverySecond) {
    frame_time = 1.0f / static_cast<float>(GetParam());
    auto z = zone({.arrival = true});
    step(1);
    move(front, z->transform().position());
    const float t0 = plays_of("horn").at(0);
    std::vector<float> toggles;
    bool on = z->light_bj->active_self();
    // Running to 6.2 s takes in the toggle at 6.0 s but not the one at 6.5 s. That gives 11
    // toggles, from 1.0 to 6.0 s, and 6 beeps, from 0.5 to 5.5 s.
    while (now() < t0 + 6.2f) {
        step(1);
        if (z->light_bj->active_self() != on) toggles.push_back(now() - t0);
        on = z->light_bj->active_self();
    }
    // On at the entry; the first step (at 0.5 s) beeps and leaves it on, then it toggles each step.
    ASSERT_EQ(toggles.size(), 11u);
    for (std::size_t i = 0; i < toggles.size(); ++i) EXPECT_NEAR(toggles[i], 1.0f + 0.5f * static_cast<float>(i), 1e-3f) << "toggle " << i;
    const auto beeps = plays_of("beep");
    ASSERT_EQ(beeps.size(), 6u);
    for (std::size_t i = 0; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i] - t0, 0.5f + static_cast<float>(i), 1e-3f) << "beep " << i;
}

// Half a second is a whole number of frames at each of these rates: 15, 30 and 72. That is why the
// test can ask for 1 ms, far less than a frame; a rate without this property would need a wider
// tolerance.
INSTANTIATE_TEST_SUITE_P(Stations, StationsAtFrameRate, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(Stations, ASecondArrivalStartsASecondBlinkChain) {
    auto z = zone({.arrival = true});
    step(1);
    move(front, z->transform().position());
    const float t0 = now();
    // The front leaving does not end the blink, so the first chain is still running when the
    // second entry starts another.
    move(front, away);
    run_until(t0, 0.25f);
    move(front, z->transform().position());
    run_until(t0, 3.1f);
    // Two chains a quarter second apart share the blink phase: a beep every half second.
    EXPECT_EQ(plays_of("beep").size(), 6u);
    EXPECT_EQ(world.scheduler().routine_count(), 2u);
}

TEST_F(Stations, JunctionAndSpeedSignHints) {
    struct Case {
        bool left, right, earlier_left, earlier_right;
    };
    // In each row the earlier flags are the exact opposite of the new ones, so a side that is not
    // written on entry is caught whether it should be set or cleared. The panel for both sides is
    // expected in all four rows, even with neither side set.
    for (const Case& c :
         {Case{true, false, false, true}, Case{false, true, true, false}, Case{false, false, true, true}, Case{true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right);
        // All rows share one HUD, so panels shown by the previous row have to be hidden again.
        for (auto* p : {&hud->left_panel, &hud->right_panel, &hud->left_right_panel, &hud->speed_panel}) (*p)->set_active(false);
        G::is_left_track = c.earlier_left;
        G::is_right_track = c.earlier_right;
        auto z = zone({.speed = true, .junction = true, .left = c.left, .right = c.right}, {100, 0, 0});
        step(1);
        move(front, z->transform().position());
        EXPECT_TRUE(hud->speed_panel->active_self());
        EXPECT_EQ(hud->left_panel->active_self(), c.left);
        EXPECT_EQ(hud->right_panel->active_self(), c.right);
        EXPECT_TRUE(hud->left_right_panel->active_self());
        // An earlier junction's sides do not carry over.
        EXPECT_EQ(G::is_left_track, c.left);
        EXPECT_EQ(G::is_right_track, c.right);
        // The marker leaves before the zone is destroyed, so the next row's zone at the same place
        // again sees it enter.
        move(front, away);
        world.destroy(z->game_object());
        step(1);
    }
}

TEST_F(Stations, CollidersOtherThanTheMarkersChangeNothing) {
    auto arrival = zone({.arrival = true}, {0, 0, 0});
    auto stop = zone({.stop = true, .pick_up = true}, {0, 0, 100});
    auto drop = zone({.stop = true, .drop = true}, {0, 0, 200});
    auto hints = zone({.speed = true, .junction = true, .left = true, .right = true}, {0, 0, 300});
    auto platform = world.create_object("Platform");
    platform->transform().set_position({0, 0, 400});
    auto box = platform->add_component<engine::BoxCollider>();
    box->is_trigger = true;
    auto passengers = world.create_object("PlatformPassengers");
    auto light = platform->add_component<level::lightonoff>();
    // Both reactions are turned on, so the passengers would change if the wagon were taken for
    // either end of the train.
    light->is_font = light->is_back = true;
    light->passeneger = passengers;
    step(1);

    // Takes a snapshot of everything the zones could touch. Several values are folded into one
    // entry with "or", which reveals a change only while all of them start out false; SetUp clears
    // the static flags for that reason.
    auto state = [&] {
        std::vector<bool> s;
        for (auto* p : {&hud->speed_panel, &hud->left_panel, &hud->right_panel, &hud->left_right_panel, &hud->annoncement_object,
                        &hud->stop_engin_panel, &hud->stop_engin_now, &hud->reverse_back, &hud->engin_start_panel})
            s.push_back((*p)->active_self());
        s.push_back(hud->camera_btn->enabled());
        s.push_back(passengers->active_self());
        s.push_back(train->engine_on);
        s.push_back(G::is_left_track || G::is_right_track || C::is_passenger_pick || C::is_passenger_drop);
        for (const auto& z : {arrival, stop, drop, hints})
            s.push_back(z->light_bj->active_self() || z->train_arive || z->call_destroy || z->is_invoking());
        return s;
    };
    // Taken after the first frame, so that what the components do at start, such as hiding the
    // passengers, is not counted as a change.
    const auto before = state();
    for (Vector3 at : {Vector3{0, 0, 0}, Vector3{0, 0, 100}, Vector3{0, 0, 200}, Vector3{0, 0, 300}, Vector3{0, 0, 400}}) {
        move(wagon, at);
        move(wagon, away);
    }
    // Ten seconds cover the delayed effects of a stop at 2, 4 and 7 s, which would not show right
    // after the wagon has left.
    run_until(now(), 10);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(hud->calls.empty());
    EXPECT_TRUE(crash->crashes.empty());
    EXPECT_TRUE(world.audio().plays().empty());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Stations, ACrashWithoutAnExplodOtherIsLoggedAndStillStopsTheZone) {
    // Removed before the first frame, so the zone never runs with a crash runner present.
    world.destroy(crash->game_object());
    auto z = zone({.stop = true, .pick_up = true});
    step(1);
    const float t0 = stop_at(z);
    // Leaving 1 s after the entry is before the doors open at 2 s. The run to 10 s then shows that
    // they do not open later either, even though the crash itself could not be carried out.
    run_until(t0, 1);
    move(front, away);
    run_until(t0, 10);
    EXPECT_TRUE(z->call_destroy);
    EXPECT_FALSE(doors_open());
    EXPECT_EQ(engine::log().count("no explodOther in the scene"), 1);
}

TEST_F(Stations, PlatformPassengersShowForTheFrontAndHideForTheRear) {
    struct Case {
        bool is_font, is_back;
        bool after_front, after_rear;
    };
    // With both flags the front shows the passengers and the rear hides them. With is_font alone
    // the rear leaves them visible, and with is_back alone they are never shown.
    for (const Case& c : {Case{true, true, true, false}, Case{true, false, true, true}, Case{false, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "is_font " << c.is_font << " is_back " << c.is_back);
        auto platform = world.create_object("Platform");
        platform->transform().set_position({0, 0, 600});
        platform->add_component<engine::BoxCollider>()->is_trigger = true;
        auto passengers = world.create_object("PlatformPassengers");
        auto light = platform->add_component<level::lightonoff>();
        light->is_font = c.is_font;
        light->is_back = c.is_back;
        light->passeneger = passengers;
        step(1);
        EXPECT_FALSE(passengers->active_self()) << "hidden at start";
        move(front, {0, 0, 600});
        EXPECT_EQ(passengers->active_self(), c.after_front);
        // The front is still inside at this point, so the change comes from the rear entering and
        // not from the front leaving.
        move(rear, {0, 0, 600});
        EXPECT_EQ(passengers->active_self(), c.after_rear);
        move(front, away);
        move(rear, away);
        world.destroy(*platform);
        step(1);
    }
}

// Open, close and open again happen without a frame in between. The second opening sets opendoor
// but does not clear closestair, and it does not cancel the hide scheduled by the close, so the
// reopened parts vanish after 1 s all the same.
TEST_F(Stations, ClosingTheDoorsLeavesClosestairSetForTheNextOpening) {
    step(1);
    EXPECT_FALSE(doors->stairs[0]->enabled()) << "off at start";
    doors->opendoors();
    doors->close_off_door();
    doors->opendoors();
    for (const auto& a : doors->stairs) {
        EXPECT_TRUE(a->enabled());
        EXPECT_TRUE(a->get_bool("opendoor"));
        EXPECT_TRUE(a->get_bool("closestair"));
    }
    // The pending hide of the first close still comes.
    const float t = now();
    run_until(t, 1.05f);
    EXPECT_FALSE(doors->parent[0]->active_self());
}

// No frame runs between the three calls, so the sounds overlap completely. Each must appear as its
// own entry and in call order, instead of one replacing another.
TEST_F(Stations, TheSoundPlayerPlaysOneShotsOverEachOther) {
    step(1);
    sound->beep_play();
    sound->explosion_play();
    sound->beep_play();
    const auto& plays = world.audio().plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].clip, "explosion");
    for (const auto& p : plays) EXPECT_TRUE(p.one_shot);
}

// A world with nothing but one speaker. The speaker is deactivated before its components are
// added, so the cycle does not begin until a test activates it.
class StationAnnouncements : public ::testing::Test {
protected:
    StationAnnouncements() {
        level::register_stations();
        engine::log().set_terminal(false);
        engine::log().clear();
        for (const char* name : {"announcement_1", "announcement_2", "announcement_3"}) world.assets().add_clip({name, 2.5f});
        speaker = world.create_object("Announcement");
        speaker->set_active(false);
        speaker->add_component<engine::AudioSource>();
        player = speaker->add_component<level::randomannocement>();
        for (const char* name : {"announcement_1", "announcement_2", "announcement_3"})
            player->announcement.push_back(world.assets().clip(name));
    }
    void run_for(float seconds) {
        // Rounds to the nearest frame count, because the division can land just below a whole
        // number and truncating it would lose a frame.
        const auto frames = std::lround(seconds / frame_time);
        for (int i = 0; i < frames; ++i) world.step(frame_time);
    }
    float frame_time = frame;
    engine::World world;
    Ref<GameObject> speaker;
    Ref<level::randomannocement> player;
};

TEST_F(StationAnnouncements, ARandomOneEvery4sWhileActiveAndNoneAfter) {
    run_for(5);
    EXPECT_TRUE(world.audio().plays().empty()) << "inactive";
    const float on = world.time().time();
    speaker->set_active(true);
    // Plays fall at 4, 8 and so on up to 40 s, which makes 10; the next would be due at 44 s.
    run_for(41);
    speaker->set_active(false);
    // A copy, so the list stays as it was at this point while the world runs on below.
    const auto plays = world.audio().plays();
    ASSERT_EQ(plays.size(), 10u);
    std::set<std::string> heard;
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_NEAR(plays[i].t - on, 4.0f * static_cast<float>(i + 1), 1e-3f) << "play " << i;
        heard.insert(plays[i].clip);
    }
    // A loose check that the choice varies. With even odds over three clips, ten equal picks in a
    // row would come up about once in 19,683 runs.
    EXPECT_GE(heard.size(), 2u);
    for (const auto& clip : heard) EXPECT_TRUE(clip.starts_with("announcement_")) << clip;
    run_for(10);
    EXPECT_EQ(world.audio().plays().size(), 10u) << "none after the object is deactivated";

    // A new activation starts a new cycle.
    const float again = world.time().time();
    speaker->set_active(true);
    // The old cycle, had it survived, would next be due 52 s after the first activation, just 1 s
    // into this one. A single play 4 s in shows that the count began anew.
    run_for(4.5f);
    ASSERT_EQ(world.audio().plays().size(), 11u);
    EXPECT_NEAR(world.audio().plays().back().t - again, 4, 0.1);
}

class StationAnnouncementsAtFrameRate : public StationAnnouncements, public ::testing::WithParamInterface<int> {};

TEST_P(StationAnnouncementsAtFrameRate, EveryFourSecondsExactly) {
    frame_time = 1.0f / static_cast<float>(GetParam());
    // One second of inactivity first, so that counting from the start of the world and counting
    // from the activation give different times.
    run_for(1);
    const float on = world.time().time();
    speaker->set_active(true);
    // The tenth play is due at 40 s and the eleventh at 44 s, so exactly 10 fit.
    run_for(40.5f);
    const auto plays = world.audio().plays();
    ASSERT_EQ(plays.size(), 10u);
    for (std::size_t i = 0; i < plays.size(); ++i) EXPECT_NEAR(plays[i].t - on, 4.0f * static_cast<float>(i + 1), 1e-3f) << "play " << i;
}

INSTANTIATE_TEST_SUITE_P(Stations, StationAnnouncementsAtFrameRate, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(StationAnnouncements, NoClipsIsALoggedErrorAndNoPlay) {
    player->announcement.clear();
    speaker->set_active(true);
    // Nine seconds reach past two due times, at 4 and 8 s, yet the error is expected just once.
    run_for(9);
    EXPECT_TRUE(world.audio().plays().empty());
    EXPECT_EQ(engine::log().count("randomannocement.announcement index 0"), 1);
}

// The level scene is generated, so every field must load from scene data by its name.
TEST(StationScene, EveryFieldLoadsFromSceneData) {
    rail::register_types();
    level::register_stations();
    level::register_hud();
    engine::log().set_terminal(false);
    engine::log().clear();
    engine::World world;
    for (const char* name : {"beep", "explosion", "announcement_1", "announcement_2"}) world.assets().add_clip({name, 1});
    // References name object ids, and the type of the field decides what it receives: "door" gives
    // an Animator in stairs but the object itself in parent. Sounds are given by clip name
    // instead. Every bool is set to true, so the check below needs no case by case values.
    const auto scene = nlohmann::json::parse(R"({"name": "Stations", "objects": [
        {"id": "light", "name": "Light"},
        {"id": "hud", "name": "HUD", "components": [{"type": "ingamegui"}]},
        {"id": "people", "name": "People", "active": false},
        {"id": "door", "name": "Door", "components": [{"type": "Animator"}]},
        {"id": "sound", "name": "Sound", "components": [{"type": "AudioSource"},
            {"type": "interactiveSoundManager", "fields": {"adsource": {"ref": "sound"}, "explosion_sound": "explosion", "beep": "beep"}}]},
        {"id": "train", "name": "Train", "components": [
            {"type": "traindoorandstaircontroller", "fields": {"stairs": [{"ref": "door"}], "parent": [{"ref": "door"}]}}]},
        {"id": "speaker", "name": "Speaker", "active": false, "components": [{"type": "AudioSource"},
            {"type": "randomannocement", "fields": {"announcement": ["announcement_1", "announcement_2"]}}]},
        {"id": "platform", "name": "Platform", "components": [
            {"type": "lightonoff", "fields": {"is_font": true, "is_back": true, "passeneger": {"ref": "people"}}}]},
        {"id": "zone", "name": "Zone", "components": [{"type": "stationEntryExit", "fields": {
            "is_train_check": true, "stay_point": true, "is_start_point": true, "is_drop_point": true, "is_speed_sign": true,
            "is_change_track": true, "is_left_track": true, "is_right_track": true, "light_bj": {"ref": "light"},
            "stop_passengers": {"ref": "people"}, "is_change": true, "train_arive": true, "call_destroy": true,
            "player": {"ref": "train"}, "beep": {"ref": "sound"}, "gui_script": {"ref": "hud"}}}]}
    ]})");
    ASSERT_TRUE(world.scenes().load_data(engine::SceneData{"Stations", "stations.json", scene})) << engine::log().lines().back().text;

    auto zone = world.find_object_of_type<level::stationEntryExit>();
    ASSERT_TRUE(zone);
    for (bool v :
         {zone->is_train_check, zone->stay_point, zone->is_start_point, zone->is_drop_point, zone->is_speed_sign, zone->is_change_track,
          zone->is_left_track, zone->is_right_track, zone->is_change, zone->train_arive, zone->call_destroy})
        EXPECT_TRUE(v);
    EXPECT_EQ(zone->light_bj->name, "Light");
    EXPECT_EQ(zone->stop_passengers->name, "People");
    EXPECT_EQ(zone->player->name, "Train");
    EXPECT_TRUE(zone->beep);
    EXPECT_TRUE(zone->gui_script);
    auto sound = world.find_object_of_type<level::interactiveSoundManager>();
    EXPECT_EQ(sound->beep->name, "beep");
    EXPECT_EQ(sound->explosion_sound->name, "explosion");
    EXPECT_TRUE(sound->adsource);
    auto doors = world.find_object_of_type<level::traindoorandstaircontroller>();
    EXPECT_EQ(doors->stairs.size(), 1u);
    EXPECT_EQ(doors->parent.size(), 1u);
    auto light = world.find_object_of_type<level::lightonoff>();
    EXPECT_TRUE(light->is_font && light->is_back);
    EXPECT_EQ(light->passeneger->name, "People");
    // The speaker is inactive in the scene data and is reached by its path, not by a search for
    // its type.
    auto speaker = world.find_path("Speaker");
    ASSERT_TRUE(speaker);
    EXPECT_EQ(speaker->get_component<level::randomannocement>()->announcement.size(), 2u);
}

}  // namespace
