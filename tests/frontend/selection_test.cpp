// Mode and level selection: what is open for the stored progress, the clamp of "unlock_level",
// the level pages with their wrap-around, and the not-enough-coins panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/level_next_controller.h"
#include "frontend/level_selection.h"
#include "frontend/mission_selection.h"
#include "frontend/nec_selection.h"
#include "frontend/register_selection.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace {

using nlohmann::json;
using Set = std::set<int>;

// Sits on the scene's camera object and counts calls to `Click`, so tests can tell which
// operations make a click. `reflect` publishes the method under its name, which lets it be called
// by string.
class ClickCounter : public engine::Component {
public:
    int clicks = 0;
    void Click() { ++clicks; }
    static void reflect(engine::TypeInfo<ClickCounter>& t) { t.method("Click", &ClickCounter::Click); }
};

// Matches the default layout of 3 pages with 5 levels each; the expected page numbers below depend
// on this.
constexpr int levels = 15;

// The defaults describe a working menu. A test changes one field to get a different enable order
// or a broken list.
struct SceneConfig {
    bool pages_first = false;  // the pages' component runs its enable step before the level panel's clamp
    int pages = 3;             // Panels holds element 0 and these
    int locked_modes = 3;      // lock_mission holds element 0 and these
    int level_in_panel = 5;
};

// Element 0 is null so that an index equals the number in the id: `refs("mu", 3)` gives null, mu1,
// mu2, mu3. With n = 0 the null entry remains, so the list is not empty yet holds no usable
// object.
json refs(const std::string& prefix, int n) {
    json a = json::array({nullptr});
    for (int i = 1; i <= n; ++i) a.push_back({{"ref", prefix + std::to_string(i)}});
    return a;
}

