#pragma once
// run_recorder: keeps the driver's record of the level. When the success or fail panel shows, it
// notes the finished run (level, start time, result and reason, running time, each stop's offset
// from the zone's middle, the branch taken at each junction, coins earned, time above the limit)
// in the store's run log, and tells on the outcome screen how the run compares with the level's
// best (its fastest win), with a mark on a new best. It reads what the report, the instruments and
// the HUD already know and changes nothing of the level.

#include <cstdint>
#include <string>
#include <vector>

#include "level/driving_instruments.h"
#include "level/ingamegui.h"
#include "level/level_report.h"
#include "level/stationEntryExit.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "state/run_records.h"

namespace level {

class run_recorder : public engine::Component {
public:
    engine::Ref<ingamegui> hud;                     // found by the tag "ingamegui" when empty
    engine::Ref<level_report> report;               // found in the scene when empty
    engine::Ref<driving_instruments> instruments;   // found in the scene when empty
    engine::Ref<engine::Text> win_best;             // on the success panel
    engine::Ref<engine::Text> fail_best;            // on the fail panel
    engine::Ref<engine::GameObject> new_best_mark;  // on the success panel, shown for a new best

    void start() override;
    void update() override;
    /// Records the run in the frame its outcome screen appears.
    void late_update() override;

    /// The outcome screen's line: this run against `best` (the best before it), e.g.
    /// "Best 2:41 — this run 2:55"; `new_best` tells whether this run beat it.
    [[nodiscard]] static std::string comparison(const state::RunRecord& run, const std::optional<state::RunRecord>& best, bool& new_best);

    static void reflect(engine::TypeInfo<run_recorder>& t);

private:
    struct Junction {
        engine::Ref<stationEntryExit> zone;
        bool reached = false;
    };
    void watch_junctions();
    [[nodiscard]] state::RunRecord finished_run(bool won) const;
    void note_choice(const Junction& j);

    engine::Ref<engine::GameObject> front_;  // the train's front marker (tag "font")
    std::vector<Junction> junctions_;
    std::vector<state::JunctionRecord> choices_;
    int waiting_ = -1;  // the junction reached last, whose branch is noted when the next is reached or the run ends
    std::int64_t started_at_ = 0;
    bool done_ = false;
};

}  // namespace level
