// The player input's keys (from the keyboard and from on-screen touch keys), lights on every
// vehicle, horn, bell and the cab door.

#include <functional>
#include <memory>

#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/rail/doors_controller.h"
#include "platform/rail/player_input.h"
#include "rail_fixture.h"

namespace {

using namespace rail_test;

// These tests press keys in the simulated input, step the world and read the train's controller
// back. A key travels from world.input() through PlayerInput to the TrainController, and from
// there to throttle, brake, lamps, sounds or the cab door. The fixture puts the train halfway
// along a 1000 m straight and gives it a horn, a bell and a door leaf before a test body runs.
// Setting a key changes nothing by itself; the world has to step before a check can see the
// effect. Some later tests skip the keys and call the controller or the door directly.
class Controls : public RailTest {
protected:
    Controls() : t(train(piece("Line", {{0, 0, 0}, {0, 0, 1000}}), 500)), c(*t.controller) {
        input = t.object->add_component<rail::PlayerInput>();
        auto source = [&](const char* name, float length) {
            auto s = world.create_object(name, t.object.get())->add_component<engine::AudioSource>();
            s->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{name, length});
            return s;
        };
        c.horn = source("Horn", 2);
        // The bell clip lasts 60 s, far longer than the taps that follow it, so silence after a
        // second tap comes from the toggle and not from the clip running out.
        c.bell = source("Bell", 60);
        c.doors_controller = t.object->add_component<rail::DoorsController>();
        leaf = world.create_object("CabDoor", t.object.get());
        c.doors_controller->right_cabin_door = leaf;
    }
    /// Two frames with `key` down (a press acts once, not every frame it is held), then one up.
    void tap(const std::string& key) {
        // Two frames down is an even number on purpose of the check: a toggle that acted on every
        // held frame would flip twice and end where it began. The last frame lets the input see
        // the release, so the same key can be tapped again.
        world.input().set_key(key, true);
        world.step(1.0f / 60);
        world.step(1.0f / 60);
        world.input().set_key(key, false);
        world.step(1.0f / 60);
    }
    void hold(const std::string& key, bool down) {
        // The single step lets the new key state reach the controller; the key then stays down
        // until hold is called with false.
        world.input().set_key(key, down);
        world.step(1.0f / 60);
    }

    Train t;
    // Refers into t, so it must stay declared after it: members are initialised in declaration
    // order.
    rail::TrainController& c;
    Ref<rail::PlayerInput> input;
    Ref<engine::GameObject> leaf;
};

TEST_F(Controls, HeldKeysSetThrottleAndBrake) {
    tap("e");
    ASSERT_TRUE(c.engine_on);
    hold("w", true);
    EXPECT_EQ(c.acceleration, 1);
    // Two seconds at a little under 1 m/s² give about 1.9 m/s.
    run(2);
    EXPECT_GT(c.speed, 1.5f);
    hold("s", true);
    EXPECT_EQ(c.acceleration, 0) << "forward and reverse together: idle";
    hold("w", false);
    EXPECT_EQ(c.acceleration, -1);
    hold("s", false);
    EXPECT_EQ(c.acceleration, 0);
    hold("space", true);
    EXPECT_EQ(c.brake, 1);
    run(3);
    EXPECT_EQ(c.speed, 0);
    hold("space", false);
    EXPECT_EQ(c.brake, 0);

    // No key is down here, so the throttle is idle and the automatic brakes apply themselves.
    c.automatic_brakes = true;
    hold("space", false);
    run(0.1f);
    EXPECT_EQ(c.brake, 1) << "automatic brakes own the brake; the released key does not undo them";
}

struct TapCase {
    const char* key;
    std::function<bool()> done;
};