// Builds the menu as scene data. References between objects use the `id`, while the tests look
// objects up by `name` paths such as "Levels/Pack1". "Modes" and "Levels" start inactive, so their
// enable steps run when a test opens them, after the preferences have been stored.
json selection_scene(const SceneConfig& c) {
    json objects = json::array();
    objects.push_back({{"id", "cam"}, {"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "SelectionTestClicks"}}}}});
    objects.push_back(
        {{"id", "modes"},
         {"name", "Modes"},
         {"active", false},
         {"components",
          {{{"type", "mission_selection"},
            {"fields",
             {{"unlock_mission", refs("mu", 3)}, {"lock_mission", refs("ml", c.locked_modes)}, {"level_panel", {{"ref", "levels"}}}}}}}}});
    for (int i = 1; i <= 3; ++i) {
        // Mode 3's button has no animator: it is skipped when the animators are stopped.
        json button = {{"id", "mu" + std::to_string(i)}, {"name", "Open" + std::to_string(i)}, {"parent", "modes"}};
        // Modes 1 and 2 get an animator, mode 3 does not, so one scene covers both cases.
        if (i < 3) button["components"] = {{{"type", "Animator"}}};
        objects.push_back(button);
        objects.push_back({{"id", "ml" + std::to_string(i)}, {"name", "Locked" + std::to_string(i)}, {"parent", "modes"}});
    }

    json level_sel = {
        {"type", "level_selection"},
        {"fields", {{"unlock_level", refs("lu", levels)}, {"locked_level", refs("ll", levels)}, {"level_pack", refs("pack", 3)}}}};
    json pages = {{"type", "level_next_controller"}, {"fields", {{"Panels", refs("page", c.pages)}, {"level_in_panel", c.level_in_panel}}}};
    // The braces around two JSON objects make an array, and the order of its entries is the order
    // in which the two components are enabled. By default `level_selection` goes first, so an
    // excessive stored level is already clamped when the pages read it.
    objects.push_back({{"id", "levels"},
                       {"name", "Levels"},
                       {"active", false},
                       {"components", c.pages_first ? json{pages, level_sel} : json{level_sel, pages}}});
    for (int i = 1; i <= 3; ++i)
        objects.push_back({{"id", "pack" + std::to_string(i)}, {"name", "Pack" + std::to_string(i)}, {"parent", "levels"}});
    for (int i = 1; i <= c.pages; ++i)
        objects.push_back({{"id", "page" + std::to_string(i)},
                           {"name", "Page" + std::to_string(i)},
                           {"parent", "levels"},
                           {"components", {{{"type", "Animator"}}}}});
    // Every level has an open object and a locked one under the same parent; exactly one of the
    // two should be on once the panel has been enabled.
    for (int i = 1; i <= levels; ++i) {
        objects.push_back({{"id", "lu" + std::to_string(i)},
                           {"name", "Open" + std::to_string(i)},
                           {"parent", "levels"},
                           {"components", {{{"type", "Animator"}}}}});
        objects.push_back({{"id", "ll" + std::to_string(i)}, {"name", "Locked" + std::to_string(i)}, {"parent", "levels"}});
    }
    objects.push_back({{"id", "nec"}, {"name", "Nec"}, {"components", {{{"type", "nec_selection"}}}}});
    // Starts closed, so finding it open later proves that the not-enough-coins panel opened it.
    objects.push_back({{"id", "shop"}, {"name", "Shop"}, {"active", false}});
    return {{"name", "MainMenu"}, {"objects", objects}};
}

class Selection : public ::testing::Test {
protected:
    // Types must be registered before a scene is loaded, because scene data names components by
    // string. The log is emptied for the checks that expect exact lists of messages.
    Selection() {
        frontend::register_selection();
        engine::types().add<ClickCounter>("SelectionTestClicks");
        engine::log().set_terminal(false);
        engine::log().clear();
    }
    // A failed ASSERT leaves this helper but not the calling test. Preferences belong to the
    // world, so values stored before the load are there when the panels are enabled.
    void load(const SceneConfig& c = {}) {
        ASSERT_TRUE(world.scenes().load_data(engine::SceneData{"MainMenu", "menu.json", selection_scene(c)}));
        step();
    }
    void step() { world.step(1.0f / 60); }
    // Writes the raw numbers, including ones beyond the last level such as 16 or 40, so that the
    // clamp can be observed.
    void store(int mode, int unlock_level) {
        state::keys::mode.set(world.prefs(), mode);
        state::keys::unlock_level.set(world.prefs(), unlock_level);
    }
    /// Runs an operation as a button would: an error ends it and is logged.
    template <class C>
    void press(C& component, const char* method, engine::Value arg = {}) {
        // Calls the method by its reflected name. The ASSERT inside the lambda ends the lambda
        // alone, so the following step still runs.
        world.guarded(&component, method, [&] { ASSERT_TRUE(component.call(method, arg)); });
        step();
    }
    // The path must exist: a miss is recorded as a non-fatal failure and the empty reference is
    // still returned to the caller, many of which dereference it at once.
    [[nodiscard]] engine::Ref<engine::GameObject> object(const std::string& path) const {
        auto o = world.find_path(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    /// Numbers n in 1..count whose object "<path><n>" is switched on.
    [[nodiscard]] Set active(const std::string& path, int count) const {
        // Looks at each object's own switch and not at its parents, so the result is the same
        // whether or not the surrounding panel is open.
        Set out;
        for (int i = 1; i <= count; ++i)
            if (object(path + std::to_string(i))->active_self()) out.insert(i);
        return out;
    }
    // Both ends are included, and `from` greater than `to` gives an empty set. With all 15 levels
    // open, the locked range is 16 to 15, which is empty as wanted.
    [[nodiscard]] static Set range(int from, int to) {
        Set out;
        for (int i = from; i <= to; ++i) out.insert(i);
        return out;
    }
    // Numbers in 1..count that are missing from `s`; for {1} and 3 this is {2, 3}.
    [[nodiscard]] static Set complement(const Set& s, int count) {
        Set out;
        for (int i = 1; i <= count; ++i)
            if (!s.contains(i)) out.insert(i);
        return out;
    }
    [[nodiscard]] frontend::level_next_controller& pages() const {
        return *object("Levels")->get_component<frontend::level_next_controller>();
    }
    [[nodiscard]] engine::Animator& page_animator(int page) const {
        return *object("Levels/Page" + std::to_string(page))->get_component<engine::Animator>();
    }
    /// The page shown, checked to be the only one, and from which side its animator was told it came.
    void expect_page(int page, bool from_prev_side, int line) const {
        // Without the trace, a failure would point into this helper and not show which of several
        // calls in a test it came from.
        SCOPED_TRACE("line " + std::to_string(line));
        // Looks up pages 1 to 3, so it needs a scene with the default number of pages.
        EXPECT_EQ(active("Levels/Page", 3), Set{page});
        EXPECT_EQ(pages().count, page);
        // Exactly one of the two flags must be set: "prev" after going back with `pre_btn`, "next"
        // after `next_btn` and also when the panel is first enabled.
        EXPECT_EQ(page_animator(page).get_bool("prev"), from_prev_side);
        EXPECT_EQ(page_animator(page).get_bool("next"), !from_prev_side);
    }
    [[nodiscard]] int clicks() const { return world.find_path("Camera")->get_component<ClickCounter>()->clicks; }
    // Matches one level exactly, so errors do not appear among warnings or the other way round.
    [[nodiscard]] std::vector<std::string> logged(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : engine::log().lines())
            if (l.level == level) out.push_back(l.text);
        return out;
    }

    engine::World world;
};

// One stored number drives both the mode list and the level list, so a row states the expected
// outcome for each.
struct ProgressCase {
    int stored;  // both "mode" and "unlock_level"
    Set open_modes;
    int open_levels;   // levels 1 to this are open
    int stored_after;  // "unlock_level" after the level panel was enabled
    int page;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `ProgressCase`. It makes failures name the stored value.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class SelectionProgress : public Selection, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(SelectionProgress, OpensModesAndLevelsUpToTheStoredValues) {
    const auto& c = GetParam();
    store(c.stored, c.stored);
    load();
    object("Modes")->set_active(true);
    step();

    EXPECT_EQ(active("Modes/Open", 3), c.open_modes);
    EXPECT_EQ(active("Modes/Locked", 3), complement(c.open_modes, 3));
    // Stops at 2 because the third mode button has no animator to ask.
    for (int i = 1; i <= 2; ++i) EXPECT_FALSE(object("Modes/Open" + std::to_string(i))->get_component<engine::Animator>()->enabled()) << i;

    // Mode 1 is open in every row, so the same press works for each of them and leads from the
    // mode panel to the level panel.
    press(*object("Modes")->get_component<frontend::mission_selection>(), "mode_btn_pressed", 1);
    EXPECT_FALSE(object("Modes")->active_self());
    EXPECT_TRUE(object("Levels")->active_self());
    EXPECT_EQ(active("Levels/Pack", 3), Set{1});
    EXPECT_EQ(clicks(), 1);

    EXPECT_EQ(active("Levels/Open", levels), range(1, c.open_levels));
    EXPECT_EQ(active("Levels/Locked", levels), range(c.open_levels + 1, levels));
    EXPECT_EQ(state::keys::unlock_level.get(world.prefs()), c.stored_after);
    for (int i = 1; i <= levels; ++i)
        EXPECT_FALSE(object("Levels/Open" + std::to_string(i))->get_component<engine::Animator>()->enabled()) << i;
    // The page is reached by enabling the panel and not by `pre_btn`, hence the "next" side.
    expect_page(c.page, false, __LINE__);
    EXPECT_EQ(logged(engine::LogLevel::error), std::vector<std::string>{});
    // Holds for stored 16 as well: the level panel lowers it to 15 before the pages read it, so
    // they have nothing to warn about.
    EXPECT_EQ(logged(engine::LogLevel::warning), std::vector<std::string>{});
}

// Stored 16 is one past the last level: all 3 modes and all 15 levels open, the preference drops
// to 15, and 15 / 5 gives page 3. The values 1 to 3 stay on page 1, since 3 / 5 is below one page.
INSTANTIATE_TEST_SUITE_P(SelectionStored, SelectionProgress,
                         ::testing::Values(ProgressCase{1, {1}, 1, 1, 1}, ProgressCase{2, {1, 2}, 2, 2, 1},
                                           ProgressCase{3, {1, 2, 3}, 3, 3, 1}, ProgressCase{16, {1, 2, 3}, 15, 15, 3}));

TEST_F(Selection, AModeButtonShowsOnlyItsLevelGroup) {
    store(3, 1);
    load();
    auto& modes = *object("Modes")->get_component<frontend::mission_selection>();
    // Runs downwards and then past both ends. Going from 1 to 0 shows that the previous group is
    // switched off even when no new one is chosen, and neither 0 nor 4 may log an error.
    for (int n : {3, 2, 1, 0, 4}) {
        // The press leaves the level panel open and the mode panel closed, so both are put back
        // before the next round.
        object("Levels")->set_active(false);
        object("Modes")->set_active(true);
        press(modes, "mode_btn_pressed", n);
        EXPECT_EQ(active("Levels/Pack", 3), n >= 1 && n <= 3 ? Set{n} : Set{}) << "mode " << n;
    }
    EXPECT_EQ(logged(engine::LogLevel::error), std::vector<std::string>{});
}

struct PageCase {
    int unlock_level;
    int page;
};

class SelectionPages : public Selection, public ::testing::WithParamInterface<PageCase> {};

TEST_P(SelectionPages, OpenOnThePageOfTheHighestOpenLevel) {
    store(1, GetParam().unlock_level);
    load();
    // No step follows: the page must already be right when `set_active` returns.
    object("Levels")->set_active(true);
    expect_page(GetParam().page, false, __LINE__);
    // A stored level below 1 reads as the first-start value 1.
    EXPECT_NEAR(pages().value, std::max(GetParam().unlock_level, 1) / 5.0f, 1e-6);
}

// The values sit on both sides of each page boundary. The page is the quotient rounded up: 5 / 5 =
// 1.0 stays on page 1, 6 / 5 = 1.2 goes to page 2, and 11 / 5 = 2.2 to page 3. The stored 0 and -3
// count as 1, giving 0.2 and page 1.
INSTANTIATE_TEST_SUITE_P(SelectionUnlock, SelectionPages,
                         ::testing::Values(PageCase{1, 1}, PageCase{5, 1}, PageCase{6, 2}, PageCase{10, 2}, PageCase{11, 3},
                                           PageCase{15, 3}, PageCase{0, 1}, PageCase{-3, 1}));

TEST_F(Selection, PageButtonsWrapAroundBothWaysWithoutAClick) {
    // Level 11 opens the last page, so the very first `next_btn` has to wrap to page 1. The second
    // `pre_btn` later wraps the other way, from 1 to 3.
    store(1, 11);
    load();
    object("Levels")->set_active(true);
    auto& p = pages();
    expect_page(3, false, __LINE__);
    press(p, "next_btn");
    expect_page(1, false, __LINE__);
    press(p, "next_btn");
    expect_page(2, false, __LINE__);
    press(p, "pre_btn");
    expect_page(1, true, __LINE__);
    press(p, "pre_btn");
    expect_page(3, true, __LINE__);
    EXPECT_FALSE(object("Levels")->get_component<frontend::level_selection>()->level_pack.empty());
    EXPECT_EQ(clicks(), 0);

    // Each enable goes back to the page of the highest open level.
    state::keys::unlock_level.set(world.prefs(), 10);
    // Changing the preference does not move the page by itself here; closing and reopening the
    // panel runs the enable step again, and 10 / 5 selects page 2.
    object("Levels")->set_active(false);
    object("Levels")->set_active(true);
    expect_page(2, false, __LINE__);
    press(p, "next_btn");
    expect_page(3, false, __LINE__);
    press(p, "next_btn");
    expect_page(1, false, __LINE__);
}

TEST_F(Selection, PagesEnabledBeforeTheClampShowTheLastPage) {
    SceneConfig c;
    // Reverses the default order, so the pages see the stored number before it is lowered to 15.
    c.pages_first = true;
    // With 5 levels a page, 16 asks for page 4 and 40 for page 8. Neither exists, so the last page
    // is shown and one warning is logged.
    for (int stored : {16, 40}) {
        store(1, stored);
        load(c);
        // Drops what the load and the previous round logged, so that the count of one warning
        // covers this enable alone.
        engine::log().clear();
        object("Levels")->set_active(true);
        SCOPED_TRACE("unlock_level " + std::to_string(stored));
        expect_page(3, false, __LINE__);
        // `temp` keeps the unclamped number, which confirms that the pages really ran first.
        EXPECT_EQ(pages().temp, stored);
        EXPECT_EQ(state::keys::unlock_level.get(world.prefs()), 15) << "the level panel's clamp still runs";
        EXPECT_EQ(logged(engine::LogLevel::warning).size(), 1u);
        EXPECT_EQ(logged(engine::LogLevel::error), std::vector<std::string>{});
    }
}

TEST_F(Selection, BadConfigurationsEndTheStepWithALoggedError) {
    struct Case {
        const char* what;
        SceneConfig config;
        const char* error;
    };
    // Each configuration breaks one thing: `Panels` with just its null element, a zero where the
    // page calculation divides, and `lock_mission` with elements 0 and 1, which makes index 2 the
    // first one out of range.
    SceneConfig no_pages, no_levels_a_page, short_locks;
    no_pages.pages = 0;
    no_levels_a_page.level_in_panel = 0;
    short_locks.locked_modes = 1;
    for (const auto& [what, config, error] :
         {Case{"no pages", no_pages, "Panels holds no page"}, Case{"level_in_panel 0", no_levels_a_page, "level_in_panel is 0"},
          Case{"lock_mission too short", short_locks, "IndexError: lock_mission index 2"}}) {
        SCOPED_TRACE(what);
        // Mode 3 and level 7 are both valid, so the one error found can come from nothing but the
        // broken configuration.
        store(3, 7);
        load(config);
        engine::log().clear();
        object("Modes")->set_active(true);
        press(*object("Modes")->get_component<frontend::mission_selection>(), "mode_btn_pressed", 2);
        const auto errors = logged(engine::LogLevel::error);
        // Has to be an ASSERT, since the next line reads `errors[0]`. One error is expected for
        // opening the mode panel and pressing the button together.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(error), std::string::npos) << errors[0];
        // The rest of the flow goes on.
        EXPECT_TRUE(object("Levels")->active_self());
        EXPECT_EQ(active("Levels/Pack", 3), Set{2});
        // Levels are opened independently of the pages, so 1 to 7 are on even when the page
        // component has failed.
        EXPECT_EQ(active("Levels/Open", levels), range(1, 7));
    }
}

TEST_F(Selection, NotEnoughCoinsPanelReturnsToTheRememberedPanel) {
    // Nothing is stored beforehand, because this panel's behaviour does not depend on progress.
    load();
    auto& nec = *object("Nec")->get_component<frontend::nec_selection>();
    press(nec, "nec_back_pressed");
    EXPECT_FALSE(object("Nec")->active_self()) << "without a remembered panel it only closes";
    EXPECT_EQ(logged(engine::LogLevel::error), std::vector<std::string>{});

    // The first press closed the panel, so it is opened again before a panel to return to is set.
    object("Nec")->set_active(true);
    press(nec, "set_panel", object("Shop"));
    press(nec, "nec_back_pressed");
    EXPECT_FALSE(object("Nec")->active_self());
    EXPECT_TRUE(object("Shop")->active_self());
    // Neither setting the panel nor going back makes a click, unlike a mode button.
    EXPECT_EQ(clicks(), 0);
}

}  // namespace
