#pragma once
// setting_state_label: prints whether the sound or the music is on, beside its toggle's picture,
// following the session's volumes every frame (so a press shows at once).

#include <string>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace frontend {

class setting_state_label : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    bool is_sound = false;
    bool is_music = false;
    std::string on_text = "ON";
    std::string off_text = "OFF";
    engine::Color on_color{0.4f, 1, 0.5f, 1};
    engine::Color off_color{1, 0.5f, 0.45f, 1};

    void update() override;

    static void reflect(engine::TypeInfo<setting_state_label>& t);
};

}  // namespace frontend
