// The loading panel: the timed bar and its text, the background load by build index that replaces
// the scene whatever the bar shows, one load per activation, and build indices that name nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/Loading.h"
#include "frontend/register_loading.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "support/log_lines.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// An assets folder of this process: a build list of Panel, Target and Broken.
struct TempAssets : support::TempAssets {
    TempAssets() : support::TempAssets("loading") {
        write("scenes/build.json", R"({ "scenes": ["Panel", "Target", "Broken"] })");
        write("scenes/Target.json", R"({ "objects": [ { "id": "marker", "name": "Target Marker" } ] })");
        write("scenes/Broken.json", R"({ "objects": [ )");
    }
};

// A loading panel, hidden until a test shows it, with the bar left part-filled by an earlier use.
json panel_scene(int scen_index, const json& wait_time) {
    json fields = {{"fill_bar", {{"ref", "bar"}}}, {"prctage_txt", {{"ref", "percent"}}}, {"scen_index", scen_index}};
    if (!wait_time.is_null()) fields["waitTime"] = wait_time;
    return {
        {"name", "Panel"},
        {"objects",
         {{{"id", "panel"}, {"name", "loading_panel"}, {"active", false}, {"components", {{{"type", "Loading"}, {"fields", fields}}}}},
          {{"id", "bar"}, {"name", "Bar"}, {"parent", "panel"}, {"components", {{{"type", "Image"}, {"fields", {{"fill_amount", 0.7}}}}}}},
          {{"id", "percent"},
           {"name", "Percent"},
           {"parent", "panel"},
           {"components", {{{"type", "Text"}, {"fields", {{"text", ""}}}}}}}}}};
}

using support::errors;

// The number in "LOADING n %", or -1 when the text has another form.
int shown_percent(const std::string& text) {
    const std::string head = "LOADING ", tail = " %";
    if (text.size() <= head.size() + tail.size() || text.rfind(head, 0) != 0 || text.substr(text.size() - tail.size()) != tail) return -1;
    return std::atoi(text.substr(head.size(), text.size() - head.size() - tail.size()).c_str());
}

class LoadingPanel : public ::testing::Test {
protected:
    LoadingPanel() { frontend::register_loading(); }

    void open_scene(int scen_index = 1, const json& wait_time = nullptr) {
        ASSERT_TRUE(world.scenes().load_data(engine::SceneData{"Panel", "panel.json", panel_scene(scen_index, wait_time)}));
        panel = world.find_path("loading_panel");
        loading = panel->get_component<frontend::Loading>();
        bar = world.find_path("loading_panel/Bar")->get_component<engine::Image>();
        percent = world.find_path("loading_panel/Percent")->get_component<engine::Text>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
    /// Shows the panel between frames and keeps its scene from being put in place, so the bar can
    /// be watched for as long as a test likes.
    void show_and_hold() {
        panel->set_active(true);
        ASSERT_TRUE(loading->operation);
        loading->operation->allow_scene_activation = false;
    }
    /// Steps frames (with a little wall time for the background parser) until `done`.
    bool step_until(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            world.step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    support::QuietLog quiet_log;
    TempAssets assets;
    engine::World world{assets.options()};
    engine::Ref<engine::GameObject> panel;
    engine::Ref<frontend::Loading> loading;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> percent;
};

TEST_F(LoadingPanel, TheBarFillsOverWaitTimeAndTheLoadedSceneComesInWhenItIsFull) {
    open_scene();
    EXPECT_FLOAT_EQ(loading->waitTime, 5);
    world.time().set_time_scale(0);  // as a paused level leaves it
    show_and_hold();
    EXPECT_EQ(world.time().time_scale(), 1);
    EXPECT_LT(bar->fill_amount(), 0.02f) << "the bar starts again from 0";

    frames(120);
    ASSERT_TRUE(bar);
    const int at_two_seconds = shown_percent(percent->text);
    EXPECT_GE(at_two_seconds, 39) << percent->text;
    EXPECT_LE(at_two_seconds, 41) << percent->text;
    EXPECT_NEAR(bar->fill_amount(), 0.4f, 0.01f);
    EXPECT_EQ(world.scenes().active_name(), "Panel");

    // Full after five seconds; then activation is allowed again and the held scene comes in.
    ASSERT_TRUE(step_until([&] { return !bar || bar->fill_amount() == 1.0f; }));
    ASSERT_TRUE(bar) << "replaced before the bar was full";
    EXPECT_EQ(percent->text, "LOADING 100 %");
    EXPECT_NEAR(world.time().time(), 5.0f, 0.05f);
    ASSERT_TRUE(step_until([&] { return world.scenes().active_name() == "Target"; })) << loading->operation->error();
    EXPECT_TRUE(world.find_path("Target Marker"));
    EXPECT_FALSE(panel);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(LoadingPanel, TheSceneReplacesThePanelAsSoonAsItHasLoaded) {
    open_scene();
    panel->set_active(true);
    int last_percent = -1;
    ASSERT_TRUE(step_until([&] {
        if (percent) last_percent = shown_percent(percent->text);
        return world.scenes().active_name() == "Target";
    }));
    EXPECT_GE(last_percent, 0);
    EXPECT_LT(last_percent, 100) << "the bar is timed, not waited for";
    EXPECT_TRUE(world.find_path("Target Marker"));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(LoadingPanel, EachActivationStartsOneLoad) {
    open_scene();
    show_and_hold();
    frames(30);
    const auto first = loading->operation;
    const float before = bar->fill_amount();
    panel->set_active(false);
    frames(30);
    EXPECT_FLOAT_EQ(bar->fill_amount(), before) << "the bar stands still while the panel is hidden";

    show_and_hold();
    EXPECT_NE(loading->operation, first);
    EXPECT_LT(bar->fill_amount(), before);
    ASSERT_TRUE(step_until([&] { return world.scenes().active_name() == "Target"; }));
}

struct BadIndexCase {
    int scen_index;
    const char* error;  // part of the panel's error line
};

class LoadingPanelBadIndex : public LoadingPanel, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(LoadingPanelBadIndex, LogsAnErrorAndLeavesThePanelAsItIs) {
    const auto& c = GetParam();
    open_scene(c.scen_index);
    panel->set_active(true);
    ASSERT_TRUE(step_until([&] { return !errors().empty() && errors().back().rfind("Loading: ", 0) == 0; }));
    const std::string shown = percent->text;
    frames(30);
    EXPECT_EQ(percent->text, shown) << "the routine has ended";
    EXPECT_EQ(world.scenes().active_name(), "Panel");
    EXPECT_TRUE(panel->active_self());
    EXPECT_NE(errors().back().find(c.error), std::string::npos) << errors().back();
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadingPanelBadIndex,
                         ::testing::Values(BadIndexCase{-1, "scen_index -1 names no scene of the build (3 scenes)"},
                                           BadIndexCase{3, "scen_index 3 names no scene of the build (3 scenes)"},
                                           BadIndexCase{2, "the scene with build index 2 did not load"}));

TEST_F(LoadingPanel, AWaitTimeOfZeroFillsTheBarAtOnce) {
    open_scene(1, 0);
    show_and_hold();  // before any frame: this one lasted no time
    EXPECT_EQ(percent->text, "LOADING 0 %");
    frames(1);
    EXPECT_EQ(percent->text, "LOADING 100 %");
    EXPECT_FLOAT_EQ(bar->fill_amount(), 1);
}

}  // namespace
