#pragma once
// records_panel: the menu's page of the driver's record. It shows one level at a time (the one
// played last when it opens; the arrows step through all levels): the level's best run (its fastest
// win) with where the train came to rest at each stop and the branches it took, and its last five
// runs, newest first. It reads the store's run log and writes nothing.

#include <string>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "state/run_records.h"

namespace frontend {

class records_panel : public engine::Component {
public:
    engine::Ref<engine::Text> level_text;    // "LEVEL 3"
    engine::Ref<engine::Text> best_time;     // "2:41", or "—" without a win
    engine::Ref<engine::Text> best_details;  // when, coins, time over the limit, stops, junctions
    /// One row per run, newest first; each shows its run in the texts of its children "When",
    /// "Result", "Time", "Coins" and "Reason" (a missing one is skipped). Rows without a run hide.
    std::vector<engine::Ref<engine::GameObject>> last_rows;
    engine::Ref<engine::Text> empty_text;  // shown when the level has no runs
    engine::Color win_color{0.6f, 1, 0.6f, 1};
    engine::Color fail_color{1, 0.6f, 0.55f, 1};
    int level_no = 1;  // the level shown

    /// Opens the panel in place of the main menu panel, on the level played last.
    void show_records();
    /// Back to the main menu panel.
    void back_pressed();
    void next_level_pressed();
    void previous_level_pressed();
    /// Fills the texts for `level_no` from the store.
    void refresh();

    /// "+50 coins", "no coins".
    [[nodiscard]] static std::string coins_text(int coins);

    static void reflect(engine::TypeInfo<records_panel>& t);

private:
    void step_level(int by);
    void show_row(engine::GameObject& row, const state::RunRecord& run) const;
    void click();
};

}  // namespace frontend
