#pragma once
// stationEntryExit: a trigger zone along the track whose flags say what it does when the train's
// front marker (tag "font") or rear marker (tag "back") passes; every other collider is ignored.
//
//   arrival zone (is_train_check): light blinking with a beep, horn, announcements, stop hint
//   stop zone (stay_point): engine cut and controls locked; doors open at 2 s, boarding done at
//     7 s; leaving before boarding is done crashes the train. A pick-up station
//     (is_start_point) shows its passengers while the doors are open; a drop station
//     (is_drop_point) is won 2 s after the doors opened.
//   speed-sign zone (is_speed_sign) and junction zone (is_change_track): HUD hints.
//
// The HUD (object tagged "ingamegui") is found once at start, and the crash runs through the
// first explodOther of the scene.

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

namespace rail {
class TrainController;
}

namespace level {

class ingamegui;
class interactiveSoundManager;

class stationEntryExit : public engine::Component {
public:
    bool is_train_check = false;  // arrival zone
    bool stay_point = false;      // stop zone
    bool is_start_point = false;  // the stop zone is a pick-up station
    bool is_drop_point = false;   // the stop zone is a drop station
    bool is_speed_sign = false;
    bool is_change_track = false;                     // junction zone
    bool is_left_track = false;                       // junction zone: the left branch is safe
    bool is_right_track = false;                      // junction zone: the right branch is safe
    engine::Ref<engine::GameObject> light_bj;         // the station light
    engine::Ref<engine::GameObject> stop_passengers;  // may be empty on zones that are no station
    bool is_change = false;                           // blink phase: the light is on
    bool train_arive = false;                         // the blinking goes on while set
    bool call_destroy = false;                        // this zone has started a crash: no doors, no boarding, no win
    engine::Ref<engine::GameObject> player;           // found at start: tag "Player"
    engine::Ref<interactiveSoundManager> beep;        // found at start: tag "interactiveSound"
    engine::Ref<ingamegui> gui_script;                // found at start: the ingamegui of tag "ingamegui"

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    /// One blink step after 0.5 s; starts itself again by name while `train_arive`.
    engine::Routine starttime();
    /// 2 s into a stop: the doors open, passengers show; a drop station schedules `win`.
    void openstair();
    /// 7 s into a stop: boarding done, unless the engine was started again.
    void start_game_now();
    /// The HUD's GameWin.
    void win();
    /// Ends the blinking.
    void stop_beep();

    static void reflect(engine::TypeInfo<stationEntryExit>& t);

private:
    [[nodiscard]] rail::TrainController& train() const;
    void crash();
};

}  // namespace level
