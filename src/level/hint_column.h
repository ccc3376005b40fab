#pragma once
// hint_column: lays the active hint panels out in one column, so that hints shown together never
// overlap, and fits a background behind the ones shown. The newest hint goes on top (the HUD
// leaves some up long after they were shown); hints shown in the same frame keep the listed order.
// Beyond max_shown the oldest wait off screen, still active, so the column never reaches the
// instruments below it; so does a hint up longer than its lifetime (a prompt that has been acted
// on but that the HUD leaves up). The hints stay where the scene put them in the hierarchy (the
// HUD switches them); only their vertical positions and the background's size change.

#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace level {

class hint_column : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> hints;   // each with a RectTransform under a shared parent
    engine::Ref<engine::GameObject> background;           // drawn before the hints; hidden with none shown
    float top = -200;      // reference y of the column's top edge, in the hints' parent
    float spacing = 6;     // between two hints
    float padding = 8;     // of the background around them
    int max_shown = 3;     // the newest this many are laid out; older ones wait off screen
    std::vector<float> lifetimes;   // per hint, scaled seconds it is laid out once shown; 0 or none: no limit

    /// After every other component has switched hints this frame.
    void late_update() override;

    static void reflect(engine::TypeInfo<hint_column>& t);

private:
    std::vector<long> shown_at_;   // per hint: the frame it was last seen appearing, -1 while hidden
    std::vector<float> shown_for_;   // per hint: scaled seconds since it appeared
    long frame_ = 0;
};

}  // namespace level
