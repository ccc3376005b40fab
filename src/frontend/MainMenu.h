#pragma once
// MainMenu: the menu scene's controller. It fills in the first-start preferences, opens the main
// panel (or the mode panel once after the level's next button), switches the menu's panels, keeps
// the sound, music and driving-control settings, hides unlock offers that no longer apply, opens
// the store and privacy pages and asks the ad service for the menu banner and interstitials.
//
// The page addresses are scene fields: nothing in the code names an address.

#include <string>
#include <vector>

#include "platform/engine/reflection.h"

namespace frontend {

class MainMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainmenu_panel;
    engine::Ref<engine::GameObject> setting_panel;
    engine::Ref<engine::GameObject> mission_panel;
    engine::Ref<engine::GameObject> charactor_panel;
    engine::Ref<engine::GameObject> level_selection_panel;
    engine::Ref<engine::GameObject> control_panel;
    /// Element 0 marks control choice 0, element 1 choice 1.
    std::vector<engine::Ref<engine::GameObject>> control_active_image;
    engine::Ref<engine::GameObject> loading_panel;  // carries the Loading that opens the level scene
    engine::Ref<engine::GameObject> reward_panel;
    engine::Ref<engine::GameObject> remove_ads;
    std::vector<engine::Ref<engine::GameObject>> unlock_all_charater_btns;
    std::vector<engine::Ref<engine::GameObject>> unlock_all_bikes_btns;
    std::vector<engine::Ref<engine::GameObject>> unlock_all_butterfly_btns;
    std::vector<engine::Ref<engine::GameObject>> unlock_all_level_btns;
    bool is_sound = true;  // true while sound is off
    bool is_music = true;  // true while music is off
    /// The maker's page and the rating page in the app store, and the privacy-policy page.
    std::string more_games_url;
    std::string rate_us_url;
    std::string privacy_url;

    /// First-start defaults, all panels off, the entry panel, the toggles' state, the banner.
    void start() override;

    void play_btn_pressed();
    void back_mission_panel();
    void setting_btn_pressed();
    void setting_back_pressed();
    void control_btn_pressed();
    void back_control_btn_pressed();
    /// Stores "control" := no and marks choice 0 or 1; any other value marks nothing.
    void control_pressed(int no);
    void charactor_back_pressed();
    void charactor_play_btn_pressed();
    void level_selection_back_pressed();
    /// Hands the level number to the level scene and shows the loading panel.
    void level_btn_pressed(int level_no);
    /// The main panel, or the mode panel once when the player came back through next.
    void reward_panel_back();
    /// `sound` is the pressed button; it may be empty or lack a spirite_change.
    void sound_btn_click(engine::Ref<engine::GameObject> sound);
    void music_btn_click(engine::Ref<engine::GameObject> music);
    /// Hides each family's unlock-all offers once that family (or every level) is complete.
    void off_add_btns();
    void off_unlock_everything();
    /// Not gated by "ADSUNLOCK".
    void ShowInterstitial();
    void quit_the_game();
    void MoreGames();
    void RateUs();
    void Privacy();
    /// The first-start defaults, then the coin label refreshed.
    void setplayerpref();
    void off_panels();

    static void reflect(engine::TypeInfo<MainMenu>& t);

private:
    void click();
    void open_page(const std::string& url);
};

}  // namespace frontend
