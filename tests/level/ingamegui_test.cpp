// The HUD: its start step, the stop timer, win and fail, the junction buttons and their hazards,
// pause, resume, restart, home and next, and which of them ask the ad service for what.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/register_types.h"
#include "ads/so/AdSequence.h"
#include "frontend/register_selection.h"
#include "level/ingamegui.h"
#include "level/register_hud.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/recorder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"
#include "state/session_flags.h"
#include "support/ad_stand_ins.h"
#include "support/log_lines.h"
#include "support/scene_json.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using G = state::GameManager_1_flags;
using Pelmora::PelmoraAdsData;
namespace NT = Pelmora::Base::NetworkType;

using support::ad_journal;
using support::add_stand_in;
using support::component;
using support::ref;
using support::StandInBanner;
using support::StandInInterstitial;

// Record 0 (menu) is served by Admob, record 1 (level) by Orvix, so the journal names the record.
std::shared_ptr<Pelmora::SO::AdSequence> menu_and_level_records() {
    // Built by code because the tests need no asset for it. The vector order at the end fixes the
    // record indexes, so the menu must stay first and the level second.
    auto c = std::make_shared<Pelmora::SO::AdSequence>();
    c->Init = NT::InitializiationType::OnDemad;
    // The menu record leaves sceneName at its default, while the level record names Gameplay. Each
    // takes a different network for both its interstitial and its banner, so one that is served by
    // mistake shows up under another number in the journal.
    NT::SceneSequence menu;
    menu.interstitial = {{}, PelmoraAdsData::InterstitialAdType::Admob};
    menu.banner.failOver = PelmoraAdsData::BannerAdType::Admob;
    NT::SceneSequence level;
    level.sceneName = NT::SceneName::Gameplay;
    level.interstitial = {{}, PelmoraAdsData::InterstitialAdType::Orvix};
    level.banner.failOver = PelmoraAdsData::BannerAdType::Orvix;
    c->sequence = {menu, level};
    return c;
}
const std::string level_interstitial = "show 1", level_banner = "banner 21", level_banner_hidden = "hide 21";

// The click-sound receiver on the main camera.
class ClickCounter : public engine::Component {
public:
    // The count lives in the scene's component, so tests that call start_hud in a loop count from
    // zero in each pass.
    int clicks = 0;
    void Click() { ++clicks; }
    static void reflect(engine::TypeInfo<ClickCounter>& t) { t.method("Click", &ClickCounter::Click); }
};

// Notes the order in which hint panels are hidden.
class HideOrder : public engine::Component {
public:
    // Static, so that one list collects the names from all panels in the order they were hidden.
    // It also outlives the scene: start_hud empties it, and a test that shows the panels again has
    // to empty it before the step it measures.
    static inline std::vector<std::string> hidden;
    // Notes a switch from shown to hidden, which is why the tests show the panels before they
    // expect entries here.
    void on_disable() override { hidden.push_back(game_object().name); }
    static void reflect(engine::TypeInfo<HideOrder>&) {}
};

// These names serve as HUD field names, as object names and as the expected hiding order.
// HideOrder::hidden is compared with the whole list, so a moved, missing or repeated entry fails
// the tests.
const std::vector<std::string> hint_panels = {"left_right_panel",   "left_panel",        "right_panel",      "speed_panel",
                                              "annoncement_object", "engin_start_panel", "stop_engin_panel", "stop_engin_now",
                                              "reverse_back",       "signal_object",     "brake_panel"};
const std::vector<std::string> screens = {"pause_panel", "fail_panel", "success_panel", "ingame_panel", "loading_panel"};

// The tests set single members by designated initializer and leave the others at these defaults.
struct SceneConfig {
    bool click_receiver = true;
    bool control_gap = false;  // an unassigned element among the controls
    bool coin_display = false;
};

