#pragma once
// stop_timer: binds the HUD's stop timer to the station stops. While the train's front marker is
// in a stop zone that has not finished its stop, it sets ingamegui.is_stop, feeds the HUD the
// whole seconds left until boarding ends (pick-up) or the level is won (drop station), and runs
// the HUD's Timer each frame, so the timer text counts the stop down. Outside a stop the timer
// panel is hidden. It only watches the zones: the stop itself is the zones' business.

#include <string>
#include <vector>

#include "level/ingamegui.h"
#include "level/stationEntryExit.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace level {

class stop_timer : public engine::Component {
public:
    engine::Ref<ingamegui> hud;                   // found by the tag "ingamegui" when empty
    engine::Ref<engine::GameObject> timer_panel;  // shown while a stop is timed
    engine::Ref<engine::Text> caption;            // optional: says what the countdown is for
    std::string pickup_caption = "Boarding: keep the train in the zone";
    std::string drop_caption = "Passengers leaving";
    float pickup_seconds = 7;  // from the entry to the end of boarding
    float drop_seconds = 4;    // from the entry to the win

    /// Finds the HUD, the front marker and the stop zones of the level.
    void start() override;
    void update() override;

    /// True while a stop is being timed.
    [[nodiscard]] bool timing() const { return static_cast<bool>(zone_); }

    static void reflect(engine::TypeInfo<stop_timer>& t);

private:
    [[nodiscard]] engine::Ref<stationEntryExit> zone_holding_front() const;
    void end_stop();

    engine::Ref<engine::GameObject> front_;
    std::vector<engine::Ref<stationEntryExit>> stops_;
    engine::Ref<stationEntryExit> zone_;      // the stop being timed
    engine::Ref<stationEntryExit> finished_;  // its stop is over; not timed again until left
    float elapsed_ = 0;
};

}  // namespace level
