// The main menu: its start (defaults, entry panel, banner), the panel switches, the sound and music
// toggles with their click, the driving-control choice, the unlock offers, the page links, quit and
// the share button.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../state/pref_writes.h"
#include "ads/register_types.h"
#include "ads/so/AdSequence.h"
#include "frontend/MainMenu.h"
#include "frontend/register_loading.h"
#include "frontend/register_menu.h"
#include "frontend/register_selection.h"
#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "state/GameManager_1.h"
#include "state/pref_keys.h"
#include "state/run_records.h"
#include "state/session_flags.h"
#include "support/ad_stand_ins.h"
#include "support/log_lines.h"
#include "support/scene_json.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using G = state::GameManager_1_flags;
using Names = std::vector<std::string>;
using Pelmora::PelmoraAdsData;
namespace NT = Pelmora::Base::NetworkType;

using support::ad_journal;
using support::component;
using support::ref;

// Only the menu's record (sequence number 0) exists, so a request for another record shows nothing.
std::shared_ptr<Pelmora::SO::AdSequence> menu_record() {
    auto c = std::make_shared<Pelmora::SO::AdSequence>();
    c->Init = NT::InitializiationType::OnDemad;
    NT::SceneSequence menu;
    menu.interstitial = {{}, PelmoraAdsData::InterstitialAdType::Admob};
    menu.banner.failOver = PelmoraAdsData::BannerAdType::Admob;
    c->sequence = {menu};
    return c;
}
const Names banner = {"banner 20"}, no_ads = {};

// Each name is both an object of the test scene and the MainMenu field that refers to it. shown()
// reports in the order of this list, so an expected list has to follow it as well: "control_panel"
// before "reward_panel", for example.
const Names panels = {"control_panel",         "mainmenu_panel", "setting_panel", "charactor_panel",
                      "level_selection_panel", "loading_panel",  "reward_panel",  "mission_panel"};
// Also in the order in which shown(offers) reports them. The first two share one array field of
// the menu, so both have to go when the character offer is hidden.
const Names offers = {"char_offer1", "char_offer2", "bike_offer", "butterfly_offer", "level_offer"};

// The menu with every reference wired to an object named after it, every panel shown at first (so
// the start's switching is visible), the volumes' component first (its start runs before the
// menu's), a coin label, two toggle buttons and a share button.
json menu_scene() {
    support::SceneJson scene("MenuTest");
    json fields = json::object();
    scene.add("GameManager", {component("GameManager_1")});
    // The object keeps the id "camera" while its name and tag are changed below. The clip name
    // "click" is the one clicks() counts and SetUp adds to the empty assets.
    auto& camera = scene.add("camera", {component("AudioSource"), component("playfx", {{"click_sound", "click"}})});
    camera["name"] = "Main Camera";
    camera["tag"] = "MainCamera";
    for (const auto& p : panels) {
        scene.add(p);
        fields[p] = ref(p);
    }
    scene.add("remove_ads");
    fields["remove_ads"] = ref("remove_ads");
    // Both marks start hidden. Their place in control_active_image is the value that picks them:
    // control_pressed(0) shows mark0 and control_pressed(1) shows mark1.
    scene.add("mark0", {}, false);
    scene.add("mark1", {}, false);
    fields["control_active_image"] = json::array({ref("mark0"), ref("mark1")});
    for (const auto& o : offers) scene.add(o);
    fields["unlock_all_charater_btns"] = json::array({ref("char_offer1"), ref("char_offer2")});
    fields["unlock_all_bikes_btns"] = json::array({ref("bike_offer")});
    fields["unlock_all_butterfly_btns"] = json::array({ref("butterfly_offer")});
    fields["unlock_all_level_btns"] = json::array({ref("level_offer")});
    fields["more_games_url"] = "market://search?q=pub:maker";
    fields["rate_us_url"] = "market://details?id=game.id";
    fields["privacy_url"] = "https://maker.example/privacy";
    // The reference leads back to the same object, so show_value writes into the Text beside it,
    // which text("coins") reads.
    scene.add("coins", {component("Text"), component("show_value", {{"text_value", ref("coins")}})});
    // The strings built here form a naming scheme that the toggle test rebuilds: for "sound" it is
    // the object "sound_btn", the pictures "sound_on" and "sound_off" and the flag "is_sound". A
    // change here has to be made there too.
    for (const char* which : {"sound", "music"}) {
        const std::string id = std::string(which) + "_btn";
        scene.add(id, {component("Image"), component("spirite_change", {{"source_image", ref(id)},
                                                                        {"image1", std::string(which) + "_on"},
                                                                        {"image2", std::string(which) + "_off"},
                                                                        {std::string("is_") + which, true}})});
    }
    scene.add("plain_btn");  // a button without a picture component
    // The share test expects this body twice: as the intent's EXTRA_TEXT and on the clipboard.
    scene.add("share", {component("ShareApp", {{"body", "https://store.example/game"}})});
    // Added last, once fields holds every reference and address.
    scene.add("menu", {component("MainMenu", fields)});
    return scene.to_json();
}

