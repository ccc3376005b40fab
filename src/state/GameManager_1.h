#pragma once
// GameManager_1: the holder of the game-wide session flags, and a scene component that copies the
// stored volumes into them when it starts.

#include "platform/engine/reflection.h"
#include "state/session_flags.h"

namespace state {

class GameManager_1 : public engine::Component, public GameManager_1_flags {
public:
    /// Creates "sound_value" and then "music_value" as 1.0 when absent, and copies them into
    /// Sound_value and Music_value.
    void start() override;
    static void reflect(engine::TypeInfo<GameManager_1>& t);
};

/// Registers the component types of the shared state (idempotent).
void register_types();

}  // namespace state
