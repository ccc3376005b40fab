#pragma once
// spirite_change: a sound or music toggle button showing its on or off picture.

#include "platform/engine/assets.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace frontend {

class spirite_change : public engine::Component {
public:
    engine::Ref<engine::Image> source_image;
    engine::Sprite image1;  // on
    engine::Sprite image2;  // off
    bool is_sound = false;
    bool is_music = false;

    /// Shows the current volumes; a button with both flags ends with the music state.
    void start() override;
    /// With is_sound: image1 for n = 1, image2 for any other n; without it nothing.
    void sound_sprite_change(int n);
    void music_sprite_change(int n);

    static void reflect(engine::TypeInfo<spirite_change>& t);

private:
    void show(bool on);
};

}  // namespace frontend