// Error lines as "category: text".
constexpr auto errors = &support::errors_with_category;

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        state::register_types();
        frontend::register_menu();
        frontend::register_selection();
        frontend::register_loading();
        Pelmora::register_types();
        reset_ad_registry();
        // The journal names the menu's record: "show 0" (interstitial), "banner 20" (banner).
        support::add_stand_in<support::StandInInterstitial>("Pelmora.Adpater.Admob.AdmobInterstitial", 0);
        support::add_stand_in<support::StandInBanner>("Pelmora.Adpater.Admob.AdmobBanner", 20);
        // The record is held statically, not by the world, so TearDown has to take it out again
        // for the next test.
        Pelmora::SO::AdSequence::SetInstance(menu_record());

        engine::WorldOptions options;
        if (shipped_assets) {
            options.assets = TRAINSIM_ASSETS_DIR;
        } else {
            // The process id keeps test processes that run at the same time out of each other's
            // folder. Tests in one process share the name one after another, since TearDown
            // removes the folder.
            assets = fs::path(::testing::TempDir()) / ("menu_test_" + std::to_string(::getpid()));
            fs::create_directories(assets);
            options.assets = assets;
        }
        world = std::make_unique<engine::World>(options);
        // The temporary folder holds no sounds, so the clip the scene's playfx refers to is added
        // by hand. The shipped assets are used as they are.
        if (!shipped_assets) world->assets().add_clip({"click", 0.12f});
        ASSERT_TRUE(support::start_ad_service(*world)->IsInitialized());
        // Drops what the preparation logged, so errors() reports only what happens in the test
        // itself.
        engine::log().clear();
    }
    void TearDown() override {
        // The world goes first, while the ad record and the assets folder it was built with still
        // exist.
        world.reset();
        Pelmora::SO::AdSequence::SetInstance(nullptr);
        reset_ad_registry();
        std::error_code ignored;
        // assets is set only for the temporary folder. With the shipped assets it stays empty, and
        // this check keeps remove_all away from them. The error_code overload keeps a failed
        // removal from throwing.
        if (!assets.empty()) fs::remove_all(assets, ignored);
    }
    static void reset_ad_registry() {
        support::reset_ad_package();
        ad_journal().clear();
    }

    /// Loads the menu scene afresh and runs the frame in which its components start.
    void open_menu() {
        // A test may open the menu several times. The preferences and session flags carry over,
        // while the journal is emptied so that it holds only the requests of the latest start.
        ad_journal().clear();
        ASSERT_TRUE(world->scenes().load_data({"MenuTest", "MenuTest.json", menu_scene()})) << testing::PrintToString(errors());
        // Loading alone leaves all eight panels on, as the scene describes them. The switching
        // that the tests look at happens in this first frame.
        world->step(1.0f / 60);
        // Looked up again after each load, because the previous scene's menu went with that scene.
        menu = world->find_object_of_type<frontend::MainMenu>();
        ASSERT_TRUE(menu);
    }
    [[nodiscard]] bool active(const std::string& name) const {
        // Looks at the object's own switch, not at its parents'. A name that isn't in the scene is
        // recorded as a failure and counts as not active.
        auto o = world->find_path(name);
        EXPECT_TRUE(o) << name;
        return o && o->active_self();
    }
    // Keeps the order of the names passed in, whatever order the objects were switched in, so
    // results can be compared directly with a written list.
    [[nodiscard]] Names shown(const Names& names) const {
        Names out;
        for (const auto& n : names)
            if (active(n)) out.push_back(n);
        return out;
    }
    // Switches off only the objects in panels. Offers, marks and buttons keep their state.
    void show_only(const Names& names) {
        for (const auto& p : panels) world->find_path(p)->set_active(false);
        for (const auto& n : names) world->find_path(n)->set_active(true);
    }
    // Counts over everything the world has played so far, so a test that presses several things
    // compares the count before and after. The one_shot check leaves out sounds played in another
    // way.
    [[nodiscard]] int clicks() const {
        int n = 0;
        for (const auto& p : world->audio().plays())
            if (p.clip == "click" && p.one_shot) ++n;
        return n;
    }
    [[nodiscard]] std::string text(const std::string& name) const { return world->find_path(name)->get_component<engine::Text>()->text; }
    [[nodiscard]] std::string picture(const std::string& name) const {
        return world->find_path(name)->get_component<engine::Image>()->sprite.name;
    }
    [[nodiscard]] engine::Preferences& prefs() const { return world->prefs(); }

    // SetUp reads this, so a derived fixture has to set it in its constructor; setting it in a
    // test body would come too late.
    bool shipped_assets = false;  // the game's own assets folder instead of an empty one
    support::QuietLog quiet_log;
    fs::path assets;
    // A pointer, so that the world can be built in SetUp after the types are registered and
    // destroyed in TearDown before the shared state is cleared.
    std::unique_ptr<engine::World> world;
    engine::Ref<frontend::MainMenu> menu;

private:
    // Session flags outlive a scene; every test leaves them as it found them.
    struct SavedFlags {
        // The initializers copy the flags when the fixture is constructed, before SetUp, and the
        // destructor writes them back after TearDown. That also holds when a test stops early at a
        // failed ASSERT.
        float sound = G::Sound_value, music = G::Music_value;
        bool selection = G::is_level_selection;
        int level_no = G::level_no;
        ~SavedFlags() {
            G::Sound_value = sound;
            G::Music_value = music;
            G::is_level_selection = selection;
            G::level_no = level_no;
        }
    } saved_;
};

using MenuStart = MenuTest;

