#pragma once
// speed_board: the limit a speed-sign zone announces, for the driving instruments to read. It sits
// beside the zone's stationEntryExit and does nothing itself.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace level {

class speed_board : public engine::Component {
public:
    int limit_kmh = 30;
    static void reflect(engine::TypeInfo<speed_board>& t);
};

}  // namespace level
