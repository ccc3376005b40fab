#pragma once
// Deactivates its object a set time after each activation.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace actors {

class disable_auto_me : public engine::Component {
public:
    float time = 1;  // seconds

    void on_enable() override;
    void disable_me();

    static void reflect(engine::TypeInfo<disable_auto_me>& t);
};

}  // namespace actors
