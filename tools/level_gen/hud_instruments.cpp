/*
 * Builds the level HUD's readouts as JSON: the add_ functions put boxes and texts into a Scene,
 * then components that refer to them by id. The _component functions add no object; they return
 * JSON for the caller to attach to one of its own. String ids are the only tie between the two,
 * and level_scene.cpp uses several of the same ids, so a renamed id has to change in both places.
 * A parent has to be in the scene under the id given here: level_scene.cpp adds the in-game,
 * success and fail panels before it calls these functions.
 */
#include "hud_instruments.h"

namespace tools {

namespace {

// The position is the box's centre measured from the parent's centre, with y growing downwards, so
// an edge lies half the size away. The look-ahead panel at y -194 and 132 high runs from -260 to
// -128; with the 720-pixel reference height its top just meets the lower edge of the 100-pixel
// banner band.
json box(float x, float y, float w, float h) {
    return component("RectTransform", {{"position", json::array({x, y})}, {"size", json::array({w, h})}});
}

// Returns the new object so that a caller can still switch it off. The component list is assigned
// whole, so anything extra has to be pushed after this call. raycast_target is off because these
// pictures only display; the button images in level_scene.cpp leave the flag out.
json& image(Scene& s, const std::string& id, const std::string& name, const std::string& parent, float x, float y, float w, float h,
            json color) {
    auto& o = s.add(id, name, parent);
    o["components"] = json::array({box(x, y, w, h), component("Image", {{"color", std::move(color)}, {"raycast_target", false}})});
    return o;
}

json& label(Scene& s, const std::string& id, const std::string& name, const std::string& parent, float x, float y, float w, float h,
            const std::string& text, int size, json color = rgb(1, 1, 1)) {
    auto& o = s.add(id, name, parent);
    o["components"] = json::array({box(x, y, w, h), component("Text", {{"text", text}, {"font_size", size}, {"color", std::move(color)}})});
    return o;
}

const json panel_tint = rgb(0.05f, 0.07f, 0.1f, 0.72f);
const json caution = rgb(1, 0.8f, 0.1f);

// Adds no component of its own: run_time_text is filled through the reference in add_speedometer.
// The box covers x -630 to -410, and 410 to 630 when mirrored, so it clears the look-ahead panel
// (-360 to 360) on either hand.
void add_running_time(Scene& s, const std::string& parent) {
    image(s, "run_time_box", "RunningTime", parent, -520, -220, 220, 72, panel_tint);
    label(s, "run_time_caption", "Caption", "run_time_box", 0, -20, 220, 26, "LEVEL TIME", 18, rgb(0.75f, 0.8f, 0.85f));
    label(s, "run_time_text", "Time", "run_time_box", 0, 12, 220, 40, "00:00", 32);
}

// Four rows inside a half height of 66: station, strip, limit with signal, junction. Their boxes
// end at -30, -1, 33 and 63, so a taller row needs a taller panel, and that would run into the
// hint column below.
void add_look_ahead(Scene& s, const std::string& parent) {
    image(s, "look_ahead", "LookAhead", parent, 0, -194, 720, 132, panel_tint);
    label(s, "ahead_station", "NextStation", "look_ahead", 0, -46, 700, 32, "", 24);
    image(s, "ahead_strip", "Strip", "look_ahead", 0, -14, 660, 26, rgb(0.25f, 0.27f, 0.3f));
    image(s, "ahead_zone", "StopZone", "ahead_strip", 0, 0, 40, 26, rgb(0.2f, 0.8f, 0.35f))["active"] = false;
    image(s, "ahead_middle", "ZoneMiddle", "ahead_strip", 0, 0, 4, 26, rgb(1, 1, 1))["active"] = false;
    // The strip is 660 wide, so its left end is at -330; a 12-wide nose centred at -324 starts
    // exactly there.
    image(s, "ahead_nose", "Train", "ahead_strip", -324, 0, 12, 26, rgb(0.9f, 0.2f, 0.15f));
    // Room on one line for distances of four digits ("SIGNAL 1850 m: CAUTION") on the long routes.
    label(s, "ahead_limit", "NextLimit", "look_ahead", -190, 18, 320, 30, "", 22, caution)["active"] = false;
    // The lamp covers x 1 to 19, between the limit text ending at -30 and the signal text starting
    // at 30; widening either text closes these gaps.
    image(s, "ahead_signal_lamp", "SignalLamp", "look_ahead", 10, 18, 18, 18, caution)["active"] = false;
    label(s, "ahead_signal", "NextSignal", "look_ahead", 195, 18, 330, 30, "", 22)["active"] = false;
    label(s, "ahead_junction", "NextJunction", "look_ahead", 0, 48, 700, 30, "", 22)["active"] = false;
    auto& host = s.add("ahead_reader", "LookAheadReader", parent);
    host["components"].push_back(component("look_ahead", {{"station_text", ref_to("ahead_station")},
                                                          {"strip", ref_to("ahead_strip")},
                                                          {"strip_zone", ref_to("ahead_zone")},
                                                          {"strip_middle", ref_to("ahead_middle")},
                                                          {"limit_text", ref_to("ahead_limit")},
                                                          {"junction_text", ref_to("ahead_junction")},
                                                          {"signal_text", ref_to("ahead_signal")},
                                                          {"signal_lamp", ref_to("ahead_signal_lamp")},
                                                          {"left_guides", ref_to("left_guides")},
                                                          {"strip_metres", 300}}));
}

// The panel covers x -260 to 260, which leaves 12 pixels to the Cabin button and to the brake on
// the other side. Both gaps are equal, so mirroring the buttons keeps them clear.
void add_speedometer(Scene& s, const std::string& parent) {
    image(s, "gauges", "Speedometer", parent, 0, 240, 520, 224, panel_tint);
    label(s, "speed_value", "Speed", "gauges", -150, -50, 180, 80, "0", 64);
    label(s, "speed_unit", "Unit", "gauges", -150, 2, 180, 26, "km/h", 20, rgb(0.75f, 0.8f, 0.85f));
    label(s, "speed_limit", "Limit", "gauges", -150, 34, 180, 30, "", 22, caution);
    label(s, "engine_state", "Engine", "gauges", 110, -80, 270, 30, "", 22);
    label(s, "throttle_state", "Throttle", "gauges", 110, -44, 270, 30, "", 22);
    image(s, "throttle_gauge", "ThrottleGauge", "gauges", 110, -20, 240, 10, rgb(0.25f, 0.27f, 0.3f));
    // A fill has the same rectangle as its gauge, so at full width it covers the gauge exactly;
    // change the two together.
    image(s, "throttle_fill", "ThrottleFill", "gauges", 110, -20, 240, 10, rgb(0.3f, 0.6f, 1));
    label(s, "brake_state", "Brake", "gauges", 110, 8, 270, 30, "", 22);
    image(s, "brake_gauge", "BrakeGauge", "gauges", 110, 32, 240, 10, rgb(0.25f, 0.27f, 0.3f));
    image(s, "brake_fill", "BrakeFill", "gauges", 110, 32, 240, 10, rgb(0.95f, 0.3f, 0.2f));
    image(s, "speed_gauge", "SpeedGauge", "gauges", 0, 80, 480, 28, rgb(0.25f, 0.27f, 0.3f));
    image(s, "speed_fill", "SpeedFill", "gauges", 0, 80, 480, 28, rgb(0.3f, 0.8f, 0.4f));
    image(s, "speed_limit_mark", "LimitMark", "gauges", 0, 80, 6, 44, caution);
    // The reader also takes two objects from elsewhere: the clock's text from add_running_time and
    // hint_speed, which level_scene.cpp adds only later. ref_to needs just the id, so the order
    // does not matter here.
    auto& host = s.add("gauge_reader", "InstrumentReader", parent);
    host["components"].push_back(component("driving_instruments", {{"speed_text", ref_to("speed_value")},
                                                                   {"speed_bar", ref_to("speed_fill")},
                                                                   {"limit_mark", ref_to("speed_limit_mark")},
                                                                   {"limit_text", ref_to("speed_limit")},
                                                                   {"engine_text", ref_to("engine_state")},
                                                                   {"throttle_text", ref_to("throttle_state")},
                                                                   {"throttle_bar", ref_to("throttle_fill")},
                                                                   {"brake_text", ref_to("brake_state")},
                                                                   {"brake_bar", ref_to("brake_fill")},
                                                                   {"time_text", ref_to("run_time_text")},
                                                                   {"speed_hint", ref_to("hint_speed")},
                                                                   {"gauge_kmh", 100}}));
}

// Ends at y 122, six pixels above the speedometer. level_scene.cpp hands time_text to the HUD and
// uses stop_timer_panel as the cue of the platform stop's hint.
void add_stop_timer(Scene& s, const std::string& parent) {
    auto& p = image(s, "stop_timer_panel", "StopTimerPanel", parent, 0, 78, 460, 88, rgb(0.05f, 0.25f, 0.12f, 0.85f));
    p["active"] = false;
    label(s, "stop_timer_caption", "Caption", "stop_timer_panel", 0, -22, 450, 30, "", 22);
    label(s, "time_text", "StopTimer", "stop_timer_panel", 0, 16, 200, 46, "00:07", 38);
    // The binding hangs beside the panel rather than inside it, as the panel starts switched off.
    auto& host = s.add("stop_timer_host", "StopTimerBinding", parent);
    host["components"].push_back(component(
        "stop_timer", {{"hud", ref_to("hud")}, {"timer_panel", ref_to("stop_timer_panel")}, {"caption", ref_to("stop_timer_caption")}}));
}

}  // namespace

void add_instruments(Scene& s, const std::string& parent) {
    add_running_time(s, parent);
    add_look_ahead(s, parent);
    add_speedometer(s, parent);
    add_stop_timer(s, parent);
}

// The three arrays are parallel: entry i of each belongs to hint i, in the caller's order. In
// level_scene.cpp's list hint_stop_now is third, so index 2 holds its reference, 9 seconds and the
// stop timer panel.
void add_hint_column(Scene& s, const std::string& parent, const std::vector<ColumnHint>& column_hints) {
    json hints = json::array(), lifetimes = json::array(), cues = json::array();
    for (const auto& h : column_hints) {
        hints.push_back(ref_to(h.id));
        lifetimes.push_back(h.lifetime);
        // A hint without a cue still adds a null, or the later cues would slide onto the wrong
        // hints.
        cues.push_back(h.cue.empty() ? json(nullptr) : ref_to(h.cue));
    }
    auto& column = s.add("hint_column", "HintColumn", parent);
    column["components"] = json::array({box(0, 0, 1, 1), component("hint_column", {{"hints", hints},
                                                                                   {"lifetimes", lifetimes},
                                                                                   {"cues", cues},
                                                                                   {"background", ref_to("hint_background")},
                                                                                   {"top", -118},
                                                                                   {"spacing", 4},
                                                                                   {"padding", 6},
                                                                                   // two lines stay above the horizon of the cab view
                                                                                   {"max_shown", 2}})});
    // The width is a hint's 708 plus the padding of 6 on both sides.
    image(s, "hint_background", "HintBackground", "hint_column", 0, 0, 720, 76, rgb(0, 0, 0, 0.6f))["active"] = false;
}

void add_report_texts(Scene& s) {
    // Under the top banner's band (the top 100 reference pixels), above the buttons.
    label(s, "success_title", "Title", "success_panel", 0, -200, 900, 70, "LEVEL COMPLETE", 52, rgb(0.6f, 1, 0.6f));
    // Ends at y 120, just above the comparison line that best_comparison.cpp places from 127.
    // screen_shots_test.cpp looks for three report lines around this centre, at -48, -12 and 24,
    // so moving the box means moving those regions.
    label(s, "success_details", "Details", "success_panel", 0, -10, 1000, 260, "", 30);
    label(s, "fail_title", "Title", "fail_panel", 0, -200, 900, 70, "LEVEL FAILED", 52, rgb(1, 0.6f, 0.55f));
    label(s, "fail_reason", "Reason", "fail_panel", 0, -125, 1000, 70, "", 30, caution);
    label(s, "fail_details", "Details", "fail_panel", 0, 30, 1000, 200, "", 30);
}

json level_report_component() {
    return component("level_report", {{"hud", ref_to("hud")},
                                      {"fail_reason", ref_to("fail_reason")},
                                      {"fail_details", ref_to("fail_details")},
                                      {"win_details", ref_to("success_details")}});
}

// Panels and buttons are paired by position, so a new panel needs its button at the same index.
json level_back_key_component() {
    // Paused: back resumes; driving: back pauses; on the outcome screens back goes home.
    return component(
        "back_key",
        {{"panels", json::array({ref_to("pause_panel"), ref_to("ingame_panel"), ref_to("success_panel"), ref_to("fail_panel")})},
         {"buttons", json::array({ref_to("btn_resume"), ref_to("btn_pause"), ref_to("btn_home_success"), ref_to("btn_home_fail")})}});
}

// Children need no entry of their own: run_time_box is listed without its caption and time, whose
// positions are relative to it.
json hand_layout_component(const std::vector<std::string>& ids) {
    json mirrored = json::array();
    for (const auto& id : ids) mirrored.push_back(ref_to(id));
    return component("hand_layout", {{"mirrored", mirrored}});
}

}  // namespace tools
