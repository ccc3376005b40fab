#pragma once
// track_swich: a fixed switch that routes the train onto one of two branches, by activating that
// branch's guide collider object and deactivating the other's, when it starts and whenever the
// train (the object tagged "Player") enters its zone.

#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace level {

class track_swich : public engine::Component {
public:
    engine::Ref<engine::GameObject> first_track_guid_collier;
    engine::Ref<engine::GameObject> second_track_guid_collier;
    bool is_first_track_swich = false;
    bool is_second_track_swich = false;  // used when the first flag is false

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;
    /// Routes by the flags, the first winning; with neither set it logs "kindly select one track
    /// bool" and changes nothing.
    void enable_track();

    static void reflect(engine::TypeInfo<track_swich>& t);
};

}  // namespace level
