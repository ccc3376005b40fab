#include "best_comparison.h"

namespace tools {

namespace {

const json gold = rgb(1, 0.84f, 0.25f);

json& text_at(Scene& s, const std::string& id, const std::string& name, const std::string& parent, float x, float y, float w, float h,
              const std::string& text, int size, json color) {
    auto& o = s.add(id, name, parent);
    o["components"] = json::array({component("RectTransform", {{"position", json::array({x, y})}, {"size", json::array({w, h})}}),
                                   component("Text", {{"text", text}, {"font_size", size}, {"color", std::move(color)}})});
    return o;
}

}  // namespace

void add_best_comparison(Scene& s) {
    // Between the details and the buttons, in the colour of a record.
    text_at(s, "success_best", "BestComparison", "success_panel", 0, 150, 1000, 46, "", 32, gold);
    text_at(s, "fail_best", "BestComparison", "fail_panel", 0, 150, 1000, 46, "", 30, gold);
    // A gold badge beside the title, under the banner band; the recorder shows it for a new best.
    auto& mark = s.add("success_new_best", "NewBestMark", "success_panel");
    mark["active"] = false;
    mark["components"] =
        json::array({component("RectTransform", {{"position", json::array({400, -200})}, {"size", json::array({210, 56})}}),
                     component("Image", {{"color", gold}, {"raycast_target", false}})});
    text_at(s, "success_new_best_label", "Label", "success_new_best", 0, 0, 210, 56, "NEW BEST", 30, rgb(0.1f, 0.08f, 0.02f));
}

json run_recorder_component() {
    return component("run_recorder", {{"hud", ref_to("hud")},
                                      {"win_best", ref_to("success_best")},
                                      {"fail_best", ref_to("fail_best")},
                                      {"new_best_mark", ref_to("success_new_best")}});
}

}  // namespace tools
