#include "level/RailSensor.h"

#include "level/explodMe.h"
#include "platform/engine/world.h"

namespace level {

void RailSensor::start() { player = world().find_with_tag("Player"); }

void RailSensor::update() {
    sense();
    if (!grounded || onRails) {
        if (left || right) temp = 0;
        return;
    }
    temp += delta_time();
    if (right) {
        if (temp >= time) {
            if (auto me = player->get_component<explodMe>()) me->destroyplayer();
            temp = 0;
        }
    } else if (left) {
        // The left sensor's count never carries over to the next frame, so only a single frame of
        // `time` seconds reaches the limit; the right sensor alone watches for derailment.
        if (temp >= time) {
            if (auto me = player->get_component<explodMe>()) me->destroyplayer();
        }
        temp = 0;
    } else {
        temp = 0;
    }
}

void RailSensor::reflect(engine::TypeInfo<RailSensor>& t) {
    t.field("time", &RailSensor::time)
        .field("temp", &RailSensor::temp)
        .field("player", &RailSensor::player)
        .field("left", &RailSensor::left)
        .field("right", &RailSensor::right);
}

}  // namespace level