TEST_F(MenuStart, FirstRunWritesEveryDefaultInOrderShowsTenCoinsTheMainPanelAndAsksForTheBanner) {
    // Created before the menu opens, so that it also sees the writes of the very first start.
    state_test::PrefWrites writes(prefs());
    open_menu();
    // The volumes come from the volume component, which starts first; then the 22 keys in order.
    const Names expected = {"sound_value=1f",
                            "music_value=1f",
                            "coins=10",
                            "everything=0",
                            "unlock_level=1",
                            "control=0",
                            "mode=1",
                            "gun_no=1",
                            "character_player=1",
                            "bike_player=1",
                            "butterfly_player=1",
                            "char1=1",
                            "char2=0",
                            "char3=0",
                            "charcount=1",
                            "bike1=1",
                            "bike2=0",
                            "bike3=0",
                            "bikecount=1",
                            "butterfly1=1",
                            "butterfly2=0",
                            "butterfly3=0",
                            "butterflycount=1",
                            "ADSUNLOCK=0"};
    // Compares the order as well as the values: a default that is moved, added or written twice
    // fails here.
    EXPECT_EQ(writes.lines, expected);
    EXPECT_EQ(text("coins"), "10");
    // The scene starts with all eight panels on, so a single one left shows that the start
    // switched the other seven off.
    EXPECT_EQ(shown(panels), Names{"mainmenu_panel"});
    EXPECT_TRUE(active("remove_ads"));
    EXPECT_FALSE(menu->is_sound);  // sound and music are on
    EXPECT_FALSE(menu->is_music);
    EXPECT_EQ(ad_journal(), banner);
    EXPECT_EQ(errors(), Names{});
}

TEST_F(MenuStart, ALaterVisitKeepsStoredValuesAndRestoresOnlyAMissingKey) {
    open_menu();
    state::keys::coins.set(prefs(), 60);
    // One key is removed and one is changed. The start has to write back the missing one and leave
    // the 60 coins alone.
    prefs().delete_key("bike3");
    // Created after the changes above, so its lines hold only what the second start writes.
    state_test::PrefWrites writes(prefs());
    open_menu();
    EXPECT_EQ(writes.lines, Names{"bike3=0"});
    EXPECT_EQ(text("coins"), "60");
    EXPECT_EQ(shown(panels), Names{"mainmenu_panel"});

    writes.lines.clear();
    open_menu();  // nothing missing: nothing written
    EXPECT_EQ(writes.lines, Names{});
}

TEST_F(MenuStart, BackThroughNextOpensTheModePanelOnceThenTheMainPanelAgain) {
    // The start uses this flag up: it opens the mode panel, clears the flag, and the next opening
    // shows the main panel again. The banner is asked for on the first opening just the same.
    G::is_level_selection = true;
    open_menu();
    EXPECT_EQ(shown(panels), Names{"mission_panel"});
    EXPECT_FALSE(G::is_level_selection);
    EXPECT_EQ(ad_journal(), banner);
    open_menu();
    EXPECT_EQ(shown(panels), Names{"mainmenu_panel"});
}

TEST_F(MenuStart, AdsSwitchedOffMeansNoBannerAndNoRemoveAdsButtonButPlayStillAsksForAnInterstitial) {
    // Set before the first opening, so the start finds the key present and does not write its
    // default of 0 over it.
    state::keys::ADSUNLOCK.set(prefs(), 1);
    open_menu();
    EXPECT_EQ(ad_journal(), no_ads);
    EXPECT_FALSE(active("remove_ads"));
    EXPECT_EQ(shown(panels), Names{"mainmenu_panel"});
    menu->play_btn_pressed();
    // Nothing precedes this entry because the start asked for no banner. The interstitial on play
    // does not depend on ADSUNLOCK.
    EXPECT_EQ(ad_journal(), Names{"show 0"});
}

TEST_F(MenuStart, AnAdsValueOtherThanZeroOrOneNeitherAsksForTheBannerNorHidesTheButton) {
    // The banner needs exactly 0 and hiding the button needs exactly 1, so a value of 2 gets
    // neither.
    state::keys::ADSUNLOCK.set(prefs(), 2);
    open_menu();
    EXPECT_EQ(ad_journal(), no_ads);
    EXPECT_TRUE(active("remove_ads"));
}

struct PanelCase {
    // The method's name, since the test calls it through call() by string.
    const char* operation;
    int arg;  // -1: the operation takes none
    Names before;
    Names after;
    int clicks;
    bool interstitial;
};

