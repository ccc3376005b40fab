#pragma once
// lightonoff: a trigger zone at a platform that shows its passengers while the train runs
// alongside: the front marker ("font") entering shows them, the rear marker ("back") hides them.

#include "platform/engine/reflection.h"

namespace level {

class lightonoff : public engine::Component {
public:
    bool is_font = false;  // the front marker entering shows `passeneger`
    bool is_back = false;  // the rear marker entering hides `passeneger`
    engine::Ref<engine::GameObject> passeneger;

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;

    static void reflect(engine::TypeInfo<lightonoff>& t);
};

}  // namespace level
