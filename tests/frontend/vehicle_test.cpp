// The vehicle selection screen: the page flow, browsing, the purchase from the label texts, the
// not-enough-coins round trip and what a card shows.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../state/pref_writes.h"
#include "frontend/gun.h"
#include "frontend/nec_selection.h"
#include "frontend/register_selection.h"
#include "frontend/show_value.h"
#include "frontend/weaponSelection.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace {

using frontend::weaponSelection;
using nlohmann::json;

// Stands in the scene as the receiver of button clicks. Its Click method is reflected by name, so
// it can be called without the caller knowing the class, and the tests read the total through
// clicks().
class ClickCounter : public engine::Component {
public:
    int clicks = 0;
    void Click() { ++clicks; }
    static void reflect(engine::TypeInfo<ClickCounter>& t) { t.method("Click", &ClickCounter::Click); }
};

// Both arrays are indexed by family from 0, while player_no and the fixture's helpers count
// families from 1. Keep the two in the same order: index 1 pairs BikePage with the id prefix
// "bike".
const char* const pages[] = {"CharacterPage", "BikePage", "ButterflyPage"};
const char* const ids[] = {"char", "bike", "fly"};

// Cards 2 and 3 of each family cost 10 and 20; a test may change a price label's text.
json selection_scene() {
    json objects = json::array();
    objects.push_back({{"id", "cam"}, {"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "VehicleTestClicks"}}}}});
    // The level selection and the "Nec" panel start switched off, so a test that finds one of them
    // active knows the screen switched it on.
    objects.push_back({{"id", "levels"}, {"name", "LevelSelect"}, {"active", false}});
    objects.push_back({{"id", "nec"}, {"name", "Nec"}, {"active", false}, {"components", {{{"type", "nec_selection"}}}}});

    json cards[3];
    for (int f = 0; f < 3; ++f) {
        // A null fills slot 0, so card k sits at index k of its list: null, char1, char2, char3.
        cards[f] = json::array({nullptr});
        for (int k = 1; k <= 3; ++k) cards[f].push_back({{"ref", std::string(ids[f]) + std::to_string(k)}});
    }
    // References go by id and may point at objects pushed further down, such as "coins" and
    // "page0".
    objects.push_back({{"id", "screen"},
                       {"name", "Selection"},
                       {"components",
                        {{{"type", "weaponSelection"},
                          {"fields",
                           {{"charater_parent", {{"ref", "page0"}}},
                            {"bike_parent", {{"ref", "page1"}}},
                            {"butterfly_parent", {{"ref", "page2"}}},
                            {"character_player", cards[0]},
                            {"bike_player", cards[1]},
                            {"buttefly_player", cards[2]},
                            {"coins_text", {{"ref", "coins"}}},
                            {"nec_panel", {{"ref", "nec"}}},
                            {"level_selection", {{"ref", "levels"}}}}}}}}});
    // The label's show_value points at the Text on its own object. A purchase reads the coins from
    // that same text, which is why tests can disturb it there.
    objects.push_back({{"id", "coins"},
                       {"name", "Coins"},
                       {"parent", "screen"},
                       {"components", {{{"type", "Text"}}, {{"type", "show_value"}, {"fields", {{"text_value", {{"ref", "coins"}}}}}}}}});
    for (int f = 0; f < 3; ++f) {
        const std::string page = "page" + std::to_string(f);
        objects.push_back({{"id", page}, {"name", pages[f]}, {"parent", "screen"}});
        for (int k = 1; k <= 3; ++k) {
            const std::string card = std::string(ids[f]) + std::to_string(k);
            // The ids of a card's children are its own id plus a letter: card "bike2" has the
            // panels "bike2u" and "bike2l", the price "bike2p" and the button "bike2b".
            objects.push_back(
                {{"id", card},
                 {"name", "Card" + std::to_string(k)},
                 {"parent", page},
                 {"components",
                  {{{"type", "gun"},
                    {"fields", {{"gun_no", k}, {"unlock_panel", {{"ref", card + "u"}}}, {"locked_panel", {{"ref", card + "l"}}}}}}}}});
            objects.push_back({{"id", card + "u"}, {"name", "Unlocked"}, {"parent", card}});
            objects.push_back({{"id", card + "l"}, {"name", "Locked"}, {"parent", card}});
            // Only card 2 is singled out, so card 1 also gets the label "20"; no test buys card 1.
            objects.push_back({{"id", card + "p"},
                               {"name", "Price"},
                               {"parent", card + "l"},
                               {"components", {{{"type", "Text"}, {"fields", {{"text", k == 2 ? "10" : "20"}}}}}}});
            // The button hands the price label itself to buy_gun, not a number, so the price is
            // whatever the text says at the moment of the click.
            objects.push_back({{"id", card + "b"},
                               {"name", "Buy"},
                               {"parent", card + "l"},
                               {"components",
                                {{{"type", "Button"},
                                  {"fields",
                                   {{"on_click",
                                     {{{"target", "screen"},
                                       {"type", "weaponSelection"},
                                       {"method", "buy_gun"},
                                       {"arg", {{"ref", card + "p"}, {"type", "Text"}}}}}}}}}}}});
        }
    }
    return {{"name", "MainMenu"}, {"objects", objects}};
}

// Gives each test a fresh world with first-start preferences. A test adjusts the preferences,
// calls open(), then drives the screen through press() or click() and reads the result through the
// small query helpers. What outlives the world is the static player_no and the global log, so the
// first is restored and the second cleared.
class VehicleSelection : public ::testing::Test {
protected:
    VehicleSelection() {
        // Types must be registered before open() loads a scene that names them. The defaults are
        // written here too, so that a test's own preference values come later and win.
        frontend::register_selection();
        engine::types().add<ClickCounter>("VehicleTestClicks");
        engine::log().set_terminal(false);
        engine::log().clear();
        state::write_first_start_defaults(world.prefs());
    }
    ~VehicleSelection() override { weaponSelection::player_no = saved_player_no_; }

    /// Loads the screen and runs its first frame (the start steps).
    void open() {
        // Preferences that should affect the start must be set before this call, because the first
        // frame already reads them.
        ASSERT_TRUE(world.scenes().load_data(engine::SceneData{"MainMenu", "menu.json", selection_scene()}));
        step();
        screen = world.find_path("Selection")->get_component<weaponSelection>();
        ASSERT_TRUE(screen);
    }
    void step() { world.step(1.0f / 60); }
    /// Calls a screen operation as a button would, then runs a frame.
    void press(const char* method, engine::Value arg = {}) {
        // The assertion sits in a lambda, so a method name the screen does not know fails the test
        // but leaves only the lambda; the frame below still runs.
        world.guarded(screen.get(), method, [&] { ASSERT_TRUE(screen->call(method, arg)); });
        step();
    }
    void click(const std::string& path) {
        // An empty result is the expected answer of a click. Any other text is a failure and
        // returns before the frame is run.
        ASSERT_EQ(world.ui().click(*object(path)), "");
        step();
    }
    [[nodiscard]] engine::Ref<engine::GameObject> object(const std::string& path) const {
        auto o = world.find_path(path);
        // A function that returns a value cannot use the ASSERT macros, so a missing object is
        // recorded as a failure with its path.
        EXPECT_TRUE(o) << path;
        return o;
    }
    [[nodiscard]] std::string card(int family, int k) const {
        return std::string("Selection/") + pages[family - 1] + "/Card" + std::to_string(k);
    }
    /// The cards of a family that are switched on.
    [[nodiscard]] std::vector<int> shown(int family) const {
        std::vector<int> out;
        // Looks at each card's own switch, not at its page's, so a card left on inside a hidden
        // page would still be listed.
        for (int k = 1; k <= 3; ++k)
            if (object(card(family, k))->active_self()) out.push_back(k);
        return out;
    }
    [[nodiscard]] std::vector<bool> active_pages() const {
        std::vector<bool> out;
        for (auto* p : pages) out.push_back(object(std::string("Selection/") + p)->active_self());
        return out;
    }
    /// "unlocked", "locked" or "both"/"neither" for a card's panels.
    [[nodiscard]] std::string panel(int family, int k) const {
        // The two panels are separate objects, so all four combinations can occur; "both" and
        // "neither" make a half-done switch visible in the failure message.
        const bool u = object(card(family, k) + "/Unlocked")->active_self(), l = object(card(family, k) + "/Locked")->active_self();
        return u && !l ? "unlocked" : l && !u ? "locked" : u ? "both" : "neither";
    }
    [[nodiscard]] int clicks() const { return world.find_path("Camera")->get_component<ClickCounter>()->clicks; }
    [[nodiscard]] int pref(const state::IntPref& key) { return key.get(world.prefs()); }
    [[nodiscard]] std::string coin_label() const { return object("Selection/Coins")->get_component<engine::Text>()->text; }
    void set_price(int family, int k, const std::string& text) {
        // Changes the label only. That is enough to change the price, since the purchase works
        // from the text.
        object(card(family, k) + "/Locked/Price")->get_component<engine::Text>()->text = text;
    }
    [[nodiscard]] int errors() const {
        int n = 0;
        // The comparison adds 1 for an error and 0 for other levels, so warnings do not count. The
        // total runs from the last time the log was cleared.
        for (const auto& l : engine::log().lines()) n += l.level == engine::LogLevel::error;
        return n;
    }

    engine::World world;
    // Empty until open() has run.
    engine::Ref<weaponSelection> screen;

private:
    // Initialized before the test body runs, so it holds the value from before the test, and the
    // destructor puts that back.
    int saved_player_no_ = weaponSelection::player_no;
};

TEST_F(VehicleSelection, FirstRunShowsOwnedCardOneAndBrowsesEveryCardInTurn) {
    // The value is static and survives a scene change; opening the screen has to bring it back to
    // 1.
    weaponSelection::player_no = 3;  // left over from an earlier visit
    open();
    EXPECT_EQ(weaponSelection::player_no, 1);
    EXPECT_EQ(active_pages(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(shown(1), std::vector<int>{1});
    EXPECT_EQ(shown(2), std::vector<int>{});
    EXPECT_EQ(panel(1, 1), "unlocked");
    // The first-start defaults include 10 coins, exactly the price of a card 2.
    EXPECT_EQ(coin_label(), "10");

    // Forward 1 -> 2 -> 3 -> 1, then backward 1 -> 3 -> 2 -> 1; one card at a time, a click each.
    const std::vector<std::pair<const char*, int>> presses = {{"next_click", 2}, {"next_click", 3}, {"next_click", 1},
                                                              {"pre_click", 3},  {"pre_click", 2},  {"pre_click", 1}};
    int n = 0;
    // Opening makes no click, so after the first press the count must be 1, after the sixth 6. The
    // number in the failure message is counted from 0 up to the increment.
    for (const auto& [method, expected] : presses) {
        press(method);
        EXPECT_EQ(shown(1), std::vector<int>{expected}) << "press " << n;
        EXPECT_EQ(panel(1, expected), expected == 1 ? "unlocked" : "locked") << "press " << n;
        EXPECT_EQ(clicks(), ++n);
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(VehicleSelection, ChoosingLeadsThroughTheThreePagesAndBack) {
    // The stored bike choice decides which card the bike page shows after the first press.
    state::keys::bike_player.set(world.prefs(), 1);
    open();
    press("character_play_btn_pressed", 1);
    EXPECT_EQ(pref(state::keys::character_player), 1);
    EXPECT_EQ(weaponSelection::player_no, 2);
    EXPECT_EQ(active_pages(), (std::vector<bool>{false, true, false}));
    // Leaving a page also switches its cards off, not just the page object.
    EXPECT_EQ(shown(1), std::vector<int>{});
    EXPECT_EQ(shown(2), std::vector<int>{1});

    press("bike_play_btn_pressed", 1);
    EXPECT_EQ(weaponSelection::player_no, 3);
    EXPECT_EQ(active_pages(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shown(3), std::vector<int>{1});

    press("back_butterfly_btn_pressed");
    EXPECT_EQ(weaponSelection::player_no, 2);
    EXPECT_EQ(active_pages(), (std::vector<bool>{false, true, false}));
    press("back_bike_btn_pressed");
    EXPECT_EQ(weaponSelection::player_no, 1);
    EXPECT_EQ(active_pages(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(shown(1), std::vector<int>{1});
    // Two choices and two steps back, one click each.
    EXPECT_EQ(clicks(), 4);
}

TEST_F(VehicleSelection, ChoosingTheButterflyShowsTheLevelSelectionWithTwoClicks) {
    open();
    press("character_play_btn_pressed", 1);
    press("bike_play_btn_pressed", 1);
    // The two choices above have clicked already, so only the difference belongs to the butterfly
    // choice.
    const int before = clicks();
    press("butterfly_play_btn_pressed", 3);
    EXPECT_EQ(pref(state::keys::butterfly_player), 3);
    // The family is back at 1 as soon as the level selection opens, ready for the next visit.
    EXPECT_EQ(weaponSelection::player_no, 1);
    EXPECT_TRUE(object("LevelSelect")->active_self());
    EXPECT_FALSE(object("Selection")->active_self());
    EXPECT_EQ(clicks() - before, 2);

    // The way back from the level selection is the butterfly page.
    object("LevelSelect")->set_active(false);
    // Switched by hand, because "LevelSelect" is a bare object in this scene with no component to
    // do it. The screen must be active before its back operation is called.
    object("Selection")->set_active(true);
    press("back_level_selection_btn_pressed");
    EXPECT_EQ(weaponSelection::player_no, 3);
    EXPECT_TRUE(object("Selection/ButterflyPage")->active_self());
    // Follows the choice of card 3 stored above.
    EXPECT_EQ(shown(3), std::vector<int>{3});
}

TEST_F(VehicleSelection, BuyingWithExactlyTheCoinsShownUnlocksTheCard) {
    open();
    press("next_click");
    ASSERT_EQ(panel(1, 2), "locked");
    const int before = clicks();
    // Created after browsing, so that the list holds the writes of the purchase alone.
    state_test::PrefWrites writes(world.prefs());
    click(card(1, 2) + "/Locked/Buy");  // price 10, label 10

    // The comparison covers the order as well: 10 - 10 leaves 0 coins, the bought card becomes the
    // chosen one, its ownership is set, and the family's count goes from 1 to 2.
    EXPECT_EQ(writes.lines, (std::vector<std::string>{"coins=0", "character_player=2", "char2=1", "charcount=2"}));
    EXPECT_EQ(panel(1, 2), "unlocked");
    EXPECT_EQ(coin_label(), "0");
    EXPECT_EQ(clicks() - before, 1);
    // Coins equal to the price are enough; this is the boundary that the price of 11 in the next
    // tests steps over.
    EXPECT_FALSE(object("Nec")->active_self());
}

TEST_F(VehicleSelection, BuyingBothRemainingItemsOfAFamilyBringsItsCountToThree) {
    state::keys::coins.set(world.prefs(), 100);
    open();
    press("character_play_btn_pressed", 1);  // bikes
    press("pre_click");                      // bike 3, price 20
    // Calls the operation directly with the price label, wrapped as a component reference, the
    // same kind of argument that the button passes.
    press("buy_gun", engine::Ref<engine::Component>(object(card(2, 3) + "/Locked/Price")->get_component<engine::Text>()));
    press("pre_click");  // bike 2, price 10
    press("buy_gun", engine::Ref<engine::Component>(object(card(2, 2) + "/Locked/Price")->get_component<engine::Text>()));

    // 100 - 20 for bike 3, then 80 - 10 for bike 2.
    EXPECT_EQ(pref(state::keys::coins), 70);
    EXPECT_EQ(coin_label(), "70");
    EXPECT_EQ(pref(state::keys::bike2), 1);
    EXPECT_EQ(pref(state::keys::bike3), 1);
    EXPECT_EQ(pref(state::keys::bikecount), 3);
    // The last card bought is the chosen one, so bike 2 replaces bike 3.
    EXPECT_EQ(pref(state::keys::bike_player), 2);
    EXPECT_EQ(pref(state::keys::charcount), 1) << "other families untouched";
    EXPECT_EQ(panel(2, 2), "unlocked");
}

TEST_F(VehicleSelection, TooFewCoinsOpensTheNotEnoughPanelAndItsBackButtonReturns) {
    state::keys::character_player.set(world.prefs(), 1);
    open();
    press("next_click");
    // One more than the 10 coins of a first start.
    set_price(1, 2, "11");
    const int before = clicks();
    {
        // The block ends the recording before the panel is closed, so the empty list speaks for
        // the purchase only.
        state_test::PrefWrites writes(world.prefs());
        click(card(1, 2) + "/Locked/Buy");
        EXPECT_EQ(writes.lines, std::vector<std::string>{}) << "not enough coins never changes the store";
    }
    EXPECT_TRUE(object("Nec")->active_self());
    EXPECT_FALSE(object("Selection")->active_self());
    EXPECT_EQ(clicks() - before, 1);
    // The panel remembers which object to switch back on; its back operation depends on this.
    EXPECT_TRUE(object("Nec")->get_component<frontend::nec_selection>()->pre_panel == object("Selection"));

    // Called directly, without a button. The frame after it lets the reactivated screen run its
    // own steps before anything is checked.
    object("Nec")->get_component<frontend::nec_selection>()->nec_back_pressed();
    step();
    EXPECT_FALSE(object("Nec")->active_self());
    EXPECT_TRUE(object("Selection")->active_self());
    EXPECT_EQ(weaponSelection::player_no, 1);
    EXPECT_TRUE(object("Selection/CharacterPage")->active_self());
    EXPECT_EQ(shown(1), std::vector<int>{1}) << "the stored choice, not the browsed card";
    EXPECT_EQ(clicks() - before, 1) << "closing the panel does not click";
    EXPECT_EQ(errors(), 0);
}

TEST_F(VehicleSelection, ABuyWhileTheNotEnoughPanelIsShownOnlyClicks) {
    open();
    press("next_click");
    set_price(1, 2, "11");
    // Shown by hand, not by a failed purchase, so its pre_panel is still empty. The check below
    // would notice if the purchase filled it in.
    object("Nec")->set_active(true);
    const int before = clicks();
    state_test::PrefWrites writes(world.prefs());
    press("buy_gun", engine::Ref<engine::Component>(object(card(1, 2) + "/Locked/Price")->get_component<engine::Text>()));
    EXPECT_EQ(writes.lines, std::vector<std::string>{});
    // A purchase that took the usual not-enough path would have switched the screen off.
    EXPECT_TRUE(object("Selection")->active_self());
    EXPECT_FALSE(object("Nec")->get_component<frontend::nec_selection>()->pre_panel);
    EXPECT_EQ(clicks() - before, 1);
}

TEST_F(VehicleSelection, ReenteringWithTheBikePageLeftActiveShowsTheCharacterFamily) {
    state::keys::character_player.set(world.prefs(), 1);
    open();
    press("character_play_btn_pressed", 1);
    press("next_click");  // bike 2
    set_price(2, 2, "11");
    // The bike costs 11 and there are 10 coins, so this leaves the screen while the bike page is
    // active.
    click(card(2, 2) + "/Locked/Buy");
    ASSERT_TRUE(object("Nec")->active_self());
    object("Nec")->get_component<frontend::nec_selection>()->nec_back_pressed();
    step();

    EXPECT_EQ(weaponSelection::player_no, 1);
    // Coming back resets the family to 1 and switches the character page on, but the bike page
    // keeps its own switch.
    EXPECT_EQ(active_pages(), (std::vector<bool>{true, true, false})) << "enabling does not hide the other pages";
    EXPECT_EQ(shown(1), std::vector<int>{1});
    // The bike page is active yet shows no card, so the two pages do not display cards together.
    EXPECT_EQ(shown(2), std::vector<int>{});
    EXPECT_EQ(shown(3), std::vector<int>{});
}

// One price label and one coins label; a purchase has to read both as integers.
struct BadText {
    const char* price;
    const char* coins;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadText& c, std::ostream* os) { *os << "price '" << c.price << "', coins '" << c.coins << "'"; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class VehicleBadText : public VehicleSelection, public ::testing::WithParamInterface<BadText> {};

TEST_P(VehicleBadText, AbandonsThePurchaseBeforeAnythingIsStored) {
    open();
    press("next_click");
    set_price(1, 2, GetParam().price);
    object("Selection/Coins")->get_component<engine::Text>()->text = GetParam().coins;
    const int before = clicks();
    // Clears what opening and browsing logged, so the single error expected below must come from
    // the purchase.
    engine::log().clear();
    state_test::PrefWrites writes(world.prefs());
    click(card(1, 2) + "/Locked/Buy");

    EXPECT_EQ(writes.lines, std::vector<std::string>{});
    // Even though the purchase fails, the click itself is accepted: the failure shows in the log,
    // not in the result of the click.
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(engine::log().contains("is not an integer"));
    EXPECT_EQ(panel(1, 2), "locked");
    EXPECT_FALSE(object("Nec")->active_self());
    EXPECT_EQ(clicks(), before) << "the step ends before the click";
}

// The first six cases have an unusable price beside a good coins label; "99999999999" is all
// digits but exceeds the 2147483647 of a 32-bit int. The last case turns it round, with a good
// price and unusable coins.
INSTANTIATE_TEST_SUITE_P(VehicleTexts, VehicleBadText,
                         ::testing::Values(BadText{"ten", "10"}, BadText{"", "10"}, BadText{"10.5", "10"}, BadText{"1 0", "10"},
                                           BadText{"+-5", "10"}, BadText{"99999999999", "10"}, BadText{"5", "lots"}));

TEST_F(VehicleSelection, PriceTextsAcceptBlanksAndALeadingSign) {
    state::keys::coins.set(world.prefs(), 30);
    open();
    press("next_click");
    set_price(1, 2, "  +10\t");
    // Matches the 30 coins stored above, only with blanks around it; 30 - 10 leaves the 20
    // expected below.
    object("Selection/Coins")->get_component<engine::Text>()->text = " 30 ";
    click(card(1, 2) + "/Locked/Buy");
    EXPECT_EQ(pref(state::keys::coins), 20);
    EXPECT_EQ(pref(state::keys::char2), 1);
}

TEST_F(VehicleSelection, AFamilyNumberOutsideOneToThreeBuysNothing) {
    open();
    press("next_click");
    // Set after open(), which would have put it back to 1.
    weaponSelection::player_no = 4;
    engine::log().clear();
    state_test::PrefWrites writes(world.prefs());
    click(card(1, 2) + "/Locked/Buy");
    EXPECT_EQ(writes.lines, std::vector<std::string>{}) << "the coins are not taken for nothing";
    EXPECT_EQ(errors(), 1);
}

class VehicleStoredChoice : public VehicleSelection, public ::testing::WithParamInterface<int> {};

TEST_P(VehicleStoredChoice, OutsideOneToThreeShowsCardOneWithAWarning) {
    // Must be stored before open(), because the start step picks the card to show from it.
    state::keys::character_player.set(world.prefs(), GetParam());
    open();
    EXPECT_EQ(shown(1), std::vector<int>{1});
    EXPECT_TRUE(engine::log().contains("\"character_player\" " + std::to_string(GetParam()) + " is outside 1 to 3"));
    // The bad value is corrected with a warning, so it must not count as an error.
    EXPECT_EQ(errors(), 0);
}

// The nearest values outside the range on either side, and a negative one.
INSTANTIATE_TEST_SUITE_P(VehicleChoices, VehicleStoredChoice, ::testing::Values(0, 4, -1));

TEST_F(VehicleSelection, CardsFollowTheStoredOwnershipOfTheShownFamily) {
    state::keys::char3.set(world.prefs(), 1);
    // Opposite to char3, so the end of the test can tell which family's key the card has read.
    state::keys::bike3.set(world.prefs(), 0);
    state::keys::char2.set(world.prefs(), 7);  // neither owned nor not: panels stay as they are
    state::keys::character_player.set(world.prefs(), 3);
    open();
    EXPECT_EQ(shown(1), std::vector<int>{3});
    EXPECT_EQ(panel(1, 3), "unlocked");
    press("pre_click");  // the browsing index starts at 1 whatever the stored choice: 1 -> 3
    press("pre_click");  // 3 -> 2
    EXPECT_EQ(panel(1, 2), "locked") << "the start step's locked look";

    // The same card object reads the bike keys while the bike family is shown.
    weaponSelection::player_no = 2;
    // The card keeps its gun_no of 3 and only the family changes: char3 is 1 but bike3 is 0, so
    // refreshing the panels turns it from unlocked to locked.
    auto card3 = object(card(1, 3))->get_component<frontend::gun>();
    card3->active_panel();
    EXPECT_EQ(panel(1, 3), "locked");
}

struct LabelCase {
    int mode;
    const char* text;
};

class VehicleCoinLabel : public VehicleSelection, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(VehicleCoinLabel, ShowsTheStoredValueOfItsMode) {
    state::keys::coins.set(world.prefs(), 260);
    open();
    auto label = object("Selection/Coins")->get_component<frontend::show_value>();
    // The cast lets mode 2 through, which the label has to cope with by leaving its text alone.
    label->em_value = static_cast<frontend::show_value::Values>(GetParam().mode);
    // A marker text: if it is still there afterwards, calculate_values wrote nothing.
    label->text_value->text = "old";
    engine::log().clear();
    label->calculate_values();
    EXPECT_EQ(label->text_value->text, GetParam().text);
    EXPECT_EQ(engine::log().contains("nothing"), GetParam().mode > 1);
}

// Mode 0 shows the 260 coins stored by the test, mode 1 shows another value that is 0 here, and
// mode 2 keeps "old" and logs a message.
INSTANTIATE_TEST_SUITE_P(VehicleLabels, VehicleCoinLabel, ::testing::Values(LabelCase{0, "260"}, LabelCase{1, "0"}, LabelCase{2, "old"}));

}  // namespace