TEST_F(MenuTest, EachPanelOperationSwitchesItsPanelsClicksAndAsksForItsAd) {
    // Rows that start from every panel show that an operation clears all the others. Rows that
    // start with reward_panel on show that it touches only its own pair: back_mission_panel swaps
    // mission_panel for mainmenu_panel and leaves reward_panel on.
    const PanelCase cases[] = {
        {"play_btn_pressed", -1, panels, {"mission_panel"}, 1, true},
        {"back_mission_panel", -1, {"mission_panel", "reward_panel"}, {"mainmenu_panel", "reward_panel"}, 1, false},
        {"setting_btn_pressed", -1, panels, {"setting_panel"}, 1, false},
        {"setting_back_pressed", -1, panels, {"mainmenu_panel"}, 1, false},
        {"control_btn_pressed", -1, {"mainmenu_panel", "reward_panel"}, {"control_panel", "reward_panel"}, 1, false},
        {"back_control_btn_pressed", -1, {"control_panel", "reward_panel"}, {"mainmenu_panel", "reward_panel"}, 1, false},
        {"charactor_back_pressed", -1, panels, {"mainmenu_panel"}, 1, false},
        {"charactor_play_btn_pressed", -1, panels, {"mission_panel"}, 1, false},
        {"level_selection_back_pressed", -1, panels, {"mission_panel"}, 1, true},
        {"level_btn_pressed", 7, {"level_selection_panel", "reward_panel"}, {"loading_panel", "reward_panel"}, 1, false},
        {"reward_panel_back", -1, panels, {"mainmenu_panel"}, 0, false},
        {"off_panels", -1, panels, {}, 0, false},
    };
    open_menu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The menu is opened only once, so each row sets its own starting panels instead of
        // relying on what the row before left.
        show_only(c.before);
        // Also removes the banner request of the opening, which would otherwise show up in the
        // first row.
        ad_journal().clear();
        const int clicks_before = clicks();
        // A negative arg picks the call without an argument. Only level_btn_pressed carries one,
        // the level number 7.
        ASSERT_TRUE(c.arg < 0 ? menu->call(c.operation) : menu->call(c.operation, engine::Value(c.arg)));
        EXPECT_EQ(shown(panels), c.after);
        EXPECT_EQ(clicks() - clicks_before, c.clicks);
        EXPECT_EQ(ad_journal(), c.interstitial ? Names{"show 0"} : no_ads);
    }
    // The 7 comes from the level_btn_pressed row, and the two rows after it leave it alone.
    EXPECT_EQ(G::level_no, 7);
    EXPECT_EQ(errors(), Names{});
}

struct ToggleCase {
    const char* which;
    // Sound starts on in both cases. Switching sound off silences its own click, giving 0, while
    // switching music off leaves the click audible, giving 1.
    int clicks_after_off;  // the click comes after the change: none once sound is off
};

TEST_F(MenuTest, EachTogglePressedTwiceGoesOffAndOnWithItsPictureAndTheClickAfterTheChange) {
    for (const auto& c : {ToggleCase{"sound", 0}, ToggleCase{"music", 1}}) {
        SCOPED_TRACE(c.which);
        // Each toggle gets a fresh scene. The sound case ends with sound switched on again, which
        // the click expected in the music case depends on.
        open_menu();
        const std::string which = c.which, button = which + "_btn";
        const bool is_sound = which == "sound";
        const auto& key = is_sound ? state::keys::sound_value : state::keys::music_value;
        // A reference to the session flag itself, so the checks below read its current value after
        // each press.
        float& flag = is_sound ? G::Sound_value : G::Music_value;
        const std::string method = which + "_btn_click";
        EXPECT_EQ(picture(button), which + "_on");
        const int clicks_before = clicks();

        // The pressed button is passed along, because the handler changes the picture on the
        // object it is given.
        menu->call(method, engine::Value(world->find_path(button)));
        EXPECT_EQ(key.get(prefs()), 0.0f);
        EXPECT_EQ(flag, 0.0f);
        // These flags are true while the setting is off, the reverse of the stored value: a value
        // of 0 gives true.
        EXPECT_TRUE(is_sound ? menu->is_sound : menu->is_music);
        EXPECT_EQ(picture(button), which + "_off");
        EXPECT_EQ(clicks() - clicks_before, c.clicks_after_off);

        menu->call(method, engine::Value(world->find_path(button)));
        EXPECT_EQ(key.get(prefs()), 1.0f);
        EXPECT_EQ(flag, 1.0f);
        EXPECT_FALSE(is_sound ? menu->is_sound : menu->is_music);
        EXPECT_EQ(picture(button), which + "_on");
        // Counted from before the first press, so it adds up both: 0 + 1 for sound and 1 + 1 for
        // music. Switching on comes before the click, which makes it audible in both cases.
        EXPECT_EQ(clicks() - clicks_before, c.clicks_after_off + 1);
    }
    EXPECT_EQ(errors(), Names{});
}

TEST_F(MenuTest, ATogglePressedWithoutAButtonOrWithoutAPictureStillChangesTheSetting) {
    open_menu();
    // An empty reference stands for no button. The setting is stored all the same, and no error is
    // logged.
    menu->sound_btn_click({});
    EXPECT_EQ(state::keys::sound_value.get(prefs()), 0.0f);
    menu->music_btn_click(world->find_path("plain_btn"));
    EXPECT_EQ(state::keys::music_value.get(prefs()), 0.0f);
    EXPECT_EQ(picture("sound_btn"), "sound_on");  // other buttons are not touched
    EXPECT_EQ(errors(), Names{});
}

TEST_F(MenuTest, TheStartMirrorsStoredVolumesOfZero) {
    // Stored before the opening, so the volume component takes 0 over instead of writing its
    // default. Music has no stored value and starts at 1.
    state::keys::sound_value.set(prefs(), 0);
    open_menu();
    EXPECT_TRUE(menu->is_sound);
    EXPECT_FALSE(menu->is_music);
    EXPECT_EQ(picture("sound_btn"), "sound_off");
    menu->sound_btn_click(world->find_path("sound_btn"));  // the first press turns sound on
    EXPECT_EQ(state::keys::sound_value.get(prefs()), 1.0f);
    // The sole click so far, heard because the press had already turned sound back on.
    EXPECT_EQ(clicks(), 1);
}

