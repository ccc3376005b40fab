#pragma once
// explodOther: a crash zone on the track, and the crash runner that stop zones use. A zone with
// is_track_missing crashes the train entering it while the hazards are armed (is_end false); with
// is_child_explod any collider entering it does. The crash sequence switches the main camera to
// its outer view, plays the explosion, breaks the explodable objects apart, removes the train
// after 2.3 s and calls the HUD's gameFail after 2.5 s.
//
// The HUD and the sound player are found by their tags once at start and called directly.

#include <string_view>
#include <vector>

#include "level/CameraFollow.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace engine {
class World;
}

namespace level {

class ingamegui;
class interactiveSoundManager;

/// The tag of the objects a crash breaks apart (the train and its wagons).
inline constexpr std::string_view explodable_tag = "explodable";

/// The ingamegui on the object tagged "ingamegui", or empty.
[[nodiscard]] engine::Ref<ingamegui> find_hud(engine::World& world);
/// The interactiveSoundManager on the object tagged "interactiveSound", or empty.
[[nodiscard]] engine::Ref<interactiveSoundManager> find_sound_player(engine::World& world);
/// The CameraFollow on the object tagged "MainCamera", or empty.
[[nodiscard]] engine::Ref<CameraFollow> find_main_camera(engine::World& world);

/// Moves the main camera out of `train`'s tree (keeping where it is), so that removing the train
/// does not take the camera, which the crash's outer view parents to an anchor on the train.
void keep_camera_out_of(engine::GameObject& train, const engine::Ref<CameraFollow>& camera);

/// The first four steps of every crash: outer camera view (skipped while its anchor is gone);
/// `test` refilled with every explodable object while a train exists; explosion sound; `test`
/// exploded. Returns the train found, or empty.
engine::Ref<engine::GameObject> crash_effects(engine::World& world, const engine::Ref<CameraFollow>& camera,
                                              const engine::Ref<interactiveSoundManager>& sound,
                                              std::vector<engine::Ref<engine::GameObject>>& test);

class explodOther : public engine::Component {
public:
    bool is_track_missing = false;                         // the zone reacts to entering colliders at all
    bool is_child_explod = false;                          // any entering collider crashes the train while armed
    bool is_single = false;                                // the entering collider's object is removed 2 s later
    std::vector<engine::Ref<engine::GameObject>> test;     // exploded; refilled when a crash starts
    engine::Ref<CameraFollow> camera_change;               // found at start
    engine::Ref<ingamegui> gui_script;                     // found at start
    engine::Ref<interactiveSoundManager> explosion_sound;  // found at start

    /// Finds the camera, the HUD and the sound player by their tags.
    void start() override;
    /// The hazard reaction; nothing unless is_track_missing. The train logs "here to destory"
    /// whether or not the hazards are armed.
    void on_trigger_enter(engine::Collider& other) override;
    /// Runs the crash sequence; each call runs its own, with its own gameFail.
    virtual void destroyplayer();
    /// The HUD's gameFail.
    void ENDGame();

    static void reflect(engine::TypeInfo<explodOther>& t);
};

}  // namespace level
