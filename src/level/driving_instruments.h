#pragma once
// driving_instruments: the speedometer and the train's controls as the driver sees them. Every
// frame it shows the speed in km/h on a text and a bar, marks the limit in force on the bar (the
// last speed board the front marker reached, else the train's maximum speed) on the bar and on the
// speed hint, and shows the engine, throttle and brake state and the level's running time. It reads the train controller
// and the speed boards; it sets nothing on them.

#include <string>
#include <vector>

#include "level/speed_board.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/rail/train_controller.h"

namespace level {

class driving_instruments : public engine::Component {
public:
    engine::Ref<engine::Text> speed_text;        // "42"
    engine::Ref<engine::Image> speed_bar;        // filled to speed / gauge_kmh
    engine::Ref<engine::GameObject> limit_mark;  // moved along speed_bar's parent to the limit
    engine::Ref<engine::Text> limit_text;        // "LIMIT 30"
    engine::Ref<engine::Text> engine_text;       // "ENGINE ON" / "ENGINE OFF"
    engine::Ref<engine::Text> throttle_text;     // "FORWARD 100%" / "IDLE" / "REVERSE 100%"
    engine::Ref<engine::Image> throttle_bar;
    engine::Ref<engine::Text> brake_text;  // "BRAKE 100%" / "BRAKE OFF"
    engine::Ref<engine::Image> brake_bar;
    engine::Ref<engine::Text> time_text;                       // running time "01:23"
    engine::Ref<engine::Text> speed_hint;                      // the hint a speed board shows, naming its limit
    std::string speed_hint_format = "SPEED LIMIT {kmh} km/h";  // "{kmh}" is replaced by the limit
    float gauge_kmh = 120;
    engine::Color normal_color{1, 1, 1, 1};
    engine::Color over_limit_color{1, 0.3f, 0.25f, 1};

    /// Finds the train and the level's speed boards.
    void start() override;
    void update() override;

    /// The limit in force, km/h.
    [[nodiscard]] float limit_kmh() const { return limit_kmh_; }
    /// Scaled seconds of driving since the panel started.
    [[nodiscard]] float running_seconds() const { return running_; }
    /// Scaled seconds the train has run above the limit in force (shown in the over-limit colour).
    [[nodiscard]] float over_limit_seconds() const { return over_limit_; }

    /// "mm:ss" of whole seconds (negative counts as 0).
    [[nodiscard]] static std::string clock_text(float seconds);

    static void reflect(engine::TypeInfo<driving_instruments>& t);

private:
    void follow_limit();
    void show_speed(const rail::TrainController& train);
    void show_controls(const rail::TrainController& train);

    engine::Ref<rail::TrainController> train_;
    engine::Ref<engine::GameObject> front_;
    std::vector<engine::Ref<speed_board>> boards_;
    float limit_kmh_ = 0;
    float running_ = 0;
    float over_limit_ = 0;
};

}  // namespace level
