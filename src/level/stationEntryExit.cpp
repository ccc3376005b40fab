/*
 * Runs a trigger zone whose role comes from its flags: speed sign, junction, arrival warning or
 * stopping place, and one zone may combine them. At a stopping place the front marker's entry cuts
 * the engine and locks the controls; timed calls then open the doors and either win the level at a
 * drop point or close them and hand control back. Leaving before boarding is complete leads to
 * crash, which cancels the pending calls. The passenger and junction flags are shared session
 * state, while train_arive and call_destroy belong to each zone.
 */
#include "level/stationEntryExit.h"

#include <string>
#include <string_view>

#include "level/explodOther.h"
#include "level/ingamegui.h"
#include "level/interactiveSoundManager.h"
#include "level/traindoorandstaircontroller.h"
#include "platform/engine/animator.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/world.h"
#include "platform/rail/train_controller.h"
#include "state/session_flags.h"

namespace level {

namespace {

using G = state::GameManager_1_flags;
using C = state::GameController_flags;

// Tags of the two markers the triggers look for: entry reacts to the front one, exit to either.
constexpr std::string_view front_marker = "font";
constexpr std::string_view rear_marker = "back";

}  // namespace

void stationEntryExit::start() {
    // Start and drop points need stop_passengers assigned; it stays hidden until openstair shows
    // it.
    if (is_start_point) stop_passengers->set_active(false);
    if (is_drop_point) stop_passengers->set_active(false);

    // A partner missing from the scene leaves its reference empty; the step that needs it fails.
    auto& w = world();
    player = w.find_with_tag("Player");
    beep = find_sound_player(w);
    gui_script = find_hud(w);
}

// Looked up on each call, so a missing controller fails at the step that needs it, with the
// object's name in the error.
rail::TrainController& stationEntryExit::train() const {
    auto controller = player->get_component<rail::TrainController>();
    if (!controller) throw engine::NullReferenceError("'" + player->name + "' has no TrainController");
    return *controller;
}

void stationEntryExit::on_trigger_enter(engine::Collider& other) {
    if (!other.game_object().compare_tag(front_marker)) return;

    if (is_speed_sign) gui_script->speed_panel->set_active(true);

    if (is_change_track) {
        // Each junction states both sides, so a later junction is never decided by an earlier one.
        if (is_left_track) gui_script->left_panel->set_active(true);
        G::is_left_track = is_left_track;
        if (is_right_track) gui_script->right_panel->set_active(true);
        G::is_right_track = is_right_track;
        gui_script->left_right_panel->set_active(true);
    }

    if (is_train_check) {
        gui_script->camera_btn->set_enabled(true);
        light_bj->set_active(true);
        train_arive = true;
        // A second arrival starts a second chain beside the first.
        start_routine("starttime");
        gui_script->annoncement_object->set_active(true);
        gui_script->stop_engin_panel->set_active(true);
        train().honk();
    }

    if (stay_point) {
        gui_script->stop_engin_now->set_active(true);
        // openstair and start_game_now both test this flag later: an engine running again by then
        // prevents the win or the departure.
        train().engine_on = false;
        gui_script->disable_all_control();
        // Timeline from arrival: doors at 2 s, departure at 7 s. At a drop point openstair queues
        // win for 2 s later, so it comes at 4 s, ahead of the departure. A zone that has crashed
        // schedules none of this.
        if (!call_destroy) {
            invoke("openstair", 2);
            invoke("start_game_now", 7);
            gui_script->reverse_back->set_active(false);
        }
    }
}

void stationEntryExit::on_trigger_exit(engine::Collider& other) {
    const bool front = other.game_object().compare_tag(front_marker);
    const bool rear = other.game_object().compare_tag(rear_marker);

    if (is_train_check && rear) {
        // The blinking and beeping go on for 6 s after the rear has left.
        invoke("stop_beep", 6);
        gui_script->stop_engin_panel->set_active(false);
    }
    if (!stay_point) return;
    if (rear) gui_script->camera_btn->set_enabled(false);
    if (front) {
        // start_game_now sets this flag when boarding ends. It is used up here, so the next
        // station begins with it false, and a front marker leaving before the 7 s are over
        // crashes.
        if (C::is_passenger_pick) {
            gui_script->enabale_all_control();
            C::is_passenger_drop = false;
            C::is_passenger_pick = false;
        } else {
            crash();
        }
    }
    // Nothing sets is_passenger_drop, so leaving a drop station always crashes; a stop there ends
    // with the win before the train can leave.
    if (front && is_drop_point && !C::is_passenger_drop) crash();
}

// Hands the crash to the scene's explodOther, then shuts this zone down. Nothing in this file
// clears call_destroy again, so the delayed steps return early and later arrivals schedule no
// doors or departure.
void stationEntryExit::crash() {
    if (auto runner = world().find_object_of_type<explodOther>())
        // Guarded, so that a failing crash runner still leaves this zone marked.
        world().guarded(runner.get(), "destroyplayer", [&runner] { runner->destroyplayer(); });
    else
        engine::log().error("game", "stationEntryExit on '" + game_object().path() + "': no explodOther in the scene to run the crash");
    call_destroy = true;
    cancel_invoke("openstair");
    cancel_invoke("start_game_now");
    cancel_invoke("win");
}

// One half of a blink: each run waits 0.5 s and flips the light, so a full cycle takes 1 s, with a
// beep each time the light goes on. is_change remembers whether it is lit.
engine::Routine stationEntryExit::starttime() {
    co_await engine::wait_seconds(0.5f);
    if (is_change) {
        light_bj->set_active(false);
        is_change = false;
    } else {
        beep->beep_play();
        light_bj->set_active(true);
        is_change = true;
    }
    // Tested after the flip, so clearing train_arive ends the chain after one more step, not at
    // once.
    if (train_arive) start_routine("starttime");
}

void stationEntryExit::openstair() {
    if (call_destroy) return;
    player->get_component<traindoorandstaircontroller>()->opendoors();
    if (is_start_point) stop_passengers->set_active(true);
    if (is_drop_point) {
        stop_passengers->set_active(true);
        // Wins only if the train is still standing with its engine off when the doors open.
        if (!train().engine_on && !call_destroy) invoke("win", 2);
    }
}

// Ends the stop: gives the controls back, closes the doors and allows the front marker to leave.
// Does nothing after a crash or when the engine already runs.
void stationEntryExit::start_game_now() {
    if (call_destroy || train().engine_on) return;
    gui_script->enabale_all_control();
    gui_script->engin_start_panel->set_active(true);
    player->get_component<traindoorandstaircontroller>()->close_off_door();
    C::is_passenger_pick = true;
    gui_script->annoncement_object->set_active(false);
    // Ends this zone's own blink chain; a separate warning zone ends its chain through stop_beep.
    train_arive = false;
    light_bj->set_active(false);
    // Optional here, since a stopping place that is neither start nor drop point may have none.
    if (stop_passengers) stop_passengers->set_active(false);
}

void stationEntryExit::win() {
    if (call_destroy) return;
    gui_script->GameWin();
}

void stationEntryExit::stop_beep() { train_arive = false; }

// The strings given to invoke, cancel_invoke and start_routine are the names registered here, so a
// renamed method must change in both places.
void stationEntryExit::reflect(engine::TypeInfo<stationEntryExit>& t) {
    t.field("is_train_check", &stationEntryExit::is_train_check)
        .field("stay_point", &stationEntryExit::stay_point)
        .field("is_start_point", &stationEntryExit::is_start_point)
        .field("is_drop_point", &stationEntryExit::is_drop_point)
        .field("is_speed_sign", &stationEntryExit::is_speed_sign)
        .field("is_change_track", &stationEntryExit::is_change_track)
        .field("is_left_track", &stationEntryExit::is_left_track)
        .field("is_right_track", &stationEntryExit::is_right_track)
        .field("light_bj", &stationEntryExit::light_bj)
        .field("stop_passengers", &stationEntryExit::stop_passengers)
        .field("is_change", &stationEntryExit::is_change)
        .field("train_arive", &stationEntryExit::train_arive)
        .field("call_destroy", &stationEntryExit::call_destroy)
        .field("player", &stationEntryExit::player)
        .field("beep", &stationEntryExit::beep)
        .field("gui_script", &stationEntryExit::gui_script)
        .method("openstair", &stationEntryExit::openstair)
        .method("start_game_now", &stationEntryExit::start_game_now)
        .method("win", &stationEntryExit::win)
        .method("stop_beep", &stationEntryExit::stop_beep)
        .routine("starttime", &stationEntryExit::starttime);
}

}  // namespace level