struct ControlCase {
    int no;
    Names marked;
};

TEST_F(MenuTest, ControlChoiceIsStoredAndMarkedAndAnyOtherValueMarksNothing) {
    open_menu();
    // The order matters. 1 sets the first mark, 0 has to move it from mark1 to mark0, and 5 has to
    // take mark0 away again. The 5 is stored even though no mark belongs to it.
    for (const auto& c : {ControlCase{1, {"mark1"}}, ControlCase{0, {"mark0"}}, ControlCase{5, {}}}) {
        SCOPED_TRACE(c.no);
        const int clicks_before = clicks();
        menu->control_pressed(c.no);
        EXPECT_EQ(state::keys::control.get(prefs()), c.no);
        EXPECT_EQ(shown({"mark0", "mark1"}), c.marked);
        EXPECT_EQ(clicks() - clicks_before, 1);
    }
}

struct OfferCase {
    int charcount, bikecount, butterflycount, unlock_level;
    // The offers still shown after the check, in the order of the offers list.
    Names left;
    int everything;
};

TEST_F(MenuTest, UnlockOffersHideOnlyOnExactCompletionAndEverythingNeedsAllFour) {
    // An offer goes when its count is exactly 3, or when unlock_level is exactly 15. In the last
    // row only bikecount matches, so bike_offer alone disappears and everything stays 0.
    const OfferCase cases[] = {
        {3, 3, 3, 15, {}, 1},
        {3, 3, 3, 14, {"level_offer"}, 0},
        {4, 3, 2, 16, {"char_offer1", "char_offer2", "butterfly_offer", "level_offer"}, 0},  // equality, not "at least"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlock_level);
        // A fresh scene brings back the offers that the row before has hidden. The counts are set
        // afterwards, so only off_add_btns acts on them.
        open_menu();
        state::keys::charcount.set(prefs(), c.charcount);
        state::keys::bikecount.set(prefs(), c.bikecount);
        state::keys::butterflycount.set(prefs(), c.butterflycount);
        state::keys::unlock_level.set(prefs(), c.unlock_level);
        // The first row leaves this at 1, so it is put back before the recorder starts.
        state::keys::everything.set(prefs(), 0);
        state_test::PrefWrites writes(prefs());
        menu->off_add_btns();
        EXPECT_EQ(shown(offers), c.left);
        EXPECT_EQ(state::keys::everything.get(prefs()), c.everything);
        // The check writes only on full completion. An incomplete row must not write a 0 either.
        EXPECT_EQ(writes.lines, c.everything ? Names{"everything=1"} : Names{});
    }
    // Follows the last row, where four offers were still on, and hides them whatever the counts
    // are.
    menu->off_unlock_everything();
    EXPECT_EQ(shown(offers), Names{});
    EXPECT_EQ(errors(), Names{});
}

TEST_F(MenuTest, PageLinksOpenTheConfiguredAddressesAndQuitEndsTheGameWithoutAClick) {
    open_menu();
    menu->MoreGames();
    menu->RateUs();
    menu->Privacy();
    EXPECT_EQ(world->application().opened(),
              (Names{"market://search?q=pub:maker", "market://details?id=game.id", "https://maker.example/privacy"}));
    // One click for each of the three links. The same count after quitting shows that quitting
    // adds none.
    EXPECT_EQ(clicks(), 3);
    menu->quit_the_game();
    // Quitting is only recorded as a request, so the world can still be checked afterwards.
    EXPECT_TRUE(world->application().quit_requested());
    EXPECT_EQ(clicks(), 3);
}

TEST_F(MenuTest, ALinkThatIsNotAWebOrStoreAddressIsRefused) {
    open_menu();
    // Replaces the address wired in the scene. Its scheme is neither of those the other link test
    // opens, https and market, so nothing is opened and one error is logged, though the press
    // still clicks.
    menu->privacy_url = "file:///etc/passwd";
    menu->Privacy();
    EXPECT_EQ(world->application().opened(), Names{});
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(MenuTest, ShareBuildsTheSendIntentStartsItOnTheActivityAndCopiesTheText) {
    open_menu();
    // Removes earlier calls, so that index 0 below is the first call of the share itself.
    world->android().clear();
    auto* share = world->find_path("share")->find_component("ShareApp");
    ASSERT_TRUE(share->call("shareText"));
    // Each pair is a method and its arguments, in call order. "<init>" creates the intent and
    // "<static>" reads a static field, whose value then appears in the next call: ACTION_SEND is
    // read first and setAction receives "android.intent.action.SEND". The last argument,
    // "android.content.Intent@1", is the intent object itself.
    const std::vector<std::pair<std::string, Names>> expected = {
        {"<init>", {}},
        {"<static>", {"ACTION_SEND"}},
        {"setAction", {"android.intent.action.SEND"}},
        {"setType", {"text/plain"}},
        {"<static>", {"EXTRA_SUBJECT"}},
        {"putExtra", {"android.intent.extra.SUBJECT", "trainsim"}},
        {"<static>", {"EXTRA_TEXT"}},
        {"putExtra", {"android.intent.extra.TEXT", "https://store.example/game"}},
        {"<static>", {"currentActivity"}},
        {"startActivity", {"android.content.Intent@1"}},
    };
    const auto& calls = world->android().calls();
    // Stops here on a different count, because the loop indexes expected by the position in calls
    // and the checks after it need a first and a last call.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].method, expected[i].first);
        EXPECT_EQ(calls[i].arguments, expected[i].second);
    }
    EXPECT_EQ(calls[0].class_name, "android.content.Intent");
    EXPECT_EQ(calls.back().class_name, "android.app.Activity");
    EXPECT_EQ(world->application().clipboard, "https://store.example/game");
    EXPECT_EQ(clicks(), 1);
}