// Every HUD reference wired to an object named after the field; the hint panels and the loading
// panel start shown, the track sets and hazards hidden, so the start step's work is visible.
json hud_scene(const SceneConfig& c) {
    support::SceneJson scene("HudTest");
    json fields = json::object();
    // Adds an object and points the HUD field of the same name at it, so a test can find what a
    // field refers to by the field's own name.
    auto wired = [&](const std::string& id, bool active, std::vector<json> components = {}) {
        scene.add(id, std::move(components), active);
        fields[id] = ref(id);
    };
    for (const auto& p : hint_panels) wired(p, true, {component("HudTestHideOrder")});
    for (const auto& s : screens) wired(s, s == "loading_panel" || s == "ingame_panel");
    // Fills one array field with references to several objects, which all start hidden. The array
    // keeps the order of the ids.
    auto group = [&](const std::string& field, std::initializer_list<const char*> ids) {
        json refs = json::array();
        for (auto* id : ids) {
            scene.add(id, {}, false);
            refs.push_back(ref(id));
        }
        fields[field] = refs;
    };
    group("controlles", {"control1", "control2"});
    // Has to follow the group call that creates the array. The result is control1, null, control2,
    // so the gap lies between two real controls and a loop that ended at it would miss control2.
    if (c.control_gap) fields["controlles"].insert(fields["controlles"].begin() + 1, nullptr);
    group("left_track", {"left_track1", "left_track2"});
    group("right_track", {"right_track1", "right_track2"});
    for (auto* h : {"left_destroy", "right_destroy"}) wired(h, false);
    wired("camera_btn", true, {component("Animator")});
    wired("timeText", true, {component("Text")});

    // The show_value component points at the Text on its own object, so the win test can read the
    // new coin total from "coins".
    if (c.coin_display) scene.add("coins", {component("Text"), component("show_value", {{"text_value", ref("coins")}})});

    auto& camera = scene.add("cam", c.click_receiver ? std::vector{component("HudTestClick")} : std::vector<json>{});
    camera["name"] = "Main Camera";
    camera["tag"] = "MainCamera";
    // Added last, because the component takes the fields object and every reference above has to
    // be in it by then.
    auto& hud = scene.add("hud", {component("ingamegui", fields)});
    hud["name"] = "HUD";
    hud["tag"] = "ingamegui";
    return scene.to_json();
}

// Error lines as "category: text".
constexpr auto errors = &support::errors_with_category;

class IngameguiTest : public ::testing::Test {
protected:
    void SetUp() override {
        level::register_hud();
        frontend::register_selection();
        Pelmora::register_types();
        engine::types().add<ClickCounter>("HudTestClick");
        engine::types().add<HideOrder>("HudTestHideOrder");
        reset_ad_registry();
        add_stand_in<StandInInterstitial>("Pelmora.Adpater.Admob.AdmobInterstitial", 0);
        add_stand_in<StandInInterstitial>("Pelmora.Adpater.OrvixAds.OrvixInterstitial", 1);
        add_stand_in<StandInBanner>("Pelmora.Adpater.Admob.AdmobBanner", 20);
        add_stand_in<StandInBanner>("Pelmora.Adpater.OrvixAds.OrvixBanner", 21);
        // The records have to be in place before the ad service starts below.
        Pelmora::SO::AdSequence::SetInstance(menu_and_level_records());

        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process reuse the path, which TearDown removes.
        assets = fs::path(::testing::TempDir()) / ("ingamegui_test_" + std::to_string(::getpid()));
        fs::create_directories(assets / "scenes");
        engine::WorldOptions options;
        options.assets = assets;
        world = std::make_unique<engine::World>(options);
        ASSERT_TRUE(support::start_ad_service(*world)->IsInitialized());
        // Empties the log after the service start, so that the tests look at lines from their own
        // steps.
        engine::log().clear();
    }
    void TearDown() override {
        // The world goes first, while the ad records and the asset folder it was built with still
        // exist.
        world.reset();
        Pelmora::SO::AdSequence::SetInstance(nullptr);
        reset_ad_registry();
        // With an error code the removal reports a failure there instead of throwing, and a
        // leftover folder does not fail the test.
        std::error_code ignored;
        fs::remove_all(assets, ignored);
    }
    static void reset_ad_registry() {
        support::reset_ad_package();
        ad_journal().clear();
    }

