#pragma once
// hand_layout: mirrors the driving panel for left-handed players. When it starts with the
// preference "left_handed" at 1, every listed widget is moved to the other side of the screen
// (its offset and anchor flipped left to right); with 0 the scene's layout stays as authored.

#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace level {

class hand_layout : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> mirrored;  // widgets with a RectTransform

    void start() override;
    /// Flips every listed widget once.
    void mirror();

    static void reflect(engine::TypeInfo<hand_layout>& t);
};

}  // namespace level