// The shipped menu scene, driven through its buttons by path.
class MenuScene : public MenuTest {
protected:
    // Runs before SetUp, which then builds the world on the shipped folder and creates no
    // temporary one.
    MenuScene() { shipped_assets = true; }

    static engine::SceneData shipped() { return engine::parse_scene_file(scene_file, "MainMenu"); }
    static inline const fs::path scene_file = fs::path(TRAINSIM_ASSETS_DIR) / "scenes" / "MainMenu.json";
    // Unlike open_menu, this leaves menu unset: these tests work through press() and the object
    // paths.
    void open_shipped() {
        ad_journal().clear();
        ASSERT_TRUE(world->scenes().load_data(shipped())) << testing::PrintToString(errors());
        world->step(1.0f / 60);
    }
    void press(const std::string& path) {
        auto target = world->find_path(path);
        ASSERT_TRUE(target) << path;
        // An empty string means that the click went through. Any other text fails the test and is
        // printed with the path.
        ASSERT_EQ(world->ui().click(*target), "") << path;
        // Gives the pressed button's effects a frame to take place before the test looks at the
        // result.
        world->step(1.0f / 60);
    }
    // Needs the object and all its parents to be switched on, whereas active() looks at the object
    // alone. A page inside a hidden panel therefore counts as off.
    [[nodiscard]] bool on(const std::string& path) const {
        auto o = world->find_path(path);
        EXPECT_TRUE(o) << path;
        return o && o->active_in_hierarchy();
    }
    // Reports in the order of the list below. QuitPanel and RecordsPanel are not in it, so tests
    // check those two with on().
    [[nodiscard]] Names screens() const {
        Names out;
        for (const char* p : {"MainPanel", "SettingsPanel", "ControlPanel", "CharacterPanel", "MissionPanel", "LevelPanel",
                              "NotEnoughCoinsPanel", "RewardPanel", "LoadingPanel"})
            if (on(std::string("Canvas/") + p)) out.push_back(p);
        return out;
    }
};

TEST_F(MenuScene, EveryObjectTypeFieldAndBindingOfTheShippedSceneIsKnown) {
    // Works on the parsed scene data, so no scene is opened. Each entry in the result would be a
    // finding, and a mismatch prints them.
    EXPECT_EQ(engine::SceneBuilder(*world).lint(shipped()), Names{});
}

TEST_F(MenuScene, FirstRunLeadsFromPlayThroughModeOneToLevelOnesLoadingPanel) {
    open_shipped();
    EXPECT_EQ(screens(), Names{"MainPanel"});
    EXPECT_EQ(world->find_path("Canvas/MainPanel/Coins")->get_component<engine::Text>()->text, "10");
    EXPECT_EQ(ad_journal(), banner);
    EXPECT_TRUE(world->find_path("Menu Music")->get_component<engine::AudioSource>()->is_playing());

    press("Canvas/MainPanel/Play");
    EXPECT_EQ(screens(), Names{"MissionPanel"});
    // The journal was last emptied in open_shipped, so the banner of the start is still in front
    // of the interstitial that play asked for.
    EXPECT_EQ(ad_journal(), (Names{"banner 20", "show 0"}));
    EXPECT_TRUE(on("Canvas/MissionPanel/Mode1"));
    EXPECT_FALSE(on("Canvas/MissionPanel/Mode2"));
    EXPECT_TRUE(on("Canvas/MissionPanel/Mode2Locked"));

    press("Canvas/MissionPanel/Mode1");
    EXPECT_EQ(screens(), Names{"LevelPanel"});
    // A first run has unlock_level 1, which leaves only the first level of the first page open.
    EXPECT_TRUE(on("Canvas/LevelPanel/Page1/Level1"));
    EXPECT_FALSE(on("Canvas/LevelPanel/Page1/Level2"));
    EXPECT_FALSE(on("Canvas/LevelPanel/Page2"));

    const int clicks_before = clicks();
    press("Canvas/LevelPanel/Page1/Level1");
    // The level button stores its number for the level that is about to load, then hands over to
    // the loading panel.
    EXPECT_EQ(G::level_no, 1);
    EXPECT_EQ(screens(), Names{"LoadingPanel"});
    EXPECT_EQ(clicks() - clicks_before, 1);
}

TEST_F(MenuScene, BackThroughNextTheSceneOpensOnTheModePanel) {
    G::is_level_selection = true;
    open_shipped();
    EXPECT_EQ(screens(), Names{"MissionPanel"});
    press("Canvas/MissionPanel/Back");
    EXPECT_EQ(screens(), Names{"MainPanel"});
}

TEST_F(MenuScene, BackThroughNextWithEveryLevelOpenTheUnlockAllLevelsOfferIsHidden) {
    // Set before the scene opens, so its start already sees all 15 levels unlocked.
    state::keys::unlock_level.set(prefs(), 15);
    state::keys::mode.set(prefs(), 3);
    G::is_level_selection = true;
    open_shipped();
    EXPECT_EQ(screens(), Names{"MissionPanel"});
    // The level panel is itself hidden at this point, so on() would be false in any case. Only the
    // offer's own switch shows that it was hidden.
    EXPECT_FALSE(world->find_path("Canvas/LevelPanel/UnlockAllLevels")->active_self());
}

