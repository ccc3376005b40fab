#pragma once
// explodMe: the crash component on the train, run by the derailment check of its rail sensor. Its
// crash sequence is the crash zone's, except that it removes its own train after 2.3 s and calls
// the HUD's gameFail sooner, after 2.2 s.

#include <vector>

#include "level/CameraFollow.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace level {

class ingamegui;
class interactiveSoundManager;

class explodMe : public engine::Component {
public:
    engine::Ref<CameraFollow> camera_change;               // found at start
    engine::Ref<ingamegui> gui_script;                     // found at start
    engine::Ref<interactiveSoundManager> explosion_sound;  // found at start
    std::vector<engine::Ref<engine::GameObject>> test;     // exploded; refilled when a crash starts
    engine::Ref<engine::GameObject> player;                // found at start: the object tagged "Player"

    /// Finds the camera, the HUD, the sound player and the train by their tags.
    void start() override;
    /// Runs the crash sequence; each call runs its own, with its own gameFail.
    void destroyplayer();
    /// The HUD's gameFail.
    void ENDGame();

    static void reflect(engine::TypeInfo<explodMe>& t);
};

}  // namespace level
