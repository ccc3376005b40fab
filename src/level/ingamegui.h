#pragma once
// ingamegui: the level's heads-up display and the place where a level ends. It owns the screen
// panels (in-game, pause, success, fail, loading), the hint panels, the driving controls as one
// group, the junction's two track sets and wrong-track hazards, and the stop timer text. Station
// zones, crash components and signal zones find it by the tag "ingamegui".
//
// Ads go through the service with the level scene's sequence number 1; with "ADSUNLOCK" 1 the
// banner and the pause interstitial are skipped, the win and fail interstitials are not.

#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "state/session_flags.h"

namespace level {

class ingamegui : public engine::Component, public state::ingamegui_flags {
public:
    engine::Ref<engine::Animator> camera_btn;
    engine::Ref<engine::GameObject> pause_panel;
    engine::Ref<engine::GameObject> fail_panel;
    engine::Ref<engine::GameObject> success_panel;
    engine::Ref<engine::GameObject> ingame_panel;
    engine::Ref<engine::GameObject> loading_panel;  // its loader goes back to the menu scene
    float station_stop_time = 1;                    // seconds
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> stop_engin_panel;
    engine::Ref<engine::GameObject> stop_engin_now;
    engine::Ref<engine::GameObject> reverse_back;
    engine::Ref<engine::GameObject> engin_start_panel;
    engine::Ref<engine::GameObject> annoncement_object;
    engine::Ref<engine::GameObject> signal_object;
    engine::Ref<engine::GameObject> brake_panel;
    engine::Ref<engine::GameObject> speed_panel;
    engine::Ref<engine::GameObject> left_panel;
    engine::Ref<engine::GameObject> right_panel;
    engine::Ref<engine::GameObject> left_right_panel;
    std::vector<engine::Ref<engine::GameObject>> controlles;
    /// Shown only where the program can show the run again.
    std::vector<engine::Ref<engine::GameObject>> watch_again_buttons;
    std::vector<engine::Ref<engine::GameObject>> right_track;
    std::vector<engine::Ref<engine::GameObject>> left_track;
    engine::Ref<engine::GameObject> right_destroy;
    engine::Ref<engine::GameObject> left_destroy;

    void start() override;

    void off_all_panel();
    // The calls the station and crash zones make are virtual, so a test HUD can record them.
    virtual void disable_all_control();
    virtual void enabale_all_control();
    /// Advances the stop timer while is_stop and shows it as minutes and seconds; the text shows the
    /// value from before this call's advance.
    void Timer();
    virtual void GameWin();
    virtual void gameFail();
    void calculate_score();
    void left_btn_pressed();
    void right_btn_pressed();
    void left_track_open();
    void right_track_open();
    void off_tracks();
    void paused_btn_pressed();
    void resume_btn_pressed();
    void restart_btn_pressed();
    void home_btn_pressed();
    /// Asks the program to show this run again from the level's start.
    void watch_again_btn_pressed();
    void next_btn_pressed();
    void HideBanner();
    void start_loading();

    /// "{0:00}:{1:00}" of the whole seconds of `seconds`, cut towards zero ("-01:-05" for -65.5).
    [[nodiscard]] static std::string format_stop_time(float seconds);

    static void reflect(engine::TypeInfo<ingamegui>& t);

private:
    [[nodiscard]] bool ads_unlocked() const;
    void click();
};

}  // namespace level
