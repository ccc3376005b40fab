// The hint column through a level's run, as a table: the HUD switches hints and their cues, time
// passes, and each row names the hints the column shows, top to bottom. The HUD leaves the
// platform stop's and the start-the-engine hints up for the rest of the level, which is what the
// column has to see past.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "level/hint_column.h"
#include "level/register_instruments.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {

using engine::GameObject;
using engine::Ref;

struct Step {
    const char* what;
    std::vector<std::string> on, off;  // objects switched on and off before the frame
    float wait = 0;                    // then this many seconds pass (one frame when 0)
    std::vector<std::string> shown;    // the column after it, top to bottom
    const char* speed_text = nullptr;  // the speed hint's new text, if any
};

class HintColumn : public testing::Test {
protected:
    void SetUp() override {
        level::register_instruments();
        engine::log().set_terminal(false);
        panel = world.create_object("Panel");
        for (const char* name : {"Right", "StopNow", "StopEngine", "StartEngine", "Speed"}) {
            auto h = world.create_object(name, panel.get());
            h->add_component<engine::RectTransform>()->size = {708, 40};
            h->add_component<engine::Text>()->text = name;
            h->set_active(false);
            objects[name] = h;
        }
        objects["Timer"] = world.create_object("Timer", panel.get());
        objects["Timer"]->set_active(false);
        objects["Controls"] = world.create_object("Controls", panel.get());
        column = world.create_object("Column", panel.get())->add_component<level::hint_column>();
        column->hints = {objects["Right"], objects["StopNow"], objects["StopEngine"], objects["StartEngine"], objects["Speed"]};
        // Shorter than the hints on purpose: the missing entries mean no limit and no cue.
        column->lifetimes = {0, 9, 0, 8, 8};
        column->cues = {Ref<GameObject>{}, objects["Timer"], Ref<GameObject>{}, objects["Controls"]};
        column->max_shown = 2;
        column->top = -118;
        column->spacing = 4;
    }

    /// The hints laid out on screen, top to bottom; fails if two of them overlap.
    std::vector<std::string> shown() {
        std::vector<std::pair<float, std::string>> placed;
        for (const auto& h : column->hints) {
            const auto r = h->get_component<engine::RectTransform>();
            if (h->active_self() && r->position.y < 10000) placed.emplace_back(r->position.y, h->name);
        }
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> names;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            if (k > 0) {
                EXPECT_GE(placed[k].first - placed[k - 1].first, 40.0f) << placed[k].second << " overlaps " << placed[k - 1].second;
            }
            names.push_back(placed[k].second);
        }
        return names;
    }

    engine::World world;
    Ref<GameObject> panel;
    std::map<std::string, Ref<GameObject>> objects;
    Ref<level::hint_column> column;
};

TEST_F(HintColumn, ShowsTheHintsThePlayerNeedsNowAsTheRunGoesOn) {
    const std::vector<Step> run{
        {"arrival", {"StopEngine"}, {}, 0, {"StopEngine"}},
        {"stop zone", {"Timer", "StopNow"}, {"Controls"}, 0, {"StopNow", "StopEngine"}},
        {"rear leaves the arrival zone", {}, {"StopEngine"}, 0, {"StopNow"}},
        {"boarding", {}, {}, 6.5f, {"StopNow"}},
        {"boarding done", {"Controls", "StartEngine"}, {"Timer"}, 0, {"StartEngine", "StopNow"}},
        {"the stop's hint has been up nine seconds", {}, {}, 3, {"StartEngine"}},
        {"speed board", {"Speed"}, {}, 0, {"Speed", "StartEngine"}, "SPEED LIMIT 40 km/h"},
        {"junction: the newest two", {"Right"}, {}, 0, {"Right", "Speed"}},
        {"track chosen", {}, {"Right"}, 0, {"Speed", "StartEngine"}},
        {"both have done their job", {}, {}, 8, {}},
        {"the next board, a new limit", {}, {}, 0, {"Speed"}, "SPEED LIMIT 60 km/h"},
        {"next arrival", {"StopEngine"}, {}, 0, {"StopEngine", "Speed"}},
        {"next stop: still up, shown again by its cue", {"Timer"}, {"Controls"}, 0, {"StopNow", "StopEngine"}},
        {"rear leaves the next arrival zone", {}, {"StopEngine"}, 7, {"StopNow", "Speed"}},
        {"next boarding done", {"Controls"}, {"Timer"}, 0, {"StartEngine", "StopNow"}},
        {"the same limit again is no news", {}, {}, 9, {}, "SPEED LIMIT 60 km/h"},
    };
    for (const auto& step : run) {
        SCOPED_TRACE(step.what);
        for (const auto& name : step.on) objects.at(name)->set_active(true);
        for (const auto& name : step.off) objects.at(name)->set_active(false);
        if (step.speed_text) objects.at("Speed")->get_component<engine::Text>()->text = step.speed_text;
        world.step(1.0f / 60);
        for (int f = 0; f < static_cast<int>(step.wait * 60); ++f) world.step(1.0f / 60);
        EXPECT_EQ(shown(), step.shown);
    }
    EXPECT_TRUE(objects["StopNow"]->active_self() && objects["StartEngine"]->active_self()) << "the column only decides what is drawn";
}

}  // namespace
