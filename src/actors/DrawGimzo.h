#pragma once
// A waypoint marker: a sphere an editing or debug view may draw. No effect on the running game.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/math/color.h"

namespace actors {

class DrawGimzo : public engine::Component {
public:
    float size = 1;        // sphere radius
    engine::Color colors;  // drawn at full opacity, whatever its alpha

    static void reflect(engine::TypeInfo<DrawGimzo>& t);
};

}  // namespace actors
