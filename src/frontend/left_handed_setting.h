#pragma once
// left_handed_setting: the settings button for the mirrored driving panel. It shows the stored
// choice ("left_handed", 0 or 1) as its label and picture, and `toggle_pressed` flips it.

#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace frontend {

class left_handed_setting : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> picture;  // optional
    engine::Sprite on_sprite;
    engine::Sprite off_sprite;
    std::string on_text = "LEFT-HANDED: ON";
    std::string off_text = "LEFT-HANDED: OFF";

    void start() override;
    /// Stores the other choice, shows it and sends the click feedback.
    void toggle_pressed();

    static void reflect(engine::TypeInfo<left_handed_setting>& t);

private:
    void show(bool on);
};

}  // namespace frontend