    /// Loads the HUD scene from its file (so that a restart can load it again) and runs the frame
    /// in which the HUD starts.
    void start_hud(const SceneConfig& c = {}) {
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before load_now reads it.
        std::ofstream(assets / "scenes" / "HudTest.json") << hud_scene(c).dump();
        // Cleared before the load, because the start step in the frame below hides the hints and
        // those entries are what the start tests compare.
        HideOrder::hidden.clear();
        ASSERT_TRUE(world->scenes().load_now("HudTest"));
        world->step(1.0f / 60);
        hud = world->find_object_of_type<level::ingamegui>();
        ASSERT_TRUE(hud);
    }
    // 0 leaves ads on and 1 switches them off. It must be called before start_hud to affect the
    // banner, which is asked for in the start step.
    void set_ads_unlock(int value) { state::keys::ADSUNLOCK.set(world->prefs(), value); }
    // Reads the object's own switch, not that of its parents. An unknown name fails the test and
    // counts as hidden, so the caller can go on.
    [[nodiscard]] bool active(const std::string& name) const {
        auto o = world->find_path(name);
        EXPECT_TRUE(o) << name;
        return o && o->active_self();
    }
    // Keeps the order of the names passed in, not that of the scene, so the expected list must be
    // written in the same order.
    [[nodiscard]] std::vector<std::string> shown(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const auto& n : names)
            if (active(n)) out.push_back(n);
        return out;
    }
    // Needs a scene with click_receiver on, since the counter is used without a check that it was
    // found.
    [[nodiscard]] int clicks() const { return world->find_object_of_type<ClickCounter>()->clicks; }
    [[nodiscard]] float time_scale() const { return world->time().time_scale(); }
    void show(const std::vector<std::string>& names) {
        for (const auto& n : names) world->find_path(n)->set_active(true);
    }

    support::QuietLog quiet_log;
    fs::path assets;
    std::unique_ptr<engine::World> world;
    // Set by start_hud and meant for the scene it loaded. After a restart the scene has been
    // replaced, so the restart test finds the new HUD by its path.
    engine::Ref<level::ingamegui> hud;

private:
    // Session flags outlive a scene; every test leaves them as it found them.
    struct SavedFlags {
        // The initializers copy the flags while the fixture is constructed, which GoogleTest does
        // before SetUp, so they hold the values from before the test touched anything.
        bool left = G::is_left_track, right = G::is_right_track, sound = G::is_player_sound, selection = G::is_level_selection,
             stop = level::ingamegui::is_stop;
        int level_no = G::level_no;
        // Runs after TearDown, and also when an assertion ended the test early, so no test has to
        // restore a flag itself.
        ~SavedFlags() {
            G::is_left_track = left;
            G::is_right_track = right;
            G::is_player_sound = sound;
            G::is_level_selection = selection;
            G::level_no = level_no;
            level::ingamegui::is_stop = stop;
        }
    } saved_;
};

using IngameguiStart = IngameguiTest;

TEST_F(IngameguiStart, HidesEveryHintInOrderRoutesLeftAndAsksForTheLevelBanner) {
    start_hud();
    EXPECT_FALSE(world->find_path("camera_btn")->get_component<engine::Animator>()->enabled());
    EXPECT_FALSE(active("loading_panel"));
    // Checks the set and the order at once: each panel must be hidden exactly once, in the listed
    // order.
    EXPECT_EQ(HideOrder::hidden, hint_panels);
    EXPECT_EQ(shown({"left_track1", "left_track2", "right_track1", "right_track2"}),
              (std::vector<std::string>{"left_track1", "left_track2"}));
    EXPECT_EQ(shown({"left_destroy", "right_destroy"}), std::vector<std::string>{});  // hazards keep their scene state
    EXPECT_EQ(ad_journal(), std::vector<std::string>{level_banner});
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(IngameguiStart, NoBannerWhenAdsAreSwitchedOff) {
    set_ads_unlock(1);
    start_hud();
    EXPECT_EQ(ad_journal(), std::vector<std::string>{});
    // With ads off the rest of the start step still has to run, hence the checks of the hints and
    // the track next to the empty journal.
    EXPECT_EQ(HideOrder::hidden, hint_panels);
    EXPECT_TRUE(active("left_track1"));
}

// One call of Timer: the value and running state before it, then the text, the running state and
// whether the value grew by one frame's time.
struct TimerCase {
    float value;
    bool running;
    const char* text;
    bool running_after;
    bool advances;
};

TEST_F(IngameguiTest, TimerShowsWholeMinutesAndSecondsOfTheValueBeforeItsAdvance) {
    // The text is whole seconds split by 60: 125.7 gives 125, which is 2 minutes and 5 seconds.
    // -65.5 gives -65, split into -1 and -5, each with its own sign. 3e9 is held at 2147483647,
    // which is 35791394 minutes and 7 seconds. 59.999 plus one frame would pass 60, so "00:59"
    // proves that the text comes before the advance.
    const TimerCase cases[] = {
        {1, false, "00:01", false, false},  // the default, stopped
        {125.7f, false, "02:05", false, false},     {125.7f, true, "02:05", true, true},
        {59.999f, true, "00:59", true, true},        // shows the value read before the advance
        {7265, false, "121:05", false, false},       // minutes are not capped at 59
        {-0.5f, true, "00:00", false, false},        // a negative value stops the timer first
        {-65.5f, true, "-01:-05", false, false},     // both parts cut towards zero
        {3e9f, false, "35791394:07", false, false},  // beyond the int range: held at its end
    };
    start_hud();
    world->step(1.0f / 60);  // a frame of known length at time scale 1
    // No frame is stepped inside the loop, so this one length holds for all the cases.
    const float dt = world->time().delta_time();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        hud->station_stop_time = c.value;
        // Despite its name, true means that the timer is counting.
        level::ingamegui::is_stop = c.running;
        hud->Timer();
        EXPECT_EQ(world->find_path("timeText")->get_component<engine::Text>()->text, c.text);
        EXPECT_EQ(level::ingamegui::is_stop, c.running_after);
        // For -0.5 with the timer running the value must stay as it is, because the timer is
        // stopped before the advance.
        EXPECT_FLOAT_EQ(hud->station_stop_time, c.advances ? c.value + dt : c.value);
    }
}

