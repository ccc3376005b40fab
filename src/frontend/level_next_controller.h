#pragma once
// level_next_controller: the level buttons laid out on pages, `level_in_panel` levels a page, pages
// at Panels[1..]. On enable it opens the page that holds the highest open level; the next and
// previous buttons wrap around. A page's animator learns by "prev" and "next" from which side it
// was reached.

#include <vector>

#include "platform/engine/reflection.h"

namespace frontend {

class level_next_controller : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Panels;
    int level_in_panel = 0;
    int count = 1;    // the page shown
    int temp = 0;     // "unlock_level" as last read
    float value = 0;  // temp / level_in_panel

    void on_enable() override { active_panel(); }

    void active_panel();
    void next_btn();
    void pre_btn();

    static void reflect(engine::TypeInfo<level_next_controller>& t);

private:
    /// `count` := the page that is shown, when one is.
    void follow_shown_page();
    void off_pages();
    void show(bool from_prev_side);
};

}  // namespace frontend