TEST_F(MenuScene, LevelPageArrowsGoOnFromThePageTheModeButtonShowedAndWrap) {
    state::keys::unlock_level.set(prefs(), 15);  // the pages alone would open on page 3
    state::keys::mode.set(prefs(), 3);
    open_shipped();
    press("Canvas/MainPanel/Play");
    // Collects every visible page, so a step that leaves two pages on fails as well.
    const auto page = [&] {
        Names out;
        for (const char* p : {"Page1", "Page2", "Page3"})
            if (on(std::string("Canvas/LevelPanel/") + p)) out.push_back(p);
        return out;
    };
    struct Step {
        const char* press;
        // Null where the press leaves the level panel and no page can be seen.
        const char* shown;
    };
    // Next goes from 1 to 2 to 3 and wraps to 1, and Prev wraps from 1 to 3. After Back, Mode2
    // opens page 2 and Prev leads to page 1, so the arrows count from the page the mode button
    // chose and not from the page 3 left behind.
    const Step steps[] = {{"Canvas/MissionPanel/Mode1", "Page1"}, {"Canvas/LevelPanel/Next", "Page2"}, {"Canvas/LevelPanel/Next", "Page3"},
                          {"Canvas/LevelPanel/Next", "Page1"},    {"Canvas/LevelPanel/Prev", "Page3"}, {"Canvas/LevelPanel/Back", nullptr},
                          {"Canvas/MissionPanel/Mode2", "Page2"}, {"Canvas/LevelPanel/Prev", "Page1"}};
    for (const auto& step : steps) {
        press(step.press);
        if (step.shown) {
            EXPECT_EQ(page(), Names{step.shown}) << "after " << step.press;
        }
    }
}

TEST_F(MenuScene, SettingsAndControlsButtonsChangeTheStoredSettings) {
    open_shipped();
    press("Canvas/MainPanel/Settings");
    EXPECT_EQ(screens(), Names{"SettingsPanel"});
    EXPECT_EQ(picture("Canvas/SettingsPanel/Sound"), "sound_on");
    press("Canvas/SettingsPanel/Sound");
    EXPECT_EQ(state::keys::sound_value.get(prefs()), 0.0f);
    EXPECT_EQ(picture("Canvas/SettingsPanel/Sound"), "sound_off");
    press("Canvas/SettingsPanel/Music");
    EXPECT_EQ(state::keys::music_value.get(prefs()), 0.0f);
    // The playing menu music follows the setting straight away, without the scene being loaded
    // again.
    EXPECT_EQ(world->find_path("Menu Music")->get_component<engine::AudioSource>()->volume, 0.0f);
    press("Canvas/SettingsPanel/Back");
    EXPECT_EQ(screens(), Names{"MainPanel"});

    press("Canvas/MainPanel/Controls");
    EXPECT_EQ(screens(), Names{"ControlPanel"});
    press("Canvas/ControlPanel/Sliders");
    // The Sliders button stands for the value 1. The mark on Buttons has to be off, since only one
    // choice is marked at a time.
    EXPECT_EQ(state::keys::control.get(prefs()), 1);
    EXPECT_TRUE(on("Canvas/ControlPanel/Sliders/Mark"));
    EXPECT_FALSE(on("Canvas/ControlPanel/Buttons/Mark"));
    press("Canvas/ControlPanel/Back");
    EXPECT_EQ(screens(), Names{"MainPanel"});

    for (const char* link : {"MoreGames", "RateUs", "Privacy"}) press(std::string("Canvas/MainPanel/") + link);
    EXPECT_EQ(world->application().opened().size(), 3u);
    press("Canvas/MainPanel/Share");
    EXPECT_FALSE(world->application().clipboard.empty());
    // Leaving asks first: staying closes the question, only its own quit button ends the game.
    press("Canvas/MainPanel/Quit");
    EXPECT_FALSE(world->application().quit_requested());
    EXPECT_TRUE(on("Canvas/QuitPanel"));
    press("Canvas/QuitPanel/Stay");
    EXPECT_FALSE(on("Canvas/QuitPanel"));
    EXPECT_TRUE(on("Canvas/MainPanel"));
    EXPECT_FALSE(world->application().quit_requested());
    press("Canvas/MainPanel/Quit");
    press("Canvas/QuitPanel/Quit");
    EXPECT_TRUE(world->application().quit_requested());
    EXPECT_EQ(errors(), Names{});
}

