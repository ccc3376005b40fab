#pragma once
// look_ahead: the strip of what lies ahead on the track, nearest first of each kind: the next
// station's stop zone (its distance, and the zone drawn to scale on a strip of `strip_metres`
// ahead of the train's nose), the next speed board with its limit, the next junction with the side
// still to choose, and the next signal with its aspect. Display only: it reads the zones, the HUD's
// track sets and the signal's animation, and changes none of them.

#include <string>
#include <vector>

#include "level/other_game_controler.h"
#include "level/speed_board.h"
#include "level/stationEntryExit.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace level {

class look_ahead : public engine::Component {
public:
    engine::Ref<engine::Text> station_text;
    engine::Ref<engine::GameObject> strip;         // the strip's background; the zone and nose sit on it
    engine::Ref<engine::GameObject> strip_zone;    // sized and placed to the stop zone's extent
    engine::Ref<engine::GameObject> strip_middle;  // the middle of the stop zone
    engine::Ref<engine::Text> limit_text;
    engine::Ref<engine::Text> junction_text;
    engine::Ref<engine::Text> signal_text;
    engine::Ref<engine::Image> signal_lamp;
    engine::Ref<engine::GameObject> left_guides;  // the HUD's left track set: active while left is routed
    float strip_metres = 300;
    float horizon_metres = 2000;  // nothing farther is shown

    // Texts; "{m}" is replaced by whole metres, "{kmh}" by the limit, "{side}" by LEFT or RIGHT.
    std::string station_format = "STATION STOP IN {m} m";
    std::string in_zone_format = "IN THE STOP ZONE: {m} m TO ITS MIDDLE";
    std::string past_middle_format = "IN THE STOP ZONE: {m} m PAST ITS MIDDLE";
    std::string no_station = "NO MORE STATIONS";
    std::string limit_format = "{kmh} km/h IN {m} m";
    std::string junction_choose_format = "JUNCTION IN {m} m: CHOOSE {side}";
    std::string junction_set_format = "JUNCTION IN {m} m: {side} SET";
    std::string signal_caution_format = "SIGNAL {m} m: CAUTION";
    std::string signal_clear_format = "SIGNAL {m} m: CLEAR";
    engine::Color caution_color{1, 0.8f, 0.1f, 1};
    engine::Color clear_color{0.2f, 0.9f, 0.3f, 1};

    /// Finds the front marker and the level's zones.
    void start() override;
    void update() override;

    /// `format` with "{m}", "{kmh}" and "{side}" replaced.
    [[nodiscard]] static std::string fill(std::string format, int metres, int kmh = 0, const std::string& side = {});

    static void reflect(engine::TypeInfo<look_ahead>& t);

private:
    void show_station(engine::Vector3 nose, engine::Vector3 forward);
    void show_limit(engine::Vector3 nose, engine::Vector3 forward);
    void show_junction(engine::Vector3 nose, engine::Vector3 forward);
    void show_signal(engine::Vector3 nose, engine::Vector3 forward);
    void place_on_strip(engine::GameObject& marker, float from_m, float to_m) const;

    engine::Ref<engine::GameObject> front_;
    std::vector<engine::Ref<stationEntryExit>> stops_, junctions_;
    std::vector<engine::Ref<speed_board>> boards_;
    std::vector<engine::Ref<other_game_controler>> signals_;
};

}  // namespace level
