#include "level_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "best_comparison.h"
#include "hud_instruments.h"
#include "route.h"
#include "scene_writer.h"
#include "scenery.h"

namespace tools {

namespace {

constexpr int level_count = 16;        // level objects 0 to 15
constexpr float level_spacing = 3000;  // metres between levels, so no level sees another's zones
constexpr float ground_margin = 1000;  // ground beyond the farthest track: a derailed train runs on it
constexpr int menu_build_index = 1;    // "MainMenu" in assets/scenes/build.json

json rect(float x, float y, float w, float h) {
    return component("RectTransform", {{"position", json::array({x, y})}, {"size", json::array({w, h})}});
}

/// A rectangle filling its parent, on any aspect of the screen.
json filling() { return component("RectTransform", {{"stretch", true}}); }

/// A panel filling its parent, optionally tinted.
void panel(Scene& s, const std::string& id, const std::string& name, const std::string& parent, bool active, json tint = nullptr) {
    auto& p = s.add(id, name, parent);
    if (!active) p["active"] = false;
    p["components"].push_back(filling());
    if (!tint.is_null()) p["components"].push_back(component("Image", {{"color", std::move(tint)}}));
}

const json button_grey = rgb(0.1f, 0.1f, 0.1f, 0.7f);

/// A labelled button, thumb-sized unless told otherwise; `extra` components follow the button's
/// image. The label is the name unless `text` is given.
void button(Scene& s, const std::string& id, const std::string& name, const std::string& parent, float x, float y, const json& extra,
            float w = thumb, float h = thumb, const std::string& text = {}, const json& fill = button_grey) {
    auto& b = s.add(id, name, parent);
    b["components"] = json::array({rect(x, y, w, h), component("Image", {{"color", fill}})});
    for (auto& c : extra) b["components"].push_back(c);
    auto& t = s.add(id + "_label", "Label", id);
    t["components"] = json::array(
        {rect(0, 0, w, h), component("Text", {{"text", text.empty() ? name : text}, {"font_size", 24}, {"color", rgb(1, 1, 1)}})});
}

json click(const std::string& target, const std::string& type, const std::string& method) {
    return component("Button", {{"on_click", json::array({binding(target, type, method)})}});
}

/// Shows the run so far again, in the same window, from the level's start.
void watch_again_button(Scene& s, const std::string& id, const std::string& parent, float x, float y) {
    button(s, id, "WatchAgain", parent, x, y, json::array({click("hud", "ingamegui", "watch_again_btn_pressed")}), 280, thumb,
           "WATCH AGAIN", rgb(0.1f, 0.25f, 0.45f, 0.85f));
}

/// A hint: a text strip, hidden until the HUD shows it; the hint column places it.
void hint(Scene& s, const std::string& id, const std::string& name, const std::string& text) {
    auto& h = s.add(id, name, "ingame_panel");
    h["active"] = false;
    // With the column's padding as wide as the look-ahead strip above; the longest hint keeps about
    // a fifth of the width to spare, so that it stays on one line also at the half-size font of an
    // 800x360 window.
    h["components"] = json::array({rect(0, 0, 708, 40), component("Image", {{"color", rgb(0.1f, 0.12f, 0.16f, 0.8f)}}),
                                   component("Text", {{"text", text}, {"font_size", 20}, {"color", rgb(1, 0.9f, 0.3f)}})});
}

/// Makes the object's audio source follow the sound setting and fall silent in a paused level.
json sound_setting() { return component("Audio_pause", {{"is_sound", true}}); }

void add_train(Scene& s) {
    auto& train = s.add("train", "Train");
    train["tag"] = "Player";
    train["components"] = json::array({
        component("Rigidbody"),
        component("BoxCollider", {{"center", vec(0, 2, 0)}, {"size", vec(3, 3, 20)}}),
        component("AudioSource", {{"clip", "horn"}}),
        sound_setting(),
        component("DoorsController", {{"right_cabin_door", ref_to("cabin_door")}}),
        // The keyboard drives the train only while the HUD's driving controls are up.
        component("PlayerInput", {{"controls", ref_to("controls")}}),
        component("TrainController", {{"max_speed", 60},
                                      {"left_sensor", ref_to("sensor_left")},
                                      {"right_sensor", ref_to("sensor_right")},
                                      {"wagons", json::array({ref_to("wagon1"), ref_to("wagon2")})},
                                      {"horn", ref_to("train")},
                                      {"bell", ref_to("bell")},
                                      {"engine_sound", ref_to("engine_sound")},
                                      {"doors_controller", ref_to("train")},
                                      {"external_lights", json::array({ref_to("headlight")})},
                                      {"internal_lights", json::array({ref_to("cabin_light")})}}),
        component("traindoorandstaircontroller", {{"stairs", json::array({ref_to("stairs_left"), ref_to("stairs_right")})},
                                                  {"parent", json::array({ref_to("stairs_left"), ref_to("stairs_right")})}}),
        component("explodMe"),
    });
    auto& body = s.add("loco_body", "Locomotive Body", "train");
    body["tag"] = "explodable";
    body["components"].push_back(model("locomotive", vec(3, 3.5f, 20), {{"color", rgb(0.75f, 0.12f, 0.1f)}}));
    body["position"] = vec(0, 2, 0);

    // Camera anchors of the inner, outer, top and station views; they ride with the train, and
    // the main camera's offsets (below) say where each view sits.
    for (const char* id : {"view_inner", "view_outer", "view_top", "view_station"}) s.add(id, id, "train");
    for (const auto& [id, name, x, flag] :
         {std::tuple{"sensor_left", "Left Sensor", -0.7f, "left"}, std::tuple{"sensor_right", "Right Sensor", 0.7f, "right"}}) {
        auto& o = s.add(id, name, "train");
        o["position"] = vec(x, 0.3f, 8);
        o["components"].push_back(component("RailSensor", {{flag, true}}));
    }
    auto& bell = s.add("bell", "Bell", "train");
    bell["components"] = json::array({component("AudioSource", {{"clip", "bell"}, {"loop", true}}), sound_setting()});
    auto& engine = s.add("engine_sound", "Engine Sound", "train");
    engine["components"] = json::array({component("AudioSource", {{"clip", "engine_loop"}, {"loop", true}}), sound_setting()});
    auto& door = s.add("cabin_door", "Right Cabin Door", "train");
    door["position"] = vec(1.5f, 1.5f, 8);
    door["components"].push_back(shape("box", vec(0.1f, 2, 1), rgb(0.2f, 0.2f, 0.25f)));
    for (const auto& [id, x] : {std::pair{"stairs_left", -1.8f}, std::pair{"stairs_right", 1.8f}}) {
        auto& st = s.add(id, "Stairs", "train");
        st["position"] = vec(x, 0.5f, 0);
        st["components"] = json::array({shape("box", vec(0.6f, 0.3f, 3), rgb(0.4f, 0.4f, 0.4f)), component("Animator")});
    }
    auto& head = s.add("headlight", "Headlight", "train");
    head["position"] = vec(0, 2, 10);
    head["components"] = json::array({component("TrainLight"), model("headlamp", vec(2.4f, 0.4f, 0.2f), {{"lit_by", "TrainLight"}})});
    auto& cabin = s.add("cabin_light", "Cabin Light", "train");
    cabin["position"] = vec(0, 3, 6);
    cabin["components"] = json::array({component("TrainLight"), model("cabin_lamp", vec(0.8f, 0.1f, 0.3f), {{"lit_by", "TrainLight"}})});
    // The front and rear markers the station zones react to.
    auto& front = s.add("front_marker", "Front Marker", "train");
    front["tag"] = "font";
    front["position"] = vec(0, 1, 10);
    front["components"].push_back(component("BoxCollider", {{"size", vec(1, 1, 0.5f)}}));
    for (int i = 1; i <= 2; ++i) {
        const std::string id = "wagon" + std::to_string(i);
        auto& wagon = s.add(id, "Wagon " + std::to_string(i), "train");
        wagon["tag"] = "explodable";
        wagon["components"] = json::array({component("Wagon", {{"offset", 22.0f * static_cast<float>(i)}})});
        // The wagon rides on the rails; its body stands on its wheels like the locomotive's.
        auto& wagon_body = s.add(id + "_body", "Wagon Body", id);
        wagon_body["position"] = vec(0, 2, 0);
        wagon_body["components"].push_back(model("wagon", vec(3, 3.5f, 20), {{"color", rgb(0.2f, 0.35f, 0.7f)}}));
    }
    auto& back = s.add("back_marker", "Back Marker", "wagon2");
    back["tag"] = "back";
    back["position"] = vec(0, 1, -10);
    back["components"].push_back(component("BoxCollider", {{"size", vec(1, 1, 0.5f)}}));
}

void slider(Scene& s, const std::string& id, const std::string& name, float y, float min, float max, float value) {
    auto& o = s.add(id, name, "slider_controls");
    o["components"] = json::array({rect(454, y, 300, 40), component("Slider", {{"min_value", min}, {"max_value", max}, {"value", value}})});
}

void add_driving_panel(Scene& s) {
    auto& driving = s.add("driving", "DrivingPanel", "ingame_panel");
    driving["components"] = json::array(
        {filling(), component("DemoUI_v3", {{"maxSpeedSlider", ref_to("max_speed_slider")},
                                            {"accelerationSlider", ref_to("throttle_slider")},
                                            {"brakeSlider", ref_to("brake_slider")},
                                            {"automaticBrakes", ref_to("auto_brakes")},
                                            {"playerInputText", ref_to("help_text")},
                                            {"controlls", json::array({ref_to("button_controls"), ref_to("slider_controls")})}})});
    // Every driving control sits under one object, which the HUD locks and unlocks as a group.
    panel(s, "controls", "Controls", "driving", true);
    struct Shared {
        const char* id;
        const char* name;
        const char* method;
        float x, y;
    };
    // Two blocks of thumb-sized buttons in the bottom corners, clear of the instruments between them.
    const Shared shared[] = {{"btn_engine", "Engine", "ToggleEngine", -578, 294},
                             {"btn_lights", "Lights", "ToggleLights", -454, 294},
                             {"btn_cabin", "Cabin", "ToggleInternalLights", -330, 294},
                             {"btn_honk", "Honk", "Honk", -578, 170},
                             {"btn_bell", "Bell", "ToggleBell", -454, 170},
                             {"btn_door", "Door", "CabinDoor", -330, 170}};
    for (const auto& b : shared) button(s, b.id, b.name, "controls", b.x, b.y, json::array({click("driving", "DemoUI_v3", b.method)}));
    button(s, "btn_brake", "Brake", "controls", 392, 294,
           json::array({component("Button", {{"on_pointer_down", json::array({binding("driving", "DemoUI_v3", "brack_btn_pressed_down")})},
                                             {"on_pointer_up", json::array({binding("driving", "DemoUI_v3", "brack_btn_pressed_up")})}}),
                        component("TouchKey", {{"key", "space"}})}),
           // the two a driver reaches for most: stop in red, go in green
           240, thumb, {}, rgb(0.6f, 0.1f, 0.08f, 0.85f));

    // Button mode: on-screen keys of the train's player input.
    panel(s, "button_controls", "ButtonControls", "controls", true);
    struct Key {
        const char* id;
        const char* name;
        const char* key;
        float x, y;
    };
    const Key keys[] = {{"key_forward", "Forward", "w", 578, 170},
                        {"key_reverse", "Reverse", "s", 578, 294},
                        {"key_faster", "Speed +", "d", 454, 170},
                        {"key_slower", "Speed -", "a", 330, 170}};
    for (const auto& k : keys)
        button(s, k.id, k.name, "button_controls", k.x, k.y, json::array({component("Button"), component("TouchKey", {{"key", k.key}})}),
               thumb, thumb, {}, k.key == std::string("w") ? rgb(0.1f, 0.45f, 0.18f, 0.85f) : button_grey);

    // Slider mode: the sliders drive the train every frame.
    panel(s, "slider_controls", "SliderControls", "controls", false);
    slider(s, "max_speed_slider", "MaxSpeed", 100, 0, 120, 60);
    slider(s, "throttle_slider", "Throttle", 150, -1, 1, 0);
    slider(s, "brake_slider", "BrakeSlider", 200, 0, 1, 0);
    auto& toggle = s.add("auto_brakes", "AutomaticBrakes", "slider_controls");
    toggle["components"] = json::array({rect(454, 50, 300, 40), component("Toggle")});
    driving["components"].push_back(hand_layout_component(
        {"btn_engine", "btn_lights", "btn_cabin", "btn_honk", "btn_bell", "btn_door", "btn_brake", "key_forward", "key_reverse",
         "key_faster", "key_slower", "max_speed_slider", "throttle_slider", "brake_slider", "auto_brakes", "btn_pause", "btn_camera",
         // the clock trades corners with the pause and camera buttons
         "run_time_box"}));
}

void add_hud(Scene& s) {
    auto& canvas = s.add("canvas", "Canvas");
    canvas["components"].push_back(filling());

    panel(s, "start_panel", "StartPanel", "canvas", true, rgb(0, 0, 0, 0.35f));
    button(s, "start_button", "START", "start_panel", 0, 0, json::array({click("starter", "gameStarter", "start_game")}), 260, 90);

    panel(s, "ingame_panel", "IngamePanel", "canvas", false);
    add_instruments(s, "ingame_panel");
    add_driving_panel(s);
    button(s, "btn_pause", "Pause", "ingame_panel", 578, -196, json::array({click("hud", "ingamegui", "paused_btn_pressed")}));
    button(s, "btn_camera", "Camera", "ingame_panel", 454, -196,
           json::array({click("camera", "CameraFollow", "change_camera_mode"), component("Animator")}));
    // The junction's hint first: it asks for a choice the train cannot wait for.
    // Prompts the HUD leaves up after they have done their job leave the column after a while:
    // the platform stop's once boarding is over, the start-the-engine one once the train is off.
    // At the next stop their cues (the stop timer, the controls coming back) put them up again.
    add_hint_column(s, "ingame_panel",
                    {{"hint_left"},
                     {"hint_right"},
                     {"hint_stop_now", 9, "stop_timer_panel"},
                     {"hint_stop_engine"},
                     {"hint_start_engine", 8, "controls"},
                     {"hint_speed", 8},
                     {"hint_signal", 8},
                     {"hint_brake"},
                     {"hint_reverse"}});
    hint(s, "hint_stop_engine", "StopEngineHint", "STATION AHEAD: ENGINE OFF, STOP IN THE GREEN ZONE");
    hint(s, "hint_stop_now", "StopNowHint", "PLATFORM STOP: WAIT UNTIL BOARDING IS DONE");
    hint(s, "hint_reverse", "ReverseHint", "REVERSE");
    hint(s, "hint_start_engine", "StartEngineHint", "BOARDING DONE: START THE ENGINE");
    hint(s, "hint_signal", "SignalHint", "SIGNAL AHEAD");
    hint(s, "hint_brake", "BrakeHint", "BRAKE");
    hint(s, "hint_speed", "SpeedHint", "SPEED LIMIT");  // the instruments name the board's limit
    hint(s, "hint_left", "LeftHint", "Switch to the LEFT track");
    hint(s, "hint_right", "RightHint", "Switch to the RIGHT track");
    auto& announcement = s.add("announcement", "Announcement", "ingame_panel");
    announcement["active"] = false;
    announcement["components"] = json::array(
        {component("AudioSource"), sound_setting(),
         component("randomannocement", {{"announcement", json::array({"announcement_1", "announcement_2", "announcement_3"})}})});
    panel(s, "left_right_panel", "LeftRightPanel", "ingame_panel", false);
    // At the screen's sides, clear of the track ahead and of the hints between them.
    button(s, "btn_left", "Left", "left_right_panel", -530, -40, json::array({click("hud", "ingamegui", "left_btn_pressed")}), 200, 150,
           "< LEFT TRACK");
    button(s, "btn_right", "Right", "left_right_panel", 530, -40, json::array({click("hud", "ingamegui", "right_btn_pressed")}), 200, 150,
           "RIGHT TRACK >");

    // The pause, win and fail screens keep their content under the top banner's band.
    panel(s, "pause_panel", "PausePanel", "canvas", false, rgb(0, 0, 0, 0.6f));
    // The column stays between the banners at the top and the bottom of the screen.
    button(s, "btn_resume", "Resume", "pause_panel", -300, -183, json::array({click("hud", "ingamegui", "resume_btn_pressed")}), 280, thumb);
    button(s, "btn_restart_pause", "Restart", "pause_panel", -300, -61, json::array({click("hud", "ingamegui", "restart_btn_pressed")}), 280,
           thumb);
    button(s, "btn_home_pause", "Home", "pause_panel", -300, 61, json::array({click("hud", "ingamegui", "home_btn_pressed")}), 280, thumb);
    watch_again_button(s, "btn_watch_again_pause", "pause_panel", -300, 183);
    // The key help, where a paused player has time to read it.
    auto& help = s.add("help_text", "Help", "pause_panel");
    help["components"] =
        json::array({rect(230, 40, 520, 480), component("Image", {{"color", rgb(0, 0, 0, 0.5f)}, {"raycast_target", false}}),
                     component("Text", {{"text", ""}, {"font_size", 26}, {"color", rgb(1, 1, 1)}})});

    panel(s, "success_panel", "SuccessPanel", "canvas", false, rgb(0.02f, 0.2f, 0.06f));
    button(s, "btn_next", "Next", "success_panel", 160, 250, json::array({click("hud", "ingamegui", "next_btn_pressed")}), 280, thumb);
    button(s, "btn_home_success", "Home", "success_panel", -160, 250, json::array({click("hud", "ingamegui", "home_btn_pressed")}), 280,
           thumb);
    watch_again_button(s, "btn_watch_again_success", "success_panel", 480, 250);

    panel(s, "fail_panel", "FailPanel", "canvas", false, rgb(0.25f, 0.03f, 0.03f));
    button(s, "btn_restart_fail", "Restart", "fail_panel", 160, 250, json::array({click("hud", "ingamegui", "restart_btn_pressed")}), 280,
           thumb);
    button(s, "btn_home_fail", "Home", "fail_panel", -160, 250, json::array({click("hud", "ingamegui", "home_btn_pressed")}), 280, thumb);
    watch_again_button(s, "btn_watch_again_fail", "fail_panel", 480, 250);
    add_report_texts(s);
    add_best_comparison(s);

    // Home and next show this panel; its loader takes the player back to the menu scene.
    panel(s, "loading_panel", "LoadingPanel", "canvas", false, rgb(0, 0, 0, 0.9f));
    auto& bar = s.add("loading_bar", "Bar", "loading_panel");
    bar["components"] = json::array({rect(0, 200, 600, 30), component("Image", {{"color", rgb(0.2f, 0.7f, 0.3f)}})});
    auto& percent = s.add("loading_text", "Percent", "loading_panel");
    percent["components"] =
        json::array({rect(0, 250, 400, 50), component("Text", {{"text", "LOADING 0 %"}, {"font_size", 28}, {"color", rgb(1, 1, 1)}})});
    s.add("loading", "Loader", "loading_panel")["components"].push_back(component(
        "Loading",
        {{"fill_bar", ref_to("loading_bar")}, {"prctage_txt", ref_to("loading_text")}, {"scen_index", menu_build_index}, {"waitTime", 3}}));

    auto& hud = s.add("hud", "HUD");
    hud["tag"] = "ingamegui";
    hud["components"].push_back(component(
        "ingamegui", {{"camera_btn", ref_to("btn_camera")},
                      {"pause_panel", ref_to("pause_panel")},
                      {"fail_panel", ref_to("fail_panel")},
                      {"success_panel", ref_to("success_panel")},
                      {"ingame_panel", ref_to("ingame_panel")},
                      {"loading_panel", ref_to("loading_panel")},
                      {"timeText", ref_to("time_text")},
                      {"stop_engin_panel", ref_to("hint_stop_engine")},
                      {"stop_engin_now", ref_to("hint_stop_now")},
                      {"reverse_back", ref_to("hint_reverse")},
                      {"engin_start_panel", ref_to("hint_start_engine")},
                      {"annoncement_object", ref_to("announcement")},
                      {"signal_object", ref_to("hint_signal")},
                      {"brake_panel", ref_to("hint_brake")},
                      {"speed_panel", ref_to("hint_speed")},
                      {"left_panel", ref_to("hint_left")},
                      {"right_panel", ref_to("hint_right")},
                      {"left_right_panel", ref_to("left_right_panel")},
                      {"controlles", json::array({ref_to("controls")})},
                      {"watch_again_buttons",
                       json::array({ref_to("btn_watch_again_pause"), ref_to("btn_watch_again_success"), ref_to("btn_watch_again_fail")})},
                      {"right_track", json::array({ref_to("right_guides")})},
                      {"left_track", json::array({ref_to("left_guides")})},
                      {"right_destroy", ref_to("right_hazards")},
                      {"left_destroy", ref_to("left_hazards")}}));
    hud["components"].push_back(level_report_component());
    hud["components"].push_back(run_recorder_component());
    hud["components"].push_back(level_back_key_component());
}

/// Fog on from the start; the level's starter picks the environment's sky and fog colour.
json render_settings() { return {{"fog", true}, {"skybox", "Sky_Grass"}, {"fog_color", rgb(0.74f, 0.77f, 0.77f)}}; }

}  // namespace

json level_scene(const std::filesystem::path& assets) {
    Scene s;
    auto& camera = s.add("camera", "Main Camera");
    camera["tag"] = "MainCamera";
    camera["position"] = vec(0, 12, 20);
    camera["rotation"] = vec(25, 0, 0);
    // Offsets from the train: inner, top and station along the train's own axes, outer along the
    // world's (it turns to face the train). Inner sits in the driver's cab at the front, outer
    // behind and above the whole train, top high above and behind, station beside the track.
    camera["components"] = json::array({component("Camera", {{"depth", 1}, {"far_clip", 2000}}), component("AudioSource"),
                                        component("playfx", {{"click_sound", "click"}}),
                                        component("CameraFollow", {{"camera_pos", ref_to("view_inner")},
                                                                   {"camera_pos1", ref_to("view_outer")},
                                                                   {"camera_pos2", ref_to("view_top")},
                                                                   {"camera_pos3", ref_to("view_station")},
                                                                   {"x", 0},
                                                                   {"y", 3.2f},
                                                                   {"z", 8.5f},
                                                                   {"x1", 0},
                                                                   {"y1", 14},
                                                                   {"z1", -80},
                                                                   {"x2", 0},
                                                                   {"y2", 30},
                                                                   {"z2", -80},
                                                                   {"x3", 9},
                                                                   {"y3", 3},
                                                                   {"z3", -25}})});
    auto& manager = s.add("manager", "GameManager");
    manager["components"].push_back(component("GameManager_1"));
    auto& sound = s.add("sound", "Sound");
    sound["tag"] = "interactiveSound";
    sound["components"] = json::array({component("AudioSource"), sound_setting(),
                                       component("interactiveSoundManager", {{"explosion_sound", "explosion"}, {"beep", "beep"}})});
    // Crash runner for the stop zones: the first crash zone in the scene.
    auto& runner = s.add("crash_runner", "Crash Runner");
    runner["components"].push_back(component("explodOther"));

    // Scene-wide parts the HUD switches for every level: track sets and wrong-track hazards.
    s.add("left_guides", "Left Track");
    s.add("right_guides", "Right Track")["active"] = false;
    s.add("left_hazards", "Left Hazards")["active"] = false;
    s.add("right_hazards", "Right Hazards")["active"] = false;
    s.add("grass_env", "Grass Environment");
    s.add("snow_env", "Snow Environment");
    const SharedParents shared{"left_guides", "right_guides", "left_hazards", "right_hazards", "grass_env", "snow_env"};

    // The ground under every level, placed once the routes' extents are known.
    auto& ground = s.add("ground", "Ground");
    s.add("levels", "Levels");
    json levels = json::array();
    float min_z = 0, max_z = 0;
    for (int n = 0; n < level_count; ++n) {
        const std::string id = "level" + std::to_string(n);
        auto& level = s.add(id, "Level " + std::to_string(n), "levels");
        const std::string file = "level_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".json";
        const float x = level_spacing * static_cast<float>(n);
        const auto route = build_route(s, assets / "levels" / file, n, id, x, shared, level_spacing / 2);
        min_z = std::min(min_z, route.min_z);
        max_z = std::max(max_z, route.max_z);
        level["components"].push_back(component("Level_controller", {{"player_start_position", ref_to(route.start_id)}}));
        levels.push_back(ref_to(id));
    }
    const float ground_width = level_spacing * level_count, ground_length = max_z - min_z + 2 * ground_margin;
    ground["position"] = vec(level_spacing * (level_count - 1) / 2, -0.2f, (min_z + max_z) / 2);
    ground["components"] =
        json::array({component("BoxCollider", {{"size", vec(ground_width, 0.2f, ground_length)}}),
                     component("Shape", {{"kind", "plane"}, {"size", vec(ground_width, 0.2f, ground_length)}, {"material", "Ground"}})});
    add_train(s);
    add_hud(s);

    auto& starter = s.add("starter", "Game Starter");
    starter["components"].push_back(component("gameStarter", {{"Players", json::array({nullptr, ref_to("train")})},
                                                              {"player_no", 1},
                                                              {"ingame_panel", ref_to("ingame_panel")},
                                                              {"start_panel", ref_to("start_panel")},
                                                              {"levels", levels},
                                                              {"grass_envirnmnt", json::array({ref_to("grass_env")})},
                                                              {"snow_envirnmnt", json::array({ref_to("snow_env")})},
                                                              {"snow", "snow"},
                                                              {"desert", "desert"},
                                                              {"material_change", json::array({"Ground", "Track"})},
                                                              {"sky_box", json::array({"Sky_Grass", "Sky_Snow", "Sky_Desert"})}}));
    return {{"name", "Level"}, {"render", render_settings()}, {"objects", s.to_json()}};
}

}  // namespace tools
