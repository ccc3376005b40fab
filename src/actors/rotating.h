#pragma once
// Spins its object by fixed angles every frame (per frame, not per second).

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace actors {

class rotating : public engine::Component {
public:
    float xAngle = 0, yAngle = 0, zAngle = 0;  // degrees per frame
    bool is_self = false;                      // about the object's own axes, else the world's

    void update() override;

    static void reflect(engine::TypeInfo<rotating>& t);
};

}  // namespace actors
