// The driving panel: the driving mode from the stored layout, the slider copy with its skip rules,
// the brake button, the button operations and the key-binding help text.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/DemoUI_v3.h"
#include "level/register_types.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/rail/doors_controller.h"
#include "platform/rail/player_input.h"
#include "platform/rail/rail_sensor_base.h"
#include "platform/rail/register_types.h"
#include "platform/rail/train_controller.h"
#include "platform/rail/train_light.h"
#include "support/log_lines.h"

namespace {

using engine::Ref;

using support::errors;

// Builds a small world with a train and a driving panel, steps it in fixed frames and checks what
// the panel writes to the train, its own widgets and the log. Tests either call start() or do its
// steps by hand when they must change something before the first frame, since that frame is where
// the stored layout takes effect. Slider tests then set widgets, run a frame and read the train.
// Every test ends with the log check in TearDown.
class DemoUI : public testing::Test {
protected:
    // Both registrations come before any component is added. Clearing the log matters because it
    // is shared by the whole process: lines left by an earlier test would otherwise be counted
    // here.
    DemoUI() {
        rail::register_types();
        level::register_types();
        engine::log().set_terminal(false);
        engine::log().clear();
    }
    // A test that expects an error clears expect_clean_log first; for the others a single error
    // line fails the test even when its own checks pass.
    void TearDown() override {
        if (expect_clean_log) {
            EXPECT_EQ(errors(), std::vector<std::string>{});
        }
    }

    /// A locomotive tagged "Player" standing on open ground, with its player input, doors,
    /// one lamp of each group, a horn and a bell.
    void add_train() {
        loco = world.create_object("Loco");
        loco->set_tag("Player");
        train = loco->add_component<rail::TrainController>();
        // One sensor per side, each on its own child object; the side name decides which of the
        // two train fields receives it.
        for (auto* side : {"Left", "Right"}) {
            auto s = world.create_object(side, loco.get())->add_component<rail::RailSensorBase>();
            (std::string(side) == "Left" ? train->left_sensor : train->right_sensor) = s;
        }
        input = loco->add_component<rail::PlayerInput>();
        train->doors_controller = loco->add_component<rail::DoorsController>();
        train->external_lights.push_back(world.create_object("HeadLamp", loco.get())->add_component<rail::TrainLight>());
        train->internal_lights.push_back(world.create_object("CabLamp", loco.get())->add_component<rail::TrainLight>());
        // The clip length decides how long the source counts as playing, so the horn (2) and the
        // bell (60) are both still sounding when a test checks them without running a frame.
        auto source = [&](const char* name, float length) {
            auto s = world.create_object(name, loco.get())->add_component<engine::AudioSource>();
            s->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{name, length});
            return s;
        };
        train->horn = source("Horn", 2);
        train->bell = source("Bell", 60);
    }

    /// The panel with every widget; both control sets start active, as neither mode leaves them.
    void add_panel() {
        panel = world.create_object("DrivingPanel");
        auto widget = [&](const char* name) { return world.create_object(name, panel.get()); };
        button_set = widget("ButtonControls");
        slider_set = widget("SliderControls");
        max_speed = widget("MaxSpeed")->add_component<engine::Slider>();
        // Wide enough for the speeds the tests set, 55 and 30.
        max_speed->max_value = 120;
        throttle = widget("Throttle")->add_component<engine::Slider>();
        // Lets the throttle slider go below zero.
        throttle->min_value = -1;
        brake = widget("Brake")->add_component<engine::Slider>();
        auto_brakes = widget("AutoBrakes")->add_component<engine::Toggle>();
        help = widget("Help")->add_component<engine::Text>();
        ui = panel->add_component<level::DemoUI_v3>();
        ui->maxSpeedSlider = max_speed;
        ui->accelerationSlider = throttle;
        ui->brakeSlider = brake;
        ui->automaticBrakes = auto_brakes;
        ui->playerInputText = help;
        // The order carries meaning: index 0 is the set shown for stored value 0 and index 1 the
        // set shown for stored value 1. Swapping them would make the panel show the wrong widgets
        // for the mode.
        ui->controlls = {button_set, slider_set};
    }

