/*
 * Builds the records panel as a tree of objects in one Scene and returns it as JSON. Small helpers
 * turn a position, size and text into an object with its components, and records_panel_prefab
 * calls them from the top of the panel to the bottom. Objects are tied together by id strings: a
 * parent id places a child, and the references given to the records_panel component must match ids
 * added further down. The texts for the runs start out empty.
 */
#include "records_panel.h"

#include <string>

namespace tools {

namespace {

// Sets both the references in last_rows and the row objects, so the two stay equal in number. Five
// rows of 30 have centres from y 88 to 208 and end at 223, just above the Back button, whose top
// edge is at 290 - 58 = 232; a sixth would run into it.
constexpr int last_runs = 5;
constexpr float row_pitch = 30;
const json panel_tint = rgb(0.08f, 0.1f, 0.16f, 0.92f);
const json box_tint = rgb(0.03f, 0.04f, 0.07f, 0.7f);
const json caption_grey = rgb(0.7f, 0.75f, 0.82f);
const json gold = rgb(1, 0.84f, 0.25f);
const json button_blue = rgb(0.2f, 0.5f, 0.85f);

json rect(float x, float y, float w, float h) {
    return component("RectTransform", {{"position", json::array({x, y})}, {"size", json::array({w, h})}});
}

json& text(Scene& s, const std::string& id, const std::string& name, const std::string& parent, float x, float y, float w, float h,
           const std::string& words, int size, json color) {
    auto& o = s.add(id, name, parent);
    o["components"] =
        json::array({rect(x, y, w, h), component("Text", {{"text", words}, {"font_size", size}, {"color", std::move(color)}})});
    return o;
}

// The click binding names its target by id and its method by string, so renaming a records_panel
// method means changing the string here too. The label is a child at 0, 0 with the button's own
// size, which keeps it centred when the button moves.
void button(Scene& s, const std::string& id, const std::string& name, float x, float y, float w, const std::string& label,
            const std::string& method) {
    auto& o = s.add(id, name, "records");
    o["components"] = json::array({rect(x, y, w, 116), component("Image", {{"color", button_blue}, {"sprite", "button"}}),
                                   component("Button", {{"on_click", json::array({binding("records", "records_panel", method)})}})});
    text(s, id + "_label", "Label", id, 0, 0, w, 116, label, 26, rgb(1, 1, 1));
}

}  // namespace

json records_panel_prefab() {
    Scene s;
    // Added before the other objects because the prefab's root has to come first.
    auto& root = s.add("records", "RecordsPanel");
    json rows = json::array();
    // Ids count from 1, last_run1 to last_run5, and must be built the same way as in the row loop
    // below.
    for (int i = 0; i < last_runs; ++i) rows.push_back(ref_to("last_run" + std::to_string(i + 1)));
    // Fills the screen like the menu's other panels, whatever its shape.
    root["components"] = json::array({component("RectTransform", {{"stretch", true}}), component("Image", {{"color", panel_tint}}),
                                      component("records_panel", {{"level_text", ref_to("level_text")},
                                                                  {"best_time", ref_to("best_time")},
                                                                  {"best_details", ref_to("best_details")},
                                                                  {"last_rows", std::move(rows)},
                                                                  {"empty_text", ref_to("no_runs")}})});
    text(s, "title", "Title", "records", 0, -250, 600, 60, "RECORDS", 44, rgb(1, 1, 1));

    // The level shown, between its arrows.
    button(s, "previous", "PreviousLevel", -300, -165, 116, "<", "previous_level_pressed");
    text(s, "level_text", "Level", "records", 0, -165, 400, 60, "LEVEL 1", 40, rgb(1, 1, 1));
    button(s, "next", "NextLevel", 300, -165, 116, ">", "next_level_pressed");

    // The best run: its time large on the left, what it did beside it.
    auto& best = s.add("best", "BestRun", "records");
    best["components"] = json::array({rect(0, -40, 1120, 130), component("Image", {{"color", box_tint}, {"raycast_target", false}})});
    text(s, "best_caption", "Caption", "best", -460, -32, 180, 36, "BEST RUN", 24, caption_grey);
    text(s, "best_time", "Time", "best", -460, 16, 180, 60, "\u2014", 48, gold);
    text(s, "best_details", "Details", "best", 100, 0, 900, 120, "", 24, rgb(1, 1, 1));

    text(s, "last_caption", "LastRunsCaption", "records", 0, 55, 400, 36, "LAST RUNS", 24, caption_grey);
    // Columns at fixed places, so that the runs line up under each other.
    struct Column {
        const char* name;
        float x, width;
    };
    // x is a column's centre: When covers -510 to -250 and Result starts at -240, leaving gaps of
    // 10. Widening one column means moving its neighbours.
    static constexpr Column columns[] = {
        {"When", -380, 260}, {"Result", -185, 110}, {"Time", -70, 110}, {"Coins", 70, 160}, {"Reason", 300, 280}};
    for (int i = 0; i < last_runs; ++i) {
        const std::string id = "last_run" + std::to_string(i + 1);
        auto& row = s.add(id, "LastRun" + std::to_string(i + 1), "records");
        row["components"] = json::array({rect(0, 88 + row_pitch * static_cast<float>(i), 1100, row_pitch)});
        // The column name becomes part of the id, as in last_run1_When, which keeps cell ids
        // distinct across rows.
        for (const auto& c : columns) text(s, id + "_" + c.name, c.name, id, c.x, 0, c.width, row_pitch, "", 24, rgb(1, 1, 1));
    }
    // Lies over the area of the rows, so it and the rows should not show words together.
    text(s, "no_runs", "NoRuns", "records", 0, 140, 900, 40, "", 28, caption_grey);

    // Bottom left, beside the menu banner at the bottom centre and clear of the level's at the top.
    button(s, "back", "Back", -500, 290, 220, "BACK", "back_pressed");
    return {{"objects", s.to_json()}};
}

}  // namespace tools
