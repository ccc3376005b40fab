/*
 * Switches the level's panels, controls and track guides, runs the stop timer, and ends the level.
 * Gameplay code and buttons call its methods. start brings the screen to its opening state, and
 * GameWin or gameFail later clears the hints and controls, shows an outcome panel and stops time.
 * The pause and outcome screens leave the time scale at 0, so each button that leads away from
 * them sets it back to 1. The flags reached through G are static and outlive a scene load, which
 * is how a choice made here reaches the next scene.
 */
#include "level/ingamegui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "ads/Ads.h"
#include "level/object_sets.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"
#include "state/progress.h"

namespace level {

namespace {

using Objects = std::vector<engine::Ref<engine::GameObject>>;
using G = state::GameManager_1_flags;

// Level scene's record in the ad configuration.
constexpr int ad_scene = 1;

// Whole seconds cut towards zero; a value beyond the int range stays at its end instead of being
// undefined.
long long whole_seconds(float seconds) {
    // NaN has to go first: it fails both range comparisons below and would reach the integer cast,
    // which is undefined for it.
    if (std::isnan(seconds)) return 0;
    const double t = std::trunc(static_cast<double>(seconds));
    // The comparison is made in double because float cannot hold the largest int exactly.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<long long>(t);
}

// "00": at least two digits, the sign in front of them.
std::string two_digits(long long value) {
    char buffer[32];
    // The magnitude and the sign are printed separately because "%02lld" counts a minus sign as
    // one of its two places: -5 would give "-5" instead of "-05".
    std::snprintf(buffer, sizeof buffer, "%s%02lld", value < 0 ? "-" : "", std::llabs(value));
    return buffer;
}

}  // namespace

// Only the left guides are switched here; the right set stays as the scene has it. The hints are
// cleared by the same method the outcome screens use.
void ingamegui::start() {
    camera_btn->set_enabled(false);
    loading_panel->set_active(false);
    off_all_panel();
    if (!ads_unlocked()) Pelmora::Ads().ShowBanner(ad_scene);
    // The left branch is the routed one when a level begins.
    set_all_active(left_track, true);
    set_all_active(watch_again_buttons, world().application().watch_again_offered());
}

// Covers the hints only, not the pause, outcome, in-game or loading panels. GameWin and gameFail
// can therefore call it just before showing their own screen.
void ingamegui::off_all_panel() {
    left_right_panel->set_active(false);
    left_panel->set_active(false);
    right_panel->set_active(false);
    speed_panel->set_active(false);
    annoncement_object->set_active(false);
    engin_start_panel->set_active(false);
    stop_engin_panel->set_active(false);
    stop_engin_now->set_active(false);
    reverse_back->set_active(false);
    signal_object->set_active(false);
    brake_panel->set_active(false);
}

// The end of a level calls this through the virtual function, so an overriding HUD sees that call
// as well as those from the zones.
void ingamegui::disable_all_control() { set_all_active(controlles, false); }

void ingamegui::enabale_all_control() { set_all_active(controlles, true); }

void ingamegui::Timer() {
    // A negative time clears is_stop before the advance below, so the value then stands still
    // until something else changes it.
    if (station_stop_time < 0) is_stop = false;
    // Copied before the advance: at 59.99 with a frame of 0.02 the text still reads 00:59, and the
    // next call shows 01:00.
    const float shown = station_stop_time;
    if (is_stop) station_stop_time += delta_time();
    timeText->text = format_stop_time(shown);
}

std::string ingamegui::format_stop_time(float seconds) {
    const long long s = whole_seconds(seconds);
    // Division and remainder both cut towards zero, so each part carries the sign by itself: 125
    // gives 2 and 5, "02:05", while -65 gives -1 and -5.
    return two_digits(s / 60) + ":" + two_digits(s % 60);
}

void ingamegui::GameWin() {
    Pelmora::Ads().ShowInterstitialAd(ad_scene);
    disable_all_control();
    off_all_panel();
    // The win is recorded before the success panel shows. level_report reads the stored coin
    // balance once it sees that panel active, so it reads the balance as it is after this call.
    calculate_score();
    success_panel->set_active(true);
    world().time().set_time_scale(0);
}

// Mirrors GameWin but records nothing, so a failed run leaves the level progress as it was.
void ingamegui::gameFail() {
    Pelmora::Ads().ShowInterstitialAd(ad_scene);
    disable_all_control();
    off_all_panel();
    fail_panel->set_active(true);
    world().time().set_time_scale(0);
}

void ingamegui::calculate_score() {
    state::record_level_won(world().prefs(), G::level_no);
    // Looked up by name: the coin display belongs to the menu's components.
    if (engine::Component* display = world().find_object_of_type("show_value")) display->call("calculate_values");
}

// The guide sets double as the record of the routing: level_report reads the first object of
// left_track to learn which branch was chosen. Exactly one set should be on after a choice, so
// both are switched here.
void ingamegui::left_btn_pressed() {
    set_all_active(left_track, true);
    set_all_active(right_track, false);
    left_track_open();
    left_right_panel->set_active(false);
    left_panel->set_active(false);
}

void ingamegui::right_btn_pressed() {
    set_all_active(right_track, true);
    set_all_active(left_track, false);
    right_track_open();
    left_right_panel->set_active(false);
    right_panel->set_active(false);
}

void ingamegui::left_track_open() {
    // Arms the hazard on one branch and clears the other. With is_left_track set the left branch
    // is the safe one and right_destroy goes on; without it, choosing left arms left_destroy, on
    // the branch just taken.
    if (G::is_left_track) {
        right_destroy->set_active(true);
        left_destroy->set_active(false);
    } else {
        right_destroy->set_active(false);
        left_destroy->set_active(true);
    }
}

void ingamegui::right_track_open() {
    // The mirror of left_track_open, but it reads its own flag, is_right_track. Whoever sets up a
    // junction has to keep the two flags consistent.
    if (G::is_right_track) {
        right_destroy->set_active(false);
        left_destroy->set_active(true);
    } else {
        right_destroy->set_active(true);
        left_destroy->set_active(false);
    }
}

void ingamegui::off_tracks() {
    set_all_active(left_track, false);
    set_all_active(right_track, false);
}

// Hiding the in-game panel also halts the running time in level_report, which counts only while
// that panel is visible.
void ingamegui::paused_btn_pressed() {
    world().time().set_time_scale(0);
    ingame_panel->set_active(false);
    pause_panel->set_active(true);
    if (!ads_unlocked()) Pelmora::Ads().ShowInterstitialAd(ad_scene);
    G::is_player_sound = false;
}

void ingamegui::resume_btn_pressed() {
    world().time().set_time_scale(1);
    ingame_panel->set_active(true);
    pause_panel->set_active(false);
    // Gameplay sounds silenced by the pause play again.
    G::is_player_sound = true;
    // Sent after is_player_sound is back on, so whatever handles the click already sees the sound
    // flag set.
    click();
}

void ingamegui::restart_btn_pressed() {
    // The reloaded start panel stops time again by itself.
    world().time().set_time_scale(1);
    auto& scenes = world().scenes();
    // Loading the active scene by its own name starts the level afresh; progress already stored in
    // the preferences is not touched here.
    scenes.load(scenes.active_name());
    G::is_player_sound = false;
}

void ingamegui::watch_again_btn_pressed() {
    click();
    world().application().watch_again();
}

void ingamegui::home_btn_pressed() {
    // Home can be pressed while the time scale is 0, so time has to run again before the scene is
    // left.
    world().time().set_time_scale(1);
    click();
    HideBanner();
    G::is_player_sound = true;
    start_loading();
}

void ingamegui::next_btn_pressed() {
    click();
    G::is_level_selection = true;  // the menu opens on the mode panel
    start_loading();
    world().time().set_time_scale(1);
    HideBanner();
}

void ingamegui::HideBanner() {
    // With ads unlocked start requested no banner, so there is none to hide.
    if (!ads_unlocked()) Pelmora::Ads().HideBanner();
}

void ingamegui::start_loading() { loading_panel->set_active(true); }

// Read from the preferences at each call and not cached, so an unlock during the level counts from
// the next check on. Every value but 0 means unlocked.
bool ingamegui::ads_unlocked() const { return state::keys::ADSUNLOCK.get(world().prefs()) != 0; }

void ingamegui::click() {
    // Looked up by tag at each press, so the HUD keeps no camera reference; the scene needs an
    // object with this tag.
    engine::Ref<engine::GameObject> camera = world().find_with_tag("MainCamera");
    camera->send_message("Click", false);
}

void ingamegui::reflect(engine::TypeInfo<ingamegui>& t) {
    // The strings are the names used for access from outside C++, so renaming a member leaves its
    // string, and whatever relies on it, unchanged. Pointers to the virtual methods still reach an
    // override in a derived HUD.
    t.field("camera_btn", &ingamegui::camera_btn)
        .field("pause_panel", &ingamegui::pause_panel)
        .field("fail_panel", &ingamegui::fail_panel)
        .field("success_panel", &ingamegui::success_panel)
        .field("ingame_panel", &ingamegui::ingame_panel)
        .field("loading_panel", &ingamegui::loading_panel)
        .field("station_stop_time", &ingamegui::station_stop_time)
        .field("timeText", &ingamegui::timeText)
        .field("stop_engin_panel", &ingamegui::stop_engin_panel)
        .field("stop_engin_now", &ingamegui::stop_engin_now)
        .field("reverse_back", &ingamegui::reverse_back)
        .field("engin_start_panel", &ingamegui::engin_start_panel)
        .field("annoncement_object", &ingamegui::annoncement_object)
        .field("signal_object", &ingamegui::signal_object)
        .field("brake_panel", &ingamegui::brake_panel)
        .field("speed_panel", &ingamegui::speed_panel)
        .field("left_panel", &ingamegui::left_panel)
        .field("right_panel", &ingamegui::right_panel)
        .field("left_right_panel", &ingamegui::left_right_panel)
        .field("controlles", &ingamegui::controlles)
        .field("watch_again_buttons", &ingamegui::watch_again_buttons)
        .field("right_track", &ingamegui::right_track)
        .field("left_track", &ingamegui::left_track)
        .field("right_destroy", &ingamegui::right_destroy)
        .field("left_destroy", &ingamegui::left_destroy)
        .method("off_all_panel", &ingamegui::off_all_panel)
        .method("disable_all_control", &ingamegui::disable_all_control)
        .method("enabale_all_control", &ingamegui::enabale_all_control)
        .method("Timer", &ingamegui::Timer)
        .method("GameWin", &ingamegui::GameWin)
        .method("gameFail", &ingamegui::gameFail)
        .method("calculate_score", &ingamegui::calculate_score)
        .method("left_btn_pressed", &ingamegui::left_btn_pressed)
        .method("right_btn_pressed", &ingamegui::right_btn_pressed)
        .method("left_track_open", &ingamegui::left_track_open)
        .method("right_track_open", &ingamegui::right_track_open)
        .method("off_tracks", &ingamegui::off_tracks)
        .method("paused_btn_pressed", &ingamegui::paused_btn_pressed)
        .method("resume_btn_pressed", &ingamegui::resume_btn_pressed)
        .method("restart_btn_pressed", &ingamegui::restart_btn_pressed)
        .method("home_btn_pressed", &ingamegui::home_btn_pressed)
        .method("watch_again_btn_pressed", &ingamegui::watch_again_btn_pressed)
        .method("next_btn_pressed", &ingamegui::next_btn_pressed)
        .method("HideBanner", &ingamegui::HideBanner)
        .method("start_loading", &ingamegui::start_loading);
}

}  // namespace level
