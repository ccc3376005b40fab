#pragma once
// A button stub: its pointer events only log.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace actors {

class runFast : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;  // not used

    void Pointer_Down();
    void Pointer_Up();
    void pressed();

    static void reflect(engine::TypeInfo<runFast>& t);
};

}  // namespace actors
