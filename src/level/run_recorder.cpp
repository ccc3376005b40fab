/*
 * Follows one run from the first frame the in-game panel is visible to the frame an outcome panel
 * appears, then stores it once. start fills the references left empty and collects the junction
 * zones. update notes the start time and tracks the nose through the junctions; late_update closes
 * the last junction, builds the record, compares it with the stored history and only then adds it.
 * done_ stops both per-frame methods afterwards, and without a hud neither does anything.
 */
#include "level/run_recorder.h"

#include <chrono>
#include <cmath>

#include "level/zone_geometry.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"

namespace level {

namespace {

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Looks at the panel's own flag, not its parents'; an unassigned panel counts as not shown.
bool panel_shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->active_self(); }

// Reasons without a case of their own, Reason::none included, are recorded as destroyed.
const char* fail_reason(level_report::Reason r) {
    switch (r) {
        case level_report::Reason::overran: return state::run_reason::overran;
        case level_report::Reason::wrong_track: return state::run_reason::wrong_track;
        case level_report::Reason::off_rails: return state::run_reason::off_rails;
        default: return state::run_reason::destroyed;
    }
}

}  // namespace

void run_recorder::start() {
    if (!hud) {
        if (auto o = world().find_with_tag("ingamegui")) hud = o->get_component<ingamegui>();
    }
    if (!report) report = world().find_object_of_type<level_report>();
    if (!instruments) instruments = world().find_object_of_type<driving_instruments>();
    front_ = world().find_with_tag("font");
    junctions_.clear();
    for (auto& z : world().find_objects_of_type<stationEntryExit>())
        if (z->is_change_track) junctions_.push_back({z, false});
    if (new_best_mark) new_best_mark->set_active(false);
}

// Records the side, and whether the zone's flag for that side is set: left guides active at a zone
// with is_left_track false give "left" and false. The first object of a set stands for the whole
// set; the right set is used, inverted, when the left has none. With neither, nothing is recorded.
void run_recorder::note_choice(const Junction& j) {
    if (!j.zone || !hud) return;
    // The branch routed now is the one the train takes: the guides of one side are active.
    bool left;
    if (!hud->left_track.empty() && hud->left_track[0])
        left = hud->left_track[0]->active_self();
    else if (!hud->right_track.empty() && hud->right_track[0])
        left = !hud->right_track[0]->active_self();
    else
        return;
    choices_.push_back({j.zone->game_object().name, left ? "left" : "right", left ? j.zone->is_left_track : j.zone->is_right_track});
}

void run_recorder::watch_junctions() {
    // Looked up again only while it is missing: a train switched or shown later has a new marker.
    if (!front_ || !front_->active_in_hierarchy()) front_ = world().find_with_tag("font");
    if (!front_) return;
    const engine::Vector3 nose = front_->transform().position();
    for (std::size_t i = 0; i < junctions_.size(); ++i) {
        Junction& j = junctions_[i];
        if (j.reached || !j.zone || !j.zone->game_object().active_in_hierarchy()) continue;
        const auto place = place_in_zone(j.zone->game_object(), nose);
        if (!place || !place->inside) continue;
        // Each junction counts once, so staying inside or coming back adds no second choice.
        j.reached = true;
        // The choice is read late, so a side picked after entering still counts. Entering junction
        // 1 notes junction 0 and leaves 1 waiting.
        if (waiting_ >= 0) note_choice(junctions_[static_cast<std::size_t>(waiting_)]);
        waiting_ = static_cast<int>(i);
    }
}

void run_recorder::update() {
    if (done_ || !hud) return;
    // Zero means not started yet, so the time is taken once and later hiding of the panel does not
    // move it.
    if (started_at_ == 0 && hud->ingame_panel && hud->ingame_panel->active_in_hierarchy()) started_at_ = unix_now();
    watch_junctions();
}

// Without a report, time, coins and stops keep the record's defaults and a failure is stored as
// destroyed.
state::RunRecord run_recorder::finished_run(bool won) const {
    state::RunRecord run;
    run.level = state::GameManager_1_flags::level_no;
    run.started_at = started_at_ != 0 ? started_at_ : unix_now();
    run.result = won ? state::run_won : state::run_failed;
    run.reason = won ? state::run_reason::arrived : fail_reason(report ? report->reason() : level_report::Reason::none);
    if (report) {
        run.seconds = report->running_seconds();
        run.coins = report->coins_earned();
        for (const auto& s : report->stop_results()) {
            state::StopRecord stop{s.name, std::nullopt};
            // Keeps two decimals: 1.237 becomes 123.7, rounds to 124 and is stored as 1.24. A stop
            // without an offset stays empty.
            if (s.offset) stop.offset = std::round(*s.offset * 100.0) / 100.0;
            run.stops.push_back(std::move(stop));
        }
    }
    run.junctions = choices_;
    if (instruments) run.over_limit_seconds = instruments->over_limit_seconds();
    return run;
}

std::string run_recorder::comparison(const state::RunRecord& run, const std::optional<state::RunRecord>& best, bool& new_best) {
    const std::string time = state::run_time_text(run.seconds);
    // Strictly faster: equalling the best time is not a new best. A first win always is.
    new_best = run.won() && (!best || run.seconds < best->seconds);
    if (new_best)
        return best ? "NEW BEST " + time + " \u2014 was " + state::run_time_text(best->seconds)
                    : "NEW BEST " + time + " \u2014 first win of this level";
    if (!run.won())
        return best ? "Best " + state::run_time_text(best->seconds) + " \u2014 this run failed at " + time
                    : "No win on this level yet \u2014 this run failed at " + time;
    // Reached only by a win that did not beat the best, so best holds a value here.
    return "Best " + state::run_time_text(best->seconds) + " \u2014 this run " + time;
}

void run_recorder::late_update() {
    // After the delayed calls of the frame, which show the outcome screens and pay the coins.
    if (done_ || !hud) return;
    // Success takes precedence if both panels are active.
    const bool won = panel_shown(hud->success_panel);
    if (!won && !panel_shown(hud->fail_panel)) return;
    done_ = true;
    auto& prefs = world().prefs();
    // The last junction has no successor to trigger its note, so the end of the run does it.
    if (waiting_ >= 0) note_choice(junctions_[static_cast<std::size_t>(waiting_)]);
    const state::RunRecord run = finished_run(won);
    // Read before record_run below; otherwise this run would be in the history and be compared
    // with itself.
    const auto before = state::history(prefs.runs().all());
    bool new_best = false;
    const std::string line = comparison(run, state::best_run(before.runs, run.level), new_best);
    if (auto& text = won ? win_best : fail_best) text->text = line;
    if (won && new_best_mark) new_best_mark->set_active(new_best);
    state::record_run(prefs, run);
}

void run_recorder::reflect(engine::TypeInfo<run_recorder>& t) {
    t.field("hud", &run_recorder::hud)
        .field("report", &run_recorder::report)
        .field("instruments", &run_recorder::instruments)
        .field("win_best", &run_recorder::win_best)
        .field("fail_best", &run_recorder::fail_best)
        .field("new_best_mark", &run_recorder::new_best_mark);
}

}  // namespace level