    /// Stores the layout (none when empty), builds the scene and runs the start frame.
    void start(std::optional<int> control, bool with_train = true) {
        if (control) world.prefs().set_int("control", *control);
        if (with_train) add_train();
        add_panel();
        frame();
    }
    // Steps are a fixed 1/60 long, so results do not depend on how fast the test machine runs.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }

    engine::World world;
    // Read only in TearDown, so a test may clear it at any point in its body.
    bool expect_clean_log = true;
    Ref<engine::GameObject> loco, panel, button_set, slider_set;
    Ref<rail::TrainController> train;
    Ref<rail::PlayerInput> input;
    Ref<engine::Slider> max_speed, throttle, brake;
    Ref<engine::Toggle> auto_brakes;
    Ref<engine::Text> help;
    Ref<level::DemoUI_v3> ui;
};

// One stored layout and the state it must lead to. An empty control means the preference was never
// written, which is a different case from a stored 0.
struct ModeCase {
    const char* name;
    std::optional<int> control;
    bool sliders, input_enabled, button_set_active, slider_set_active;
};

class DemoUIMode : public DemoUI, public testing::WithParamInterface<ModeCase> {};

// Does the work of start() by hand, because the player input has to be disabled before the first
// frame to show which layouts turn it on again.
TEST_P(DemoUIMode, StoredControlPicksTheDrivingMode) {
    const auto& c = GetParam();
    // The first operand guards the dereference: for the absent case it is false and the value is
    // not read. Of the four cases only the stored 2 makes this true.
    const bool other_value = c.control && *c.control != 0 && *c.control != 1;
    expect_clean_log = !other_value;
    add_train();
    input->set_enabled(false);  // as authored; only a mode changes it
    if (c.control) world.prefs().set_int("control", *c.control);
    add_panel();
    // 55 differs from the 80 that the train keeps when nothing is copied, so the speed check below
    // tells the two outcomes apart.
    max_speed->set_value(55);
    frame(3);

    EXPECT_EQ(ui->is_slider_control, c.sliders);
    EXPECT_EQ(input->enabled(), c.input_enabled);
    EXPECT_EQ(button_set->active_self(), c.button_set_active);
    EXPECT_EQ(slider_set->active_self(), c.slider_set_active);
    EXPECT_EQ(train->max_speed, c.sliders ? 55 : 80) << "only slider mode copies the sliders";
    EXPECT_FALSE(help->text.empty()) << "the help text follows every layout";
    if (other_value) {
        // A count of exactly one after three frames shows that the message is logged once and not
        // on each frame.
        EXPECT_EQ(engine::log().count("stored \"control\" 2"), 1);
    }
}

