#pragma once
// The driving control panel. At start it finds the train, picks button or slider mode from the
// stored "control" layout and shows that mode's control set; in slider mode it copies the sliders
// into the train controller every frame. Its operations are bound to the panel's buttons.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/rail/doors_controller.h"
#include "platform/rail/player_input.h"
#include "platform/rail/train_controller.h"

namespace level {

class DemoUI_v3 : public engine::Component {
public:
    engine::Ref<rail::TrainController> train;        // found at start on the object tagged "Player"
    engine::Ref<engine::Slider> maxSpeedSlider;      // km/h; optional
    engine::Ref<engine::Slider> accelerationSlider;  // throttle -1..1; optional
    engine::Ref<engine::Slider> brakeSlider;         // brake 0..1, a read-out under automatic brakes; required
    engine::Ref<engine::Toggle> automaticBrakes;     // optional
    engine::Ref<engine::Text> playerInputText;       // key-binding help; optional
    engine::Ref<rail::DoorsController> _doorController;
    engine::Ref<rail::PlayerInput> _playerInput;
    std::vector<engine::Ref<engine::GameObject>> controlls;  // 0 button mode set, 1 slider mode set
    bool is_slider_control = false;

    void start() override;
    /// Slider mode: sliders to the train, unless the player input has been enabled meanwhile.
    void update() override;

    void ToggleEngine();
    void ToggleLights();
    void ToggleInternalLights();
    void Honk();
    void ToggleBell();
    /// Opens the right cabin door when closed, else closes it.
    void CabinDoor();
    /// Brake button held: brake slider to 1; released: to 0.
    void brack_btn_pressed_down();
    void brack_btn_pressed_up();
    /// Writes the key-binding help text when the text widget and the player input exist.
    void ConfigureInputText();

    static void reflect(engine::TypeInfo<DemoUI_v3>& t);
};

}  // namespace level
