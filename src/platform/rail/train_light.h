#pragma once
// A lamp on a locomotive or wagon. The component's enabled flag is the lamp's on/off state; the
// engine stores the rest for the desktop front end to draw.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/math/color.h"

namespace rail {

class TrainLight : public engine::Component {
public:
    engine::Color color{1, 0.95f, 0.8f, 1};
    float intensity = 1;  // relative brightness, 0..
    float range = 20;     // metres

    static void reflect(engine::TypeInfo<TrainLight>& t);
};

/// A group of lamps switched together (the external or the internal lights of one vehicle).
using LightGroup = std::vector<engine::Ref<TrainLight>>;

/// Flips the enabled state of every lamp of the group; a dead lamp throws NullReferenceError.
void toggle_group(const LightGroup& group);

}  // namespace rail