TEST_F(MenuScene, TheVehicleScreenOpensFromTheMainPanelAndItsChoicesLeadToTheModePanel) {
    open_shipped();
    const int clicks_before = clicks();
    press("Canvas/MainPanel/Vehicles");
    EXPECT_EQ(screens(), Names{"CharacterPanel"});
    EXPECT_EQ(clicks() - clicks_before, 1);
    EXPECT_TRUE(on("Canvas/CharacterPanel/CharacterPage/Card1/Unlocked"));
    EXPECT_EQ(world->find_path("Canvas/CharacterPanel/Coins")->get_component<engine::Text>()->text, "10");

    press("Canvas/CharacterPanel/CharacterPage/Next");
    // Only the first card is unlocked on a first run (char1=1, char2=0), so the next one shows its
    // locked side with the buy button.
    EXPECT_TRUE(on("Canvas/CharacterPanel/CharacterPage/Card2/Locked"));
    press("Canvas/CharacterPanel/CharacterPage/Card2/Locked/Buy");  // 100 coins, 10 shown
    EXPECT_EQ(screens(), Names{"NotEnoughCoinsPanel"});
    // A refused purchase takes nothing: the 10 coins stay as they were.
    EXPECT_EQ(state::keys::coins.get(prefs()), 10);
    press("Canvas/NotEnoughCoinsPanel/Back");
    EXPECT_EQ(screens(), Names{"CharacterPanel"});

    // Each choice leads one page further, from character to bike to butterfly, and the last one
    // leaves for the mode panel.
    press("Canvas/CharacterPanel/CharacterPage/Card1/Unlocked/Choose");
    EXPECT_TRUE(on("Canvas/CharacterPanel/BikePage"));
    press("Canvas/CharacterPanel/BikePage/Card1/Unlocked/Choose");
    EXPECT_TRUE(on("Canvas/CharacterPanel/ButterflyPage"));
    press("Canvas/CharacterPanel/ButterflyPage/Card1/Unlocked/Choose");
    EXPECT_EQ(screens(), Names{"MissionPanel"});

    press("Canvas/MissionPanel/Vehicles");  // back to the butterfly page
    EXPECT_EQ(screens(), Names{"CharacterPanel"});
    EXPECT_TRUE(on("Canvas/CharacterPanel/ButterflyPage"));
    EXPECT_FALSE(on("Canvas/CharacterPanel/CharacterPage"));
    // Back retraces the pages one at a time, butterfly to bike to character, and only the first
    // page leads out to the main panel.
    press("Canvas/CharacterPanel/ButterflyPage/Back");
    EXPECT_TRUE(on("Canvas/CharacterPanel/BikePage"));
    press("Canvas/CharacterPanel/BikePage/Back");
    EXPECT_TRUE(on("Canvas/CharacterPanel/CharacterPage"));
    press("Canvas/CharacterPanel/CharacterPage/Back");
    EXPECT_EQ(screens(), Names{"MainPanel"});
    EXPECT_EQ(errors(), Names{});
}

TEST_F(MenuScene, TheRecordsPanelOpensOnTheLevelPlayedLastAndStepsRoundTheLevels) {
    // Derives the reason and the coins from the result: a win arrives and earns 50, anything else
    // overran and earns 0.
    const auto keep = [&](int level, const char* result, double seconds) {
        state::RunRecord r;
        r.level = level;
        r.result = result;
        r.reason = std::string(result) == state::run_won ? state::run_reason::arrived : state::run_reason::overran;
        r.seconds = seconds;
        r.coins = std::string(result) == state::run_won ? 50 : 0;
        state::record_run(prefs(), r);
    };
    // Level 15 is recorded last, so the panel opens on it. Its best run is the shorter win, 181 s
    // or 3:01; the failed run of 42 s is shorter but doesn't count. The newest run is listed
    // first, which puts 0:42 in LastRun1 and the 200 s run, 3:20, in LastRun3.
    keep(15, state::run_won, 200);
    keep(15, state::run_won, 181);
    keep(3, state::run_won, 90);
    keep(15, state::run_failed, 42);
    open_shipped();
    // Hides the fixture's text() within this test and takes paths relative to the records panel.
    const auto text = [&](const std::string& path) {
        return world->find_path("Canvas/RecordsPanel/" + path)->get_component<engine::Text>()->text;
    };

    press("Canvas/MainPanel/Records");
    EXPECT_TRUE(on("Canvas/RecordsPanel"));
    EXPECT_FALSE(on("Canvas/MainPanel"));
    EXPECT_EQ(text("Level"), "LEVEL 15");
    EXPECT_EQ(text("BestRun/Time"), "3:01");
    EXPECT_EQ(text("LastRun1/Result"), "FAIL");
    EXPECT_EQ(text("LastRun1/Time"), "0:42");
    EXPECT_EQ(text("LastRun1/Reason"), "overran the station");
    EXPECT_EQ(text("LastRun3/Time"), "3:20");
    // Level 15 has three runs, so the fourth line stays hidden. The run on level 3 isn't mixed in.
    EXPECT_FALSE(on("Canvas/RecordsPanel/LastRun4"));
    EXPECT_FALSE(on("Canvas/RecordsPanel/NoRuns"));

    // 15 is the last level, so the next one wraps round to 1. That level has no runs, which shows
    // the note in place of the run lines. Going back wraps to 15 again.
    press("Canvas/RecordsPanel/NextLevel");
    EXPECT_EQ(text("Level"), "LEVEL 1");
    EXPECT_TRUE(on("Canvas/RecordsPanel/NoRuns"));
    EXPECT_FALSE(on("Canvas/RecordsPanel/LastRun1"));
    EXPECT_EQ(text("BestRun/Details"), "");
    press("Canvas/RecordsPanel/PreviousLevel");
    EXPECT_EQ(text("Level"), "LEVEL 15");

    press("Canvas/RecordsPanel/Back");
    EXPECT_FALSE(on("Canvas/RecordsPanel"));
    EXPECT_EQ(screens(), Names{"MainPanel"});
}

}  // namespace
