/*
 * Connects the on-screen driving controls to the train. start finds the train with its doors and
 * key input, and the stored layout then decides whether keys or sliders are in charge; update
 * copies the sliders only in slider mode and while the key input is off. Most button handlers act
 * directly on the train and ignore the press when there is none, while the brake and cabin door
 * handlers go through brakeSlider and _doorController.
 */
#include "level/DemoUI_v3.h"

#include <string>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace level {

namespace {
// These stored values are also the positions of the two control sets in controlls.
constexpr int button_mode = 0;
constexpr int slider_mode = 1;
}  // namespace

void DemoUI_v3::start() {
    // Done before the search for the train, so the brake starts released on a panel without one
    // too.
    brakeSlider->set_value(0);
    // Kept only for a panel that finds no train; a found train's own doors controller replaces it.
    _doorController = game_object().get_component<rail::DoorsController>();

    auto player = world().find_with_tag("Player");
    // A missing player gives an empty train, so the single test below covers that case.
    train = player ? player->get_component<rail::TrainController>() : engine::Ref<rail::TrainController>();
    if (!train) return;

    _doorController = train->doors_controller;
    _playerInput = train->player_input();

    const int control = state::keys::control.get(world().prefs());
    if (control == slider_mode || control == button_mode) {
        // Everything this mode needs is looked up before anything changes, so a short or broken
        // control set list leaves the panel as authored instead of half switched.
        auto& input = *_playerInput;
        auto& button_set = *engine::at(controlls, 0, "controlls");
        // Both sets are fetched whichever mode is chosen, because one is shown and the other
        // hidden.
        auto& slider_set = *engine::at(controlls, 1, "controlls");
        const bool sliders = control == slider_mode;
        // Key input and sliders are kept opposite: slider mode turns the keys off, and update
        // relies on that to know the sliders are in charge.
        input.set_enabled(!sliders);
        is_slider_control = sliders;
        slider_set.set_active(sliders);
        button_set.set_active(!sliders);
    } else {
        // The controls stay as the scene authored them; the help text is still useful.
        engine::log().error("game", "DemoUI_v3 on '" + game_object().name + "': stored \"control\" " + std::to_string(control) +
                                        " is neither 0 (buttons) nor 1 (sliders); no control set switched");
    }

    ConfigureInputText();
}

void DemoUI_v3::update() {
    if (!is_slider_control || !train) return;
    // Another component may hand the train back to the keys; the sliders then keep out of the way.
    if (_playerInput && _playerInput->enabled()) return;

    auto& t = *train;
    if (maxSpeedSlider) t.max_speed = maxSpeedSlider->value();
    if (accelerationSlider) t.acceleration = accelerationSlider->value();
    // Copied before the brake is handled, so a change of the toggle takes effect in the same
    // frame.
    if (automaticBrakes) t.automatic_brakes = automaticBrakes->is_on();
    if (brakeSlider) {
        // The direction of the copy depends on the brake mode. Under automatic brakes the slider
        // is locked and shows the train's brake; otherwise a slider at 0.5 sets the brake to 0.5.
        brakeSlider->set_enabled(!t.automatic_brakes);
        if (t.automatic_brakes)
            brakeSlider->set_value(t.brake);
        else
            t.brake = brakeSlider->value();
    }
}

void DemoUI_v3::ToggleEngine() {
    if (train) train->engine_on = !train->engine_on;
}

void DemoUI_v3::ToggleLights() {
    if (train) train->toggle_lights();
}

void DemoUI_v3::ToggleInternalLights() {
    if (train) train->toggle_internal_lights();
}

void DemoUI_v3::Honk() {
    if (train) train->honk();
}

void DemoUI_v3::ToggleBell() {
    if (train) train->toggle_bell();
}

// Asks the controller for the door's state instead of keeping a flag, so a door moved by other
// means is still toggled the right way. It needs no train if the panel's own object has a doors
// controller.
void DemoUI_v3::CabinDoor() {
    if (_doorController->is_right_cabin_door_open())
        _doorController->close_right_cabin_door();
    else
        _doorController->open_right_cabin_door();
}

// Moves the slider only. In slider mode the next update carries the 1 to the train, but under
// automatic brakes that update puts the slider back to the train's own brake value.
void DemoUI_v3::brack_btn_pressed_down() { brakeSlider->set_value(1); }

void DemoUI_v3::brack_btn_pressed_up() { brakeSlider->set_value(0); }

// Replaces the whole text with the bindings as they are at the time of the call; a binding changed
// later shows only after another call.
void DemoUI_v3::ConfigureInputText() {
    if (!playerInputText || !_playerInput) return;
    const auto& k = _playerInput->key_bindings;
    const std::string nl = "\n";
    playerInputText->text = "Engines: " + k.toggle_engine + nl + "Forward: " + k.forward + nl + "Reverse: " + k.reverse + nl +
                            "Speed (+): " + k.speed_up + nl + "Speed (-): " + k.speed_down + nl + "Brakes: " + k.brakes + nl +
                            "Lights: " + k.lights + nl + "Cabin Lights: " + k.internal_lights + nl + "Honk: " + k.honk + nl +
                            "Bell: " + k.bell + nl + "Cabin Door: " + k.right_cabin_door + nl;
}

// Registering the handlers by name lets them be reached without a C++ reference to this class;
// start and update are overrides and are not listed.
void DemoUI_v3::reflect(engine::TypeInfo<DemoUI_v3>& t) {
    t.field("train", &DemoUI_v3::train)
        .field("maxSpeedSlider", &DemoUI_v3::maxSpeedSlider)
        .field("accelerationSlider", &DemoUI_v3::accelerationSlider)
        .field("brakeSlider", &DemoUI_v3::brakeSlider)
        .field("automaticBrakes", &DemoUI_v3::automaticBrakes)
        .field("playerInputText", &DemoUI_v3::playerInputText)
        .field("_doorController", &DemoUI_v3::_doorController)
        .field("_playerInput", &DemoUI_v3::_playerInput)
        .field("controlls", &DemoUI_v3::controlls)
        .field("is_slider_control", &DemoUI_v3::is_slider_control)
        .method("ToggleEngine", &DemoUI_v3::ToggleEngine)
        .method("ToggleLights", &DemoUI_v3::ToggleLights)
        .method("ToggleInternalLights", &DemoUI_v3::ToggleInternalLights)
        .method("Honk", &DemoUI_v3::Honk)
        .method("ToggleBell", &DemoUI_v3::ToggleBell)
        .method("CabinDoor", &DemoUI_v3::CabinDoor)
        .method("brack_btn_pressed_down", &DemoUI_v3::brack_btn_pressed_down)
        .method("brack_btn_pressed_up", &DemoUI_v3::brack_btn_pressed_up)
        .method("ConfigureInputText", &DemoUI_v3::ConfigureInputText);
}

}  // namespace level