TEST_F(IngameguiTest, ControlsSwitchAsOneGroupSkippingAnUnassignedElement) {
    start_hud({.control_gap = true});
    hud->enabale_all_control();
    // Seeing control2 shows that the loop went on past the unassigned element between the two.
    EXPECT_EQ(shown({"control1", "control2"}), (std::vector<std::string>{"control1", "control2"}));
    hud->disable_all_control();
    EXPECT_EQ(shown({"control1", "control2"}), std::vector<std::string>{});
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

using IngameguiOutcome = IngameguiTest;

TEST_F(IngameguiOutcome, WinLocksControlsHidesHintsPaysAndStopsTime) {
    set_ads_unlock(1);  // the win interstitial is asked for all the same
    state::keys::coins.set(world->prefs(), 100);
    start_hud({.coin_display = true});
    // The played level equals the unlocked one, so the win moves unlock_level from 9 to 10 and
    // mode from 2 to 3. The next test plays level 4 with 12 unlocked, and both stay.
    G::level_no = 9;
    state::keys::unlock_level.set(world->prefs(), 9);
    state::keys::mode.set(world->prefs(), 2);
    // The controls start hidden and the start step has hidden the hints, so both are switched on
    // again here to make the win's own hiding visible.
    hud->enabale_all_control();
    show(hint_panels);
    HideOrder::hidden.clear();

    hud->GameWin();
    // Ads are switched off, so the start step asked for no banner and the interstitial must be the
    // only entry.
    EXPECT_EQ(ad_journal(), std::vector<std::string>{level_interstitial});
    EXPECT_EQ(shown({"control1", "control2"}), std::vector<std::string>{});
    EXPECT_EQ(HideOrder::hidden, hint_panels);
    EXPECT_TRUE(active("success_panel"));
    EXPECT_FALSE(active("fail_panel"));
    EXPECT_EQ(time_scale(), 0);
    EXPECT_EQ(state::keys::coins.get(world->prefs()), 150);
    EXPECT_EQ(world->find_path("coins")->get_component<engine::Text>()->text, "150");
    EXPECT_EQ(state::keys::unlock_level.get(world->prefs()), 10);
    EXPECT_EQ(state::keys::mode.get(world->prefs()), 3);
}

TEST_F(IngameguiOutcome, ReplayingAnOlderLevelOnlyPaysCoins) {
    start_hud();
    G::level_no = 4;
    state::keys::coins.set(world->prefs(), 10);
    state::keys::unlock_level.set(world->prefs(), 12);
    state::keys::mode.set(world->prefs(), 3);
    // Called directly, without the rest of a win, on a scene without a coin display. The payment
    // is the same 50 as in the win test: 10 becomes 60.
    hud->calculate_score();
    EXPECT_EQ(state::keys::coins.get(world->prefs()), 60);
    EXPECT_EQ(state::keys::unlock_level.get(world->prefs()), 12);
    EXPECT_EQ(state::keys::mode.get(world->prefs()), 3);
}

TEST_F(IngameguiOutcome, EveryFailRunsAllItsStepsAndAsksForItsOwnInterstitial) {
    set_ads_unlock(1);
    start_hud();
    ad_journal().clear();
    for (int crash = 1; crash <= 2; ++crash) {
        SCOPED_TRACE(crash);
        // The previous fail left time stopped, so it is set running again; otherwise the check for
        // 0 below would prove nothing in the second pass.
        world->time().set_time_scale(1);
        hud->enabale_all_control();
        show(hint_panels);
        HideOrder::hidden.clear();
        hud->gameFail();
        // The journal is not cleared between passes, so it must hold one entry after the first
        // fail and two after the second.
        EXPECT_EQ(ad_journal(), std::vector<std::string>(crash, level_interstitial));
        EXPECT_EQ(shown({"control1", "control2"}), std::vector<std::string>{});
        EXPECT_EQ(HideOrder::hidden, hint_panels);
        EXPECT_TRUE(active("fail_panel"));
        EXPECT_FALSE(active("success_panel"));
        EXPECT_EQ(time_scale(), 0);
    }
}

// Left or right pressed, against the side the junction zone called safe.
struct JunctionCase {
    // The two safe flags are what the zone left in the session flags. The two destroy values name
    // the hazard on that branch, not the button that armed it.
    const char* pressed;
    bool left_safe, right_safe;
    bool left_destroy, right_destroy;  // armed afterwards
};

TEST_F(IngameguiTest, TrackButtonsRouteTheBranchAndArmTheHazardOfTheWrongSide) {
    // All eight combinations of button and flags. Only the flag of the pressed side decides: if it
    // is set, the other branch is armed, otherwise the pressed one. With both flags set, "left"
    // therefore arms the right branch, and "right" arms the left one.
    const JunctionCase cases[] = {
        {"left", true, false, false, true},   // safe side chosen: the other branch is armed
        {"left", false, true, true, false},   // wrong side: the chosen branch is armed
        {"left", false, false, true, false},  // no safe side: the chosen branch is armed
        {"left", true, true, false, true},    {"right", false, true, true, false}, {"right", true, false, false, true},
        {"right", false, false, false, true}, {"right", true, true, true, false},
    };
    start_hud();
    for (const auto& c : cases) {
        // Starting with both hazards off shows that the press arms one; starting with both on
        // shows that it also disarms the other.
        for (bool hazards_before : {false, true}) {
            SCOPED_TRACE(std::string(c.pressed) + (c.left_safe ? " left safe" : "") + (c.right_safe ? " right safe" : "") +
                         (hazards_before ? ", both hazards armed before" : ""));
            const bool left = std::string(c.pressed) == "left";
            G::is_left_track = c.left_safe;
            G::is_right_track = c.right_safe;
            world->find_path("left_destroy")->set_active(hazards_before);
            world->find_path("right_destroy")->set_active(hazards_before);
            show({"left_right_panel", "left_panel", "right_panel"});
            // With both branches on, the press has to switch the other branch off, not just its
            // own on.
            show({"left_track1", "left_track2", "right_track1", "right_track2"});

            left ? hud->left_btn_pressed() : hud->right_btn_pressed();
            EXPECT_EQ(active("left_destroy"), c.left_destroy);
            EXPECT_EQ(active("right_destroy"), c.right_destroy);
            const std::vector<std::string> routed =
                left ? std::vector<std::string>{"left_track1", "left_track2"} : std::vector<std::string>{"right_track1", "right_track2"};
            EXPECT_EQ(shown({"left_track1", "left_track2", "right_track1", "right_track2"}), routed);
            // Only the pressed side's hint goes; the other stays until the level ends.
            EXPECT_EQ(shown({"left_right_panel", "left_panel", "right_panel"}),
                      std::vector<std::string>{left ? "right_panel" : "left_panel"});
        }
    }
    // The last case left the right branch on, so this call has something to hide.
    hud->off_tracks();
    EXPECT_EQ(shown({"left_track1", "left_track2", "right_track1", "right_track2"}), std::vector<std::string>{});
}

using IngameguiButtons = IngameguiTest;

TEST_F(IngameguiButtons, PauseStopsTimeAndResumeBringsPlayAndSoundBack) {
    for (int unlock : {0, 1}) {
        SCOPED_TRACE(unlock);
        set_ads_unlock(unlock);
        start_hud();
        // With ads on, the start step has already asked for the banner; dropping that entry leaves
        // what the pause asks for.
        ad_journal().clear();
        G::is_player_sound = true;

        hud->paused_btn_pressed();
        EXPECT_EQ(time_scale(), 0);
        EXPECT_FALSE(active("ingame_panel"));
        EXPECT_TRUE(active("pause_panel"));
        EXPECT_FALSE(G::is_player_sound);
        EXPECT_EQ(ad_journal(), unlock == 0 ? std::vector<std::string>{level_interstitial} : std::vector<std::string>{});
        // Pausing makes no click sound, so the single click counted after the resume belongs to
        // the resume button.
        EXPECT_EQ(clicks(), 0);

        hud->resume_btn_pressed();
        EXPECT_EQ(time_scale(), 1);
        EXPECT_TRUE(active("ingame_panel"));
        EXPECT_FALSE(active("pause_panel"));
        EXPECT_TRUE(G::is_player_sound);
        EXPECT_EQ(clicks(), 1);
    }
}

TEST_F(IngameguiButtons, RestartLetsTimeRunBeforeTheSceneIsLoadedAgain) {
    start_hud();
    const auto first = world->find_path("HUD")->id();
    hud->paused_btn_pressed();
    // Cleared after the pause, so that its time scale of 0 is not among the events compared below.
    world->recorder().clear();

    hud->restart_btn_pressed();
    EXPECT_EQ(time_scale(), 1);
    // Unlike resume, restart leaves the sound flag as the pause set it.
    EXPECT_FALSE(G::is_player_sound);
    world->step(1.0f / 60);  // the reload replaces the scene at the end of the frame
    world->step(1.0f / 60);  // the new HUD starts

    // Reduces the recording to time scale changes and scene loads, in the order they happened. The
    // value is printed as JSON, which is why the expected text reads "1.0" and not "1".
    std::vector<std::string> order;
    for (const auto& e : world->recorder().events())
        if (e.kind == "timescale" || e.kind == "scene")
            order.push_back(e.kind + " " + (e.kind == "scene" ? e.details["name"].get<std::string>() : e.details["value"].dump()));
    EXPECT_EQ(order, (std::vector<std::string>{"timescale 1.0", "scene HudTest"}));
    // A new id proves that the scene was really replaced and not just reset.
    EXPECT_NE(world->find_path("HUD")->id(), first);
    EXPECT_FALSE(active("pause_panel"));
    // The banner stays up; the new HUD asks for it again.
    EXPECT_EQ(ad_journal(), (std::vector<std::string>{level_banner, level_interstitial, level_banner}));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(IngameguiButtons, HomeAndNextHideTheBannerAndShowTheLoadingPanel) {
    for (int unlock : {0, 1}) {
        for (const std::string button : {"home", "next"}) {
            SCOPED_TRACE(button + " with ADSUNLOCK " + std::to_string(unlock));
            set_ads_unlock(unlock);
            start_hud();
            // Paused first, so that the later time scale of 1 is the button's doing. The journal
            // is cleared afterwards because the start and the pause may both have asked for ads.
            hud->paused_btn_pressed();
            ad_journal().clear();
            // A pass with "next" leaves this flag set, so it is cleared before each press to show
            // that home does not set it.
            G::is_level_selection = false;

            button == "home" ? hud->home_btn_pressed() : hud->next_btn_pressed();
            EXPECT_EQ(time_scale(), 1);
            EXPECT_EQ(clicks(), 1);
            EXPECT_TRUE(active("loading_panel"));
            EXPECT_EQ(ad_journal(), unlock == 0 ? std::vector<std::string>{level_banner_hidden} : std::vector<std::string>{});
            EXPECT_EQ(G::is_level_selection, button == "next");
            if (button == "home") {
                EXPECT_TRUE(G::is_player_sound);
            }
        }
    }
}

TEST_F(IngameguiButtons, AClickWithoutAReceiverOnTheCameraIsNoError) {
    start_hud({.click_receiver = false});
    hud->paused_btn_pressed();
    hud->resume_btn_pressed();
    hud->home_btn_pressed();
    // The loading panel shows that home carried on after its click found no receiver.
    EXPECT_TRUE(active("loading_panel"));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

}  // namespace
