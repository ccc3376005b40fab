/*
 * Moves the player between menu panels by closing what is open and opening one target, with a
 * click message to the camera on button presses. Settings go into the stored preferences, and
 * sound and music also into session flags that other components read. start writes the default
 * preferences before it reads any, then picks the entry panel and sets the two toggles from the
 * session flags. The unlock-offer methods only hide buttons; nothing here shows them again.
 */
#include "frontend/MainMenu.h"

#include "ads/Ads.h"
#include "frontend/spirite_change.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"
#include "state/session_flags.h"

namespace frontend {

namespace {

using G = state::GameManager_1_flags;
using Objects = std::vector<engine::Ref<engine::GameObject>>;

// The menu screens' record in the ad configuration.
constexpr int ad_scene = 0;

void deactivate_all(const Objects& objects) {
    for (const auto& o : objects) o->set_active(false);
}

}  // namespace

void MainMenu::start() {
    setplayerpref();
    off_panels();
    reward_panel_back();
    // These flags hold the opposite of the setting: a Sound_value of 0 gives is_sound true, so the
    // next press turns sound on.
    is_sound = G::Sound_value <= 0;
    is_music = G::Music_value <= 0;
    auto& prefs = world().prefs();
    // Two separate tests: 0 shows the banner, 1 hides the remove_ads object, and any other stored
    // value does neither.
    if (state::keys::ADSUNLOCK.get(prefs) == 0) Pelmora::Ads().ShowBanner(ad_scene);
    if (state::keys::ADSUNLOCK.get(prefs) == 1) remove_ads->set_active(false);
}

void MainMenu::play_btn_pressed() {
    off_panels();
    mission_panel->set_active(true);
    click();
    ShowInterstitial();
}

void MainMenu::back_mission_panel() {
    mission_panel->set_active(false);
    mainmenu_panel->set_active(true);
    click();
}

void MainMenu::setting_btn_pressed() {
    off_panels();
    setting_panel->set_active(true);
    click();
}

void MainMenu::setting_back_pressed() {
    off_panels();
    mainmenu_panel->set_active(true);
    click();
}

void MainMenu::control_btn_pressed() {
    // Swaps just these two panels and leaves the rest untouched, so it relies on the main panel
    // being the one open.
    mainmenu_panel->set_active(false);
    control_panel->set_active(true);
    click();
}

void MainMenu::back_control_btn_pressed() {
    mainmenu_panel->set_active(true);
    control_panel->set_active(false);
    click();
}

void MainMenu::control_pressed(int no) {
    state::keys::control.set(world().prefs(), no);
    // Clearing every mark first leaves at most one lit. A no of 5 is still stored above, with
    // every mark off.
    deactivate_all(control_active_image);
    if (no == 1) engine::at(control_active_image, 1, "control_active_image")->set_active(true);
    if (no == 0) engine::at(control_active_image, 0, "control_active_image")->set_active(true);
    click();
}

void MainMenu::charactor_back_pressed() {
    off_panels();
    mainmenu_panel->set_active(true);
    click();
}

void MainMenu::charactor_play_btn_pressed() {
    off_panels();
    mission_panel->set_active(true);
    click();
}

void MainMenu::level_selection_back_pressed() {
    off_panels();
    mission_panel->set_active(true);
    click();
    ShowInterstitial();
}

void MainMenu::level_btn_pressed(int level_no) {
    // Must be set before the loading panel is shown, because activating that panel enables its
    // Loading, which starts the scene load.
    G::level_no = level_no;
    level_selection_panel->set_active(false);
    loading_panel->set_active(true);
    click();
}

void MainMenu::reward_panel_back() {
    off_panels();
    if (G::is_level_selection) {
        mission_panel->set_active(true);
        // Cleared as it is used, so the next call opens the main panel again.
        G::is_level_selection = false;
    } else {
        mainmenu_panel->set_active(true);
    }
}

void MainMenu::sound_btn_click(engine::Ref<engine::GameObject> sound) {
    engine::Ref<spirite_change> picture = sound ? sound->get_component<spirite_change>() : nullptr;
    // The new value is stored before the click, so turning sound on is heard and turning it off is not.
    const float value = is_sound ? 1.0f : 0.0f;
    if (picture) picture->sound_sprite_change(is_sound ? 1 : 0);
    // Audio_pause takes its gate from this flag and its volume from the preference, so both must
    // change together.
    G::Sound_value = value;
    state::keys::sound_value.set(world().prefs(), value);
    // Flipped last, since the value and the picture come from the old state. With sound off,
    // is_sound is true, the value and sprite number are 1, and is_sound then becomes false; the
    // next press reverses it all.
    is_sound = !is_sound;
    click();
}

void MainMenu::music_btn_click(engine::Ref<engine::GameObject> music) {
    engine::Ref<spirite_change> picture = music ? music->get_component<spirite_change>() : nullptr;
    const float value = is_music ? 1.0f : 0.0f;
    if (picture) picture->music_sprite_change(is_music ? 1 : 0);
    G::Music_value = value;
    // Audio_pause rereads this preference in each update, so music already playing follows without
    // a restart.
    state::keys::music_value.set(world().prefs(), value);
    is_music = !is_music;
    click();
}

void MainMenu::off_add_btns() {
    namespace k = state::keys;
    const auto& prefs = world().prefs();
    // Equality on purpose: a count above 3 or an "unlock_level" of 16 keeps the offers.
    if (k::charcount.get(prefs) == 3) deactivate_all(unlock_all_charater_btns);
    if (k::bikecount.get(prefs) == 3) deactivate_all(unlock_all_bikes_btns);
    if (k::butterflycount.get(prefs) == 3) deactivate_all(unlock_all_butterfly_btns);
    if (k::unlock_level.get(prefs) == 15) deactivate_all(unlock_all_level_btns);
    // Needs all four at once: counts of 3, 3 and 2 with level 15 hide three groups of offers but
    // leave "everything" as it was. Nothing here sets it back to 0.
    if (k::charcount.get(prefs) == 3 && k::bikecount.get(prefs) == 3 && k::butterflycount.get(prefs) == 3 &&
        k::unlock_level.get(prefs) == 15)
        k::everything.set(world().prefs(), 1);
}

// Hides all four groups without looking at the stored counts, and writes no preference.
void MainMenu::off_unlock_everything() {
    deactivate_all(unlock_all_charater_btns);
    deactivate_all(unlock_all_bikes_btns);
    deactivate_all(unlock_all_butterfly_btns);
    deactivate_all(unlock_all_level_btns);
}

void MainMenu::ShowInterstitial() { Pelmora::Ads().ShowInterstitialAd(ad_scene); }

void MainMenu::quit_the_game() { world().application().quit(); }

void MainMenu::MoreGames() { open_page(more_games_url); }

void MainMenu::RateUs() { open_page(rate_us_url); }

void MainMenu::Privacy() { open_page(privacy_url); }

void MainMenu::setplayerpref() {
    state::write_first_start_defaults(world().prefs());
    // Looked up by name: the coin label is the selection screen's component.
    if (engine::Component* label = world().find_object_of_type("show_value")) label->call("calculate_values");
}

// Leaves none of these panels open, so a caller has to open one afterwards. All eight references
// must be assigned, since none is checked. A new panel belongs in this list too, or it stays open
// beside the next one.
void MainMenu::off_panels() {
    control_panel->set_active(false);
    mainmenu_panel->set_active(false);
    setting_panel->set_active(false);
    charactor_panel->set_active(false);
    level_selection_panel->set_active(false);
    loading_panel->set_active(false);
    reward_panel->set_active(false);
    mission_panel->set_active(false);
}

// Looks the camera up at each press and uses it unchecked, so the menu scene needs an object
// tagged MainCamera.
void MainMenu::click() {
    engine::Ref<engine::GameObject> camera = world().find_with_tag("MainCamera");
    camera->send_message("Click", false);
}

void MainMenu::open_page(const std::string& url) {
    world().application().open_url(url);  // refuses anything but web and store links
    click();
}

void MainMenu::reflect(engine::TypeInfo<MainMenu>& t) {
    // These strings are the names by which the members are reached from outside the class, so
    // changing one breaks whatever still refers to the old text.
    t.field("mainmenu_panel", &MainMenu::mainmenu_panel)
        .field("setting_panel", &MainMenu::setting_panel)
        .field("mission_panel", &MainMenu::mission_panel)
        .field("charactor_panel", &MainMenu::charactor_panel)
        .field("level_selection_panel", &MainMenu::level_selection_panel)
        .field("control_panel", &MainMenu::control_panel)
        .field("control_active_image", &MainMenu::control_active_image)
        .field("loading_panel", &MainMenu::loading_panel)
        .field("reward_panel", &MainMenu::reward_panel)
        .field("remove_ads", &MainMenu::remove_ads)
        .field("unlock_all_charater_btns", &MainMenu::unlock_all_charater_btns)
        .field("unlock_all_bikes_btns", &MainMenu::unlock_all_bikes_btns)
        .field("unlock_all_butterfly_btns", &MainMenu::unlock_all_butterfly_btns)
        .field("unlock_all_level_btns", &MainMenu::unlock_all_level_btns)
        .field("is_sound", &MainMenu::is_sound)
        .field("is_music", &MainMenu::is_music)
        .field("more_games_url", &MainMenu::more_games_url)
        .field("rate_us_url", &MainMenu::rate_us_url)
        .field("privacy_url", &MainMenu::privacy_url)
        .method("play_btn_pressed", &MainMenu::play_btn_pressed)
        .method("back_mission_panel", &MainMenu::back_mission_panel)
        .method("setting_btn_pressed", &MainMenu::setting_btn_pressed)
        .method("setting_back_pressed", &MainMenu::setting_back_pressed)
        .method("control_btn_pressed", &MainMenu::control_btn_pressed)
        .method("back_control_btn_pressed", &MainMenu::back_control_btn_pressed)
        .method("control_pressed", &MainMenu::control_pressed)
        .method("charactor_back_pressed", &MainMenu::charactor_back_pressed)
        .method("charactor_play_btn_pressed", &MainMenu::charactor_play_btn_pressed)
        .method("level_selection_back_pressed", &MainMenu::level_selection_back_pressed)
        .method("level_btn_pressed", &MainMenu::level_btn_pressed)
        .method("reward_panel_back", &MainMenu::reward_panel_back)
        .method("sound_btn_click", &MainMenu::sound_btn_click)
        .method("music_btn_click", &MainMenu::music_btn_click)
        .method("off_add_btns", &MainMenu::off_add_btns)
        .method("off_unlock_everything", &MainMenu::off_unlock_everything)
        .method("ShowInterstitial", &MainMenu::ShowInterstitial)
        .method("quit_the_game", &MainMenu::quit_the_game)
        .method("MoreGames", &MainMenu::MoreGames)
        .method("RateUs", &MainMenu::RateUs)
        .method("Privacy", &MainMenu::Privacy)
        .method("setplayerpref", &MainMenu::setplayerpref)
        .method("off_panels", &MainMenu::off_panels);
}

}  // namespace frontend
