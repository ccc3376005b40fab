#pragma once
// hint_column: lays the active hint panels out in one column, top down in the order listed, so
// that hints shown together never overlap, and fits a background behind the ones shown. The
// hints stay where the scene put them in the hierarchy (the HUD switches them); only their
// vertical positions and the background's size change.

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

    /// After every other component has switched hints this frame.
    void late_update() override;

    static void reflect(engine::TypeInfo<hint_column>& t);
};

}  // namespace level
