/*
 * Fills the record page from the stored run log, one level at a time. Opening the page picks the
 * level and the arrow handlers step it; both then go through refresh, which reads the log anew,
 * works out the best and the latest runs of level_no and writes them into the texts. No runs are
 * kept between calls, so level_no must be settled before refresh.
 */
#include "frontend/records_panel.h"

#include <fmt/format.h>

#include "frontend/MainMenu.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "state/progress.h"
#include "state/session_flags.h"

namespace frontend {

namespace {

// Changes ASCII letters only, whatever the locale; other bytes, including those of multi-byte
// UTF-8 characters, pass through unchanged.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

// The + in the format writes the sign of gains as well: 50 gives "+50 coins" and -20 gives "-20
// coins". Zero has its own words because it would otherwise read "+0 coins".
std::string records_panel::coins_text(int coins) { return coins == 0 ? "no coins" : fmt::format("{:+} coins", coins); }

void records_panel::show_row(engine::GameObject& row, const state::RunRecord& run) const {
    // The first of each pair is the name of a child object in the scene's row, so a change here
    // needs the same change there.
    const std::pair<const char*, std::string> columns[] = {{"When", state::started_text(run.started_at)},
                                                           {"Result", upper(run.result)},
                                                           {"Time", state::run_time_text(run.seconds)},
                                                           {"Coins", coins_text(run.coins)},
                                                           {"Reason", state::reason_text(run.reason)}};
    for (const auto& [name, words] : columns) {
        if (auto* child = row.find_child(name)) {
            if (auto text = child->get_component<engine::Text>()) {
                text->text = words;
                text->color = run.won() ? win_color : fail_color;
            }
        }
    }
}

void records_panel::click() {
    if (auto camera = world().find_with_tag("MainCamera")) camera->send_message("Click", false);
}

void records_panel::show_records() {
    if (auto menu = world().find_object_of_type<MainMenu>(); menu && menu->mainmenu_panel) menu->mainmenu_panel->set_active(false);
    const auto runs = state::history(world().prefs().runs().all()).runs;
    const int chosen = state::GameManager_1_flags::level_no;
    // The newest run in the log decides the level. With an empty log the level chosen in this
    // session is used if it is in range; otherwise level_no keeps its value.
    if (!runs.empty())
        level_no = runs.back().level;
    else if (chosen >= 1 && chosen <= state::level_count)
        level_no = chosen;
    // Activating the panel does not fill it, as this class has no enable hook; hence the explicit
    // refresh.
    game_object().set_active(true);
    refresh();
    click();
}

void records_panel::back_pressed() {
    game_object().set_active(false);
    if (auto menu = world().find_object_of_type<MainMenu>(); menu && menu->mainmenu_panel) menu->mainmenu_panel->set_active(true);
    click();
}

void records_panel::step_level(int by) {
    // Round the levels: after the last comes the first.
    const int n = state::level_count;
    // level_no can also be set through its reflected field, so a value out of range counts as
    // level 1 before the step.
    const int from = level_no >= 1 && level_no <= n ? level_no : 1;
    // Steps on zero-based numbers; adding n keeps the left side of % from going negative. From
    // level 1 a step of -1 gives (0 - 1 + n) % n + 1 = n, and from level n a step of 1 gives 1.
    level_no = (from - 1 + by + n) % n + 1;
    refresh();
    click();
}

void records_panel::next_level_pressed() { step_level(1); }

void records_panel::previous_level_pressed() { step_level(-1); }

void records_panel::refresh() {
    const auto runs = state::history(world().prefs().runs().all()).runs;
    const auto best = state::best_run(runs, level_no);
    // The number of rows in the scene sets how many runs are asked for.
    const auto last = state::last_runs(runs, level_no, last_rows.size());
    if (level_text) level_text->text = fmt::format("LEVEL {}", level_no);
    if (best_time) best_time->text = best ? state::run_time_text(best->seconds) : "\u2014";
    if (best_details) {
        // Three cases: a win shows its details, runs without a win show the sentence, and no runs
        // leave this blank because empty_text speaks then.
        best_details->text =
            best           ? fmt::format("won {}   \u00b7   {}   \u00b7   over the limit {}\nStops: {}\nJunctions: {}",
                                         state::started_text(best->started_at), coins_text(best->coins),
                                         state::run_time_text(best->over_limit_seconds), state::stops_text(*best), state::junctions_text(*best))
            : last.empty() ? std::string()
                           : "No win on this level yet.";
    }
    if (empty_text) {
        empty_text->text = fmt::format("No runs of level {} yet.", level_no);
        empty_text->game_object().set_active(last.empty());
    }
    for (std::size_t i = 0; i < last_rows.size(); ++i) {
        auto& row = last_rows[i];
        if (!row) continue;
        // With five rows and two runs, rows 0 and 1 are filled and rows 2 to 4 are hidden.
        row->set_active(i < last.size());
        if (i < last.size()) show_row(*row, last[i]);
    }
}

void records_panel::reflect(engine::TypeInfo<records_panel>& t) {
    t.field("level_text", &records_panel::level_text)
        .field("best_time", &records_panel::best_time)
        .field("best_details", &records_panel::best_details)
        .field("last_rows", &records_panel::last_rows)
        .field("empty_text", &records_panel::empty_text)
        .field("win_color", &records_panel::win_color)
        .field("fail_color", &records_panel::fail_color)
        .field("level_no", &records_panel::level_no)
        .method("show_records", &records_panel::show_records)
        .method("back_pressed", &records_panel::back_pressed)
        .method("next_level_pressed", &records_panel::next_level_pressed)
        .method("previous_level_pressed", &records_panel::previous_level_pressed)
        .method("refresh", &records_panel::refresh);
}

}  // namespace frontend
