#pragma once
// show_value: a label showing a stored count, the coins above all. The purchase, the menu's
// first-start pass and the level win refresh the first one found in the scene.

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace frontend {

class show_value : public engine::Component {
public:
    enum class Values { Coins = 0, Airstrike = 1 };

    Values em_value = Values::Coins;
    engine::Ref<engine::Text> text_value;

    void start() override { calculate_values(); }
    void on_enable() override { calculate_values(); }

    void calculate_values();

    static void reflect(engine::TypeInfo<show_value>& t);
};

}  // namespace frontend
