#pragma once
// playfx: the receiver of the click feedback. Button handlers send "Click" to the main camera;
// this component there plays the click clip while sound is on.

#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/reflection.h"

namespace frontend {

class playfx : public engine::Component {
public:
    engine::ClipRef click_sound;
    engine::Ref<engine::AudioSource> audio_source;  // its own object's source, taken at start

    void start() override;
    /// One shot of click_sound over whatever plays; nothing while Sound_value <= 0.
    void Click();

    static void reflect(engine::TypeInfo<playfx>& t);
};

}  // namespace frontend
