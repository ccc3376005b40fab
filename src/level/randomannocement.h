#pragma once
// randomannocement: plays a random station announcement every 4 s through the audio source on
// its object, for as long as that object stays active (the HUD shows it from a station's arrival
// until boarding ends). Each activation starts a fresh cycle; deactivation ends it.

#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/reflection.h"

namespace level {

class randomannocement : public engine::Component {
public:
    std::vector<engine::ClipRef> announcement;  // at least one

    void on_enable() override;
    /// Waits 4 s, plays one announcement drawn uniformly, and starts itself again.
    engine::Routine play_announcement();

    static void reflect(engine::TypeInfo<randomannocement>& t);
};

}  // namespace level
