#pragma once
// hint_column: lays the active hint panels out in one column, so that hints shown together never
// overlap, and fits a background behind the ones shown. The newest hint goes on top (the HUD
// leaves some up long after they were shown); hints shown in the same frame keep the listed order.
// Beyond max_shown the oldest wait off screen, still active, so the column never reaches the
// instruments below it; so does a hint up longer than its lifetime (a prompt that has been acted
// on but that the HUD leaves up). The hints stay where the scene put them in the hierarchy (the
// HUD switches them); only their vertical positions and the background's size change.
//
// Because the HUD leaves some hints up, showing one again is often no change of its active flag.
// A hint therefore also counts as shown anew when its text changes (a new speed limit), or when
// its cue object switches itself on (the stop timer at the next stop): it goes back on top and its
// lifetime starts again.

#include <string>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace level {

class hint_column : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> hints;  // each with a RectTransform under a shared parent
    engine::Ref<engine::GameObject> background;          // drawn before the hints; hidden with none shown
    float top = -200;                                    // reference y of the column's top edge, in the hints' parent
    float spacing = 6;                                   // between two hints
    float padding = 8;                                   // of the background around them
    int max_shown = 3;                                   // the newest this many are laid out; older ones wait off screen
    std::vector<float> lifetimes;                        // per hint, scaled seconds it is laid out once shown; 0 or none: no limit
    std::vector<engine::Ref<engine::GameObject>> cues;   // per hint, optional: switching itself on shows the hint anew

    /// After every other component has switched hints this frame.
    void late_update() override;

    static void reflect(engine::TypeInfo<hint_column>& t);

private:
    struct Seen {
        long shown_at = -1;   // the frame it was last shown anew, -1 while hidden
        float shown_for = 0;  // scaled seconds since then
        std::string text;     // its text when last seen
        bool cue_on = false;  // its cue's own active flag when last seen
    };
    /// Whether hint `i` is shown anew this frame although it was already up.
    bool shown_again(std::size_t i, Seen& seen) const;

    std::vector<Seen> seen_;
    long frame_ = 0;
};

}  // namespace level