// An absent value must act like a stored 0. A stored 2 selects neither mode, so the input stays
// disabled as the test left it and both control sets stay active as add_panel made them.
INSTANTIATE_TEST_SUITE_P(DemoUI, DemoUIMode,
                         testing::Values(ModeCase{"Absent", std::nullopt, false, true, true, false},
                                         ModeCase{"Buttons", 0, false, true, true, false}, ModeCase{"Sliders", 1, true, false, false, true},
                                         ModeCase{"OtherValue", 2, false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The copy depends on the player input being disabled at that moment, not just on the mode chosen
// at the start: it stops when the input is enabled and resumes when it is disabled.
TEST_F(DemoUI, SliderModeCopiesTheSlidersUntilThePlayerInputIsBack) {
    start(1);
    max_speed->set_value(55);
    throttle->set_value(0.5f);
    brake->set_value(0.3f);
    frame();
    EXPECT_EQ(train->max_speed, 55);
    EXPECT_EQ(train->acceleration, 0.5f);
    EXPECT_FLOAT_EQ(train->brake, 0.3f);
    EXPECT_FALSE(train->automatic_brakes);
    EXPECT_TRUE(brake->enabled());

    input->set_enabled(true);  // another component hands the train back to the keys
    max_speed->set_value(30);
    auto_brakes->set_is_on(true);
    // Slider and toggle have already changed, so the old 55 and false below prove that the copy
    // was skipped for these frames.
    frame(2);
    EXPECT_EQ(train->max_speed, 55);
    EXPECT_FALSE(train->automatic_brakes);

    // No widget is touched here. The 30 and the switched-on toggle set during the pause are picked
    // up by the next frame, because the copy reads current widget values and does not wait for a
    // change.
    input->set_enabled(false);
    frame();
    EXPECT_EQ(train->max_speed, 30);
    EXPECT_TRUE(train->automatic_brakes);
}

// With automatic brakes on, the value flows from the train to the slider; with them off, it flows
// from the slider to the train. The slider is enabled only in the second case.
TEST_F(DemoUI, AutomaticBrakesTurnTheBrakeSliderIntoAReadOut) {
    start(1);
    auto_brakes->set_is_on(true);
    throttle->set_value(0);
    // Several frames give the train's own braking time to reach the panel: throttle 0 must end as
    // brake 1 on both sides, and throttle 1 below as brake 0.
    frame(4);
    EXPECT_FALSE(brake->enabled());
    EXPECT_EQ(train->brake, 1) << "the train brakes on an idle throttle";
    EXPECT_EQ(brake->value(), 1);

    throttle->set_value(1);
    frame(4);
    EXPECT_EQ(train->brake, 0);
    EXPECT_EQ(brake->value(), 0);

    ui->brack_btn_pressed_down();
    // Checked before any frame runs: the button method moves the slider at once, and the next
    // frame replaces that value with the train's 0.
    EXPECT_EQ(brake->value(), 1);
    frame();
    EXPECT_EQ(brake->value(), 0) << "the read-out overwrites the pressed brake button";
    EXPECT_EQ(train->brake, 0);

    // The toggle goes off before the frame that reads 0.4. Were it still on, that frame would
    // write the train's brake over the slider.
    auto_brakes->set_is_on(false);
    brake->set_value(0.4f);
    frame();
    EXPECT_TRUE(brake->enabled());
    EXPECT_FLOAT_EQ(train->brake, 0.4f);
}

/// The brake button as the scene binds it: pointer down and up lists.
Ref<engine::GameObject> brake_button(engine::World& world, const Ref<engine::GameObject>& panel) {
    auto object = world.create_object("BrakeButton", panel.get());
    auto button = object->add_component<engine::Button>();
    // Bindings name the component and method as text, so renaming either in the registration
    // breaks the button without a compile error. The tests' pointer calls are what exercise these
    // names.
    button->on_pointer_down.bindings.push_back({panel, "DemoUI_v3", "brack_btn_pressed_down", {}});
    button->on_pointer_up.bindings.push_back({panel, "DemoUI_v3", "brack_btn_pressed_up", {}});
    return object;
}

// The press reaches the train in two steps: the bound method sets the slider to 1, then the
// panel's frame copies the slider to the brake.
TEST_F(DemoUI, BrakeButtonHoldsTheTrainBrakeInSliderMode) {
    start(1);
    auto button = brake_button(world, panel);
    frame();
    // An empty result is required before going on, as the checks below mean nothing if the press
    // did not arrive.
    ASSERT_EQ(world.ui().pointer_down(*button), "");
    frame();
    EXPECT_EQ(brake->value(), 1);
    EXPECT_EQ(train->brake, 1);
    frame(3);
    EXPECT_EQ(train->brake, 1) << "held";
    ASSERT_EQ(world.ui().pointer_up(*button), "");
    frame();
    EXPECT_EQ(brake->value(), 0);
    EXPECT_EQ(train->brake, 0);
}

// Same press as in slider mode, but the copy step does not run, so the slider reads 1 while the
// train's brake stays 0.
TEST_F(DemoUI, BrakeButtonOnlyMovesTheSliderInButtonMode) {
    start(0);
    auto button = brake_button(world, panel);
    frame();
    ASSERT_EQ(world.ui().pointer_down(*button), "");
    frame(2);
    EXPECT_EQ(brake->value(), 1);
    EXPECT_EQ(train->brake, 0) << "the keys drive the brake";
}

TEST_F(DemoUI, ButtonsActOnTheFoundTrain) {
    start(0);
    // A second doors controller, on the panel itself, acts as a decoy: the cabin door operation
    // must open the train's doors and leave this one shut.
    auto own_doors = panel->add_component<rail::DoorsController>();
    auto& doors = *train->doors_controller;
    auto& head = *train->external_lights[0];
    auto& cab = *train->internal_lights[0];

    // Called by name, as scene buttons do, so a missing registration fails here with the
    // operation's name in the message.
    for (const char* op : {"ToggleEngine", "ToggleLights", "ToggleInternalLights", "Honk", "ToggleBell", "CabinDoor"})
        ASSERT_TRUE(ui->call(op)) << op;
    EXPECT_TRUE(train->engine_on);
    // The lamps begin enabled, so the first toggle switches them off and the second, further down,
    // switches them on again.
    EXPECT_FALSE(head.enabled());
    EXPECT_FALSE(cab.enabled());
    EXPECT_TRUE(train->horn->is_playing());
    EXPECT_TRUE(train->bell->is_playing());
    EXPECT_TRUE(doors.is_right_cabin_door_open());
    EXPECT_FALSE(own_doors->is_right_cabin_door_open());

    ui->Honk();
    // The two plays are the first honk and the bell. No frame has run since, so the horn is still
    // playing and the extra Honk() adds nothing.
    EXPECT_EQ(world.audio().plays().size(), 2u) << "a playing horn is not restarted";
    // Honk is left out because it is no toggle; the other five must each return to the state they
    // began in.
    for (const char* op : {"ToggleEngine", "ToggleLights", "ToggleInternalLights", "ToggleBell", "CabinDoor"}) ui->call(op);
    EXPECT_FALSE(train->engine_on);
    EXPECT_TRUE(head.enabled());
    EXPECT_TRUE(cab.enabled());
    EXPECT_FALSE(train->bell->is_playing());
    EXPECT_FALSE(doors.is_right_cabin_door_open());
}

// Also relies on the clean-log check in TearDown: a missing train must not be reported as an
// error, neither at the start nor when the buttons are used.
TEST_F(DemoUI, WithoutATrainThePanelStaysInertAndTheDoorButtonUsesItsOwnDoors) {
    world.prefs().set_int("control", 1);
    // Carries the tag but no train controller, so finding the tagged object is not enough to count
    // as a train.
    world.create_object("NotATrain")->set_tag("Player");
    add_panel();
    auto own_doors = panel->add_component<rail::DoorsController>();
    // Any value other than zero would do; it makes the reset checked below visible.
    brake->set_value(0.7f);
    frame(2);

    EXPECT_EQ(brake->value(), 0) << "the brake slider is reset before the train is looked for";
    EXPECT_FALSE(ui->train);
    EXPECT_FALSE(ui->is_slider_control);
    // Both sets remain active because no mode is applied without a train, even though slider mode
    // is stored.
    EXPECT_TRUE(button_set->active_self());
    EXPECT_TRUE(slider_set->active_self());
    EXPECT_EQ(help->text, "");
    for (const char* op : {"ToggleEngine", "ToggleLights", "ToggleInternalLights", "Honk", "ToggleBell"}) ui->call(op);
    ui->CabinDoor();
    EXPECT_TRUE(own_doors->is_right_cabin_door_open());
}

// The stored 1 needs element 1 of a list that holds only element 0. The panel must detect this
// before changing anything, so neither the mode flag nor the player input may have moved.
TEST_F(DemoUI, AShortControlSetListLeavesThePanelAsAuthored) {
    expect_clean_log = false;
    add_train();
    world.prefs().set_int("control", 1);
    add_panel();
    // Replaced after add_panel() filled it but before the first frame, which is when the list is
    // used.
    ui->controlls = {button_set};
    frame(2);

    EXPECT_EQ(engine::log().count("controlls index 1"), 1);
    EXPECT_FALSE(ui->is_slider_control);
    EXPECT_TRUE(input->enabled()) << "not half switched: the keys still drive";
    EXPECT_TRUE(button_set->active_self());
}

TEST_F(DemoUI, HelpTextNamesEveryBoundKey) {
    add_train();
    // Bindings are matched by position, the first being the engine key and the last the cabin
    // door. All eleven keys differ, so two swapped entries would show up in the text.
    input->key_bindings = {"f1", "up", "down", "right", "left", "space", "l", "k", "h", "b", "o"};
    add_panel();
    frame();
    EXPECT_EQ(help->text,
              "Engines: f1\nForward: up\nReverse: down\nSpeed (+): right\nSpeed (-): left\nBrakes: space\n"
              "Lights: l\nCabin Lights: k\nHonk: h\nBell: b\nCabin Door: o\n");
}

}  // namespace