TEST_F(Controls, EachPressedKeyActsOnce) {
    auto lamp = world.create_object("HeadLamp", t.object.get())->add_component<rail::TrainLight>();
    auto cab_lamp = world.create_object("CabLamp", t.object.get())->add_component<rail::TrainLight>();
    c.external_lights = {lamp};
    c.internal_lights = {cab_lamp};
    // The cases run in order on one train, each starting from what the last one left. The speed
    // limit goes from 80 to 90 and back, and the repeated b and o check that the second press
    // undoes the first.
    const TapCase cases[] = {
        {"e", [&] { return c.engine_on; }},
        {"d", [&] { return c.max_speed == 90; }},
        {"a", [&] { return c.max_speed == 80; }},
        {"l", [&] { return !lamp->enabled() && cab_lamp->enabled(); }},
        {"k", [&] { return !cab_lamp->enabled(); }},
        {"h", [&] { return c.horn->is_playing(); }},
        {"b", [&] { return c.bell->is_playing(); }},
        {"b", [&] { return !c.bell->is_playing(); }},
        {"o", [&] { return c.doors_controller->is_right_cabin_door_open(); }},
        {"o", [&] { return !c.doors_controller->is_right_cabin_door_open(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        tap(k.key);
        EXPECT_TRUE(k.done());
    }
    // The second b stops the bell instead of starting it, so it adds no play.
    EXPECT_EQ(world.audio().plays().size(), 2u) << "horn once, bell once";

    // The engine is still on from the first case, so an e that got through would switch it off.
    input->set_enabled(false);
    tap("e");
    hold("w", true);
    EXPECT_TRUE(c.engine_on) << "a disabled player input reads no keys";
    EXPECT_EQ(c.acceleration, 0);
}

TEST_F(Controls, WhileTheOnScreenControlsAreDownTheKeysCannotDriveButStillBrake) {
    auto controls = world.create_object("Controls");
    input->controls = controls;
    tap("e");
    hold("w", true);
    ASSERT_TRUE(c.engine_on);
    ASSERT_EQ(c.acceleration, 1);

    controls->set_active(false);  // a stop zone locks the controls and cuts the engine
    c.engine_on = false;
    // The w key was never released, so this step shows that the held key itself is ignored, not
    // just new presses.
    world.step(1.0f / 60);
    EXPECT_EQ(c.acceleration, 0) << "the held forward key no longer pulls";
    tap("e");
    tap("d");
    EXPECT_FALSE(c.engine_on);
    EXPECT_EQ(c.max_speed, 80);
    // Brake and horn keep working while the engine, speed and throttle keys are locked out.
    hold("space", true);
    EXPECT_EQ(c.brake, 1);
    tap("h");
    EXPECT_TRUE(c.horn->is_playing());

    controls->set_active(true);
    tap("e");
    EXPECT_TRUE(c.engine_on);
    EXPECT_EQ(c.acceleration, 1) << "forward is still held";
}

TEST_F(Controls, SpeedKeysStayWithinZeroAndTheTopSpeed) {
    // Each press moves the limit by 10 km/h, starting from 80, so six presses reach 140 at most.
    for (int i = 0; i < 6; ++i) tap("d");
    EXPECT_EQ(c.max_speed, input->top_speed);
    // Twenty presses would take off 200 km/h, more than the limit can hold, so the value has to
    // stop at zero.
    for (int i = 0; i < 20; ++i) tap("a");
    EXPECT_EQ(c.max_speed, 0);
}

TEST_F(Controls, AnOnScreenButtonHoldsItsKeyWhilePressed) {
    auto button = world.create_object("ForwardButton");
    button->add_component<engine::Button>();
    button->add_component<engine::TouchKey>()->key = "w";
    ASSERT_EQ(world.ui().pointer_down(*button), "");
    run(0.05f);
    EXPECT_EQ(c.acceleration, 1);
    // Half a second is about 30 frames; a press that lasted one frame would have dropped the
    // throttle back to 0 by now.
    run(0.5f);
    EXPECT_EQ(c.acceleration, 1) << "held, not tapped";
    ASSERT_EQ(world.ui().pointer_up(*button), "");
    run(0.05f);
    EXPECT_EQ(c.acceleration, 0);
}

TEST_F(Controls, RebindingAKeyMovesTheControl) {
    // The binding changes after the component was added, so the input has to use the current value
    // rather than one saved at creation.
    input->key_bindings.forward = "up";
    hold("w", true);
    EXPECT_EQ(c.acceleration, 0);
    hold("up", true);
    EXPECT_EQ(c.acceleration, 1);
}

TEST_F(Controls, LightGroupsFlipOnTheLocomotiveAndEveryWagon) {
    auto lamp = [&](engine::GameObject& on, bool lit) {
        auto l = world.create_object("Lamp", &on)->add_component<rail::TrainLight>();
        l->set_enabled(lit);
        return l;
    };
    // One lamp starts lit and one dark, which tells flipping each lamp apart from setting the
    // whole group to one state.
    c.external_lights = {lamp(*t.object, true), lamp(*t.object, false)};
    c.internal_lights = {lamp(*t.object, true)};
    for (float offset : {20.0f, 40.0f}) {
        auto w = wagon(t, offset);
        w->external_lights = {lamp(w->game_object(), true)};
        w->internal_lights = {lamp(w->game_object(), true)};
    }
    // Lists the lamp states of one group, locomotive first and then the wagons in order. The
    // member pointers choose the group, since locomotive and wagon are different types.
    auto states = [&](auto member_of_loco, auto member_of_wagon) {
        std::vector<bool> out;
        for (auto& l : c.*member_of_loco) out.push_back(l->enabled());
        for (auto& w : c.wagons)
            for (auto& l : (*w).*member_of_wagon) out.push_back(l->enabled());
        return out;
    };
    const auto external = &rail::TrainController::external_lights, internal = &rail::TrainController::internal_lights;
    const auto wagon_external = &rail::Wagon::external_lights, wagon_internal = &rail::Wagon::internal_lights;

    c.toggle_lights();
    EXPECT_EQ(states(external, wagon_external), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(states(internal, wagon_internal), (std::vector<bool>{true, true, true})) << "the other group is untouched";
    c.toggle_internal_lights();
    EXPECT_EQ(states(internal, wagon_internal), (std::vector<bool>{false, false, false}));
    // A second flip brings back the starting pattern, including the lamp that began dark.
    c.toggle_lights();
    EXPECT_EQ(states(external, wagon_external), (std::vector<bool>{true, false, true, true}));
}

TEST_F(Controls, HornPlaysOnlyWhenSilentAndAbsentSoundsAreSkipped) {
    c.honk();
    run(0.5f);
    // Only 0.5 s of the 2 s horn clip has passed, so this call starts nothing. After two more
    // seconds the clip is over and the next call counts.
    c.honk();
    EXPECT_EQ(world.audio().plays().size(), 1u) << "still sounding";
    run(2);
    c.honk();
    EXPECT_EQ(world.audio().plays().size(), 2u);

    // With both references empty, the calls below must return quietly and leave the play count at
    // 2.
    c.horn.reset();
    c.bell.reset();
    c.honk();
    c.toggle_bell();
    EXPECT_EQ(world.audio().plays().size(), 2u);
}

TEST_F(Controls, TheEngineSoundRunsWithTheEngineAndRisesInPitchWithTheSpeed) {
    c.engine_sound = world.create_object("Engine", t.object.get())->add_component<engine::AudioSource>();
    c.engine_sound->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"engine", 4});
    c.engine_sound->loop = true;
    run(0.1f);
    EXPECT_FALSE(c.engine_sound->is_playing());
    c.engine_on = true;
    run(0.1f);
    ASSERT_TRUE(c.engine_sound->is_playing());
    // Taken 0.1 s after the engine starts with no throttle, so it is the pitch at standstill.
    const float idle = c.engine_sound->pitch;
    hold("w", true);
    run(5);
    EXPECT_GT(c.engine_sound->pitch, idle + 0.1f);
    c.engine_on = false;
    run(0.1f);
    EXPECT_FALSE(c.engine_sound->is_playing());
    // One play in over five seconds of running shows that the sound is started once and not again
    // on each frame.
    EXPECT_EQ(c.engine_sound->play_count(), 1u);
}

TEST_F(Controls, TheCabDoorSwingsOpenAndBack) {
    // The closed door is already turned by 10 degrees, so opening has to add 90 to that pose,
    // giving 100, instead of setting a fixed angle.
    const auto closed = engine::Quaternion::euler(0, 10, 0);
    leaf->transform().local_rotation = closed;
    auto& doors = *c.doors_controller;
    doors.open_right_cabin_door();
    EXPECT_TRUE(doors.is_right_cabin_door_open());
    EXPECT_NEAR(leaf->transform().local_euler_angles().y, 100, 1e-3f);
    // Turning from the current pose again would give 190 degrees.
    doors.open_right_cabin_door();
    EXPECT_NEAR(leaf->transform().local_euler_angles().y, 100, 1e-3f) << "opening an open door changes nothing";
    doors.close_right_cabin_door();
    EXPECT_FALSE(doors.is_right_cabin_door_open());
    EXPECT_EQ(leaf->transform().local_rotation, closed);
}

}  // namespace
