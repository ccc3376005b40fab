#pragma once
// level_report: what the win and fail screens tell the player. While the level runs it watches
// the train: the running time, where the front marker stood when the train first came to rest in
// each stop zone (from the zone's middle), and, the moment the train is broken apart, why: a stop
// zone that started the crash (overran the station), a junction left routed to its unsafe side
// (wrong track), or else leaving the rails. When the success or fail panel shows, it writes the
// reason, the time, the coins earned (the stored balance against the one at the start) and the
// stops. It only reads the game's state.

#include <optional>
#include <string>
#include <vector>

#include "level/ingamegui.h"
#include "level/stationEntryExit.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/rail/train_controller.h"

namespace level {

class level_report : public engine::Component {
public:
    engine::Ref<ingamegui> hud;              // found by the tag "ingamegui" when empty
    engine::Ref<engine::Text> fail_reason;   // on the fail panel
    engine::Ref<engine::Text> fail_details;  // time, coins and stops on the fail panel
    engine::Ref<engine::Text> win_details;   // the same on the success panel
    std::string overran_text = "You overran the station: the train left the platform before boarding was done.";
    std::string wrong_track_text = "Wrong track: the train took the unsafe branch at the junction.";
    std::string off_rails_text = "The train left the rails.";
    std::string unknown_text = "The train was destroyed.";
    float rest_speed = 0.2f;  // m/s under which the train counts as stopped

    enum class Reason { none, overran, wrong_track, off_rails, unknown };

    /// Finds the HUD, the train and the zones, and notes the coin balance.
    void start() override;
    void update() override;
    /// Fills the outcome screen in the frame it appears.
    void late_update() override;

    [[nodiscard]] Reason reason() const { return reason_; }
    /// Scaled seconds the in-game panel has been shown.
    [[nodiscard]] float running_seconds() const { return running_; }
    /// The stored coin balance against the one at the start.
    [[nodiscard]] int coins_earned() const;

    struct StopResult {
        std::string name;
        bool reached = false;
        std::optional<float> offset;  // at rest: metres past the middle (negative: short of it)
    };
    /// Every stop zone of the level being played, in scene order.
    [[nodiscard]] std::vector<StopResult> stop_results() const;
    /// The report's lines for the time, the coins and the stops.
    [[nodiscard]] std::string details() const;

    static void reflect(engine::TypeInfo<level_report>& t);

private:
    struct Stop {
        engine::Ref<stationEntryExit> zone;
        std::string name;
        bool reached = false;
        std::optional<float> offset;  // at rest: metres past the middle (negative: short of it)
        float last_along = 0;         // the same, the last time the front marker was seen inside
    };
    void watch_stops();
    [[nodiscard]] bool crash_started() const;
    [[nodiscard]] Reason crash_reason() const;
    void write_screens();

    engine::Ref<engine::GameObject> player_, front_;
    engine::Ref<rail::TrainController> train_;
    std::vector<Stop> stops_;
    std::vector<engine::Ref<stationEntryExit>> junctions_;
    Reason reason_ = Reason::none;
    float running_ = 0;
    int coins_at_start_ = 0;
    bool written_ = false;
};

}  // namespace level
