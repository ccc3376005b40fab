#include "level_scene.h"

#include <cmath>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace tools {

using json = nlohmann::ordered_json;

namespace {

constexpr int level_count = 16;   // level objects 0 to 15

json ref_to(const std::string& id) { return {{"ref", id}}; }
json vec(float x, float y, float z) { return json::array({x, y, z}); }

json component(const std::string& type, json fields = json::object()) {
    json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

json shape(const std::string& kind, json size, json color) {
    return component("Shape", {{"kind", kind}, {"size", std::move(size)}, {"color", std::move(color)}});
}

/// Objects in file order. A deque, so the record returned by add stays valid while more follow.
class Scene {
public:
    json& add(const std::string& id, const std::string& name, const std::string& parent = {}) {
        json o = {{"id", id}, {"name", name}};
        if (!parent.empty()) o["parent"] = parent;
        o["components"] = json::array();
        objects.push_back(std::move(o));
        return objects.back();
    }
    [[nodiscard]] json to_json() const {
        json out = json::array();
        for (const auto& o : objects) out.push_back(o);
        return out;
    }
    std::deque<json> objects;
};

/// A level's track: a polyline that runs mostly forward with a gentle bend for odd levels.
std::vector<std::pair<float, float>> track_points(int level) {
    const int segments = 6 + level / 2;
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i <= segments; ++i) {
        const float z = 80.0f * static_cast<float>(i);
        const float x = (level % 2 == 1) ? 25.0f * std::sin(static_cast<float>(i) * 0.5f) : 0.0f;
        points.emplace_back(x, z);
    }
    return points;
}

void add_level(Scene& s, int n) {
    const std::string id = "level" + std::to_string(n);
    auto& level = s.add(id, "Level " + std::to_string(n), "levels");
    level["components"].push_back(component("Level_controller", {{"player_start_position", ref_to(id + "_start")}}));

    const auto points = track_points(n);
    auto& start = s.add(id + "_start", "Start", id);
    // The train starts a train's length into its track, so its wagons stand on rails.
    float left = 60;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float dx = points[i].first - points[i - 1].first, dz = points[i].second - points[i - 1].second;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (left <= length || i + 1 == points.size()) {
            const float t = std::min(left / length, 1.0f);
            start["position"] = vec(points[i - 1].first + dx * t, 0, points[i - 1].second + dz * t);
            start["rotation"] = vec(0, std::atan2(dx, dz) * 180.0f / 3.14159265f, 0);
            break;
        }
        left -= length;
    }

    auto& track = s.add(id + "_track", "Track", id);
    json waypoints = json::array();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string wid = id + "_w" + std::to_string(i);
        auto& w = s.add(wid, "W" + std::to_string(i), id + "_track");
        w["position"] = vec(points[i].first, 0, points[i].second);
        waypoints.push_back(ref_to(wid));
    }
    track["components"].push_back(component("TrackPiece", {{"waypoints", waypoints}}));

    // Rails: one solid box per segment, tagged so the train's sensors know them.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto [ax, az] = points[i - 1];
        const auto [bx, bz] = points[i];
        const float dx = bx - ax, dz = bz - az;
        const float length = std::sqrt(dx * dx + dz * dz);
        const float yaw = std::atan2(dx, dz) * 180.0f / 3.14159265f;
        auto& rails = s.add(id + "_rails" + std::to_string(i), "Rails " + std::to_string(i), id + "_track");
        rails["tag"] = "Rails";
        rails["position"] = vec((ax + bx) / 2, -0.05f, (az + bz) / 2);
        rails["rotation"] = vec(0, yaw, 0);
        rails["components"].push_back(component("BoxCollider", {{"size", vec(2.4f, 0.1f, length)}}));
        rails["components"].push_back(shape("box", vec(2.4f, 0.1f, length), json::array({0.35, 0.3, 0.28})));
    }
}

void add_environment(Scene& s) {
    s.add("grass_env", "Grass Environment");
    s.add("snow_env", "Snow Environment");
    for (int i = 0; i < 12; ++i) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float z = 60.0f * static_cast<float>(i / 2) + 30.0f;
        auto& tree = s.add("tree" + std::to_string(i), "Tree " + std::to_string(i), "grass_env");
        tree["position"] = vec(side * 40, 3, z);
        tree["components"].push_back(shape("cylinder", vec(2, 6, 2), json::array({0.2, 0.5, 0.2})));
        auto& drift = s.add("drift" + std::to_string(i), "Snow Drift " + std::to_string(i), "snow_env");
        drift["position"] = vec(side * 45, 1, z);
        drift["components"].push_back(shape("box", vec(8, 2, 6), json::array({0.93, 0.95, 0.97})));
    }
}

void add_train(Scene& s) {
    auto& train = s.add("train", "Train");
    train["tag"] = "Player";
    train["components"] = json::array({
        shape("box", vec(3, 3.5f, 20), json::array({0.75, 0.12, 0.1})),
        component("Rigidbody"),
        component("AudioSource", {{"clip", "horn"}}),
        component("DoorsController", {{"right_cabin_door", ref_to("cabin_door")}}),
        component("PlayerInput"),
        component("TrainController", {{"max_speed", 80},
                                      {"left_sensor", ref_to("sensor_left")},
                                      {"right_sensor", ref_to("sensor_right")},
                                      {"wagons", json::array({ref_to("wagon1"), ref_to("wagon2")})},
                                      {"horn", ref_to("train")},
                                      {"bell", ref_to("bell")},
                                      {"doors_controller", ref_to("train")},
                                      {"external_lights", json::array({ref_to("headlight")})},
                                      {"internal_lights", json::array({ref_to("cabin_light")})}}),
    });
    auto sensor = [&](const std::string& id, const std::string& name, float x, float z) {
        auto& o = s.add(id, name, "train");
        o["position"] = vec(x, 0.3f, z);
        o["components"].push_back(component("RailSensorBase"));
    };
    // Camera anchors of the inner, outer, top and station views.
    const std::pair<const char*, json> views[] = {{"view_inner", vec(0, 2.6f, 8.5f)}, {"view_outer", vec(0, 9, -30)},
                                                  {"view_top", vec(0, 45, -10)},      {"view_station", vec(14, 4, 0)}};
    for (const auto& [id, at] : views) {
        auto& v = s.add(id, id, "train");
        v["position"] = at;
    }
    sensor("sensor_left", "Left Sensor", -0.7f, 8);
    sensor("sensor_right", "Right Sensor", 0.7f, 8);
    auto& bell = s.add("bell", "Bell", "train");
    bell["components"].push_back(component("AudioSource", {{"clip", "bell"}, {"loop", true}}));
    auto& door = s.add("cabin_door", "Right Cabin Door", "train");
    door["position"] = vec(1.5f, 1.5f, 8);
    door["components"].push_back(shape("box", vec(0.1f, 2, 1), json::array({0.2, 0.2, 0.25})));
    auto& head = s.add("headlight", "Headlight", "train");
    head["position"] = vec(0, 2, 10);
    head["components"].push_back(component("TrainLight"));
    auto& cabin = s.add("cabin_light", "Cabin Light", "train");
    cabin["position"] = vec(0, 3, 6);
    cabin["components"].push_back(component("TrainLight"));
    // The front and rear markers the station and junction zones react to.
    auto& front = s.add("front_marker", "Front Marker", "train");
    front["tag"] = "font";
    front["position"] = vec(0, 1, 10);
    front["components"].push_back(component("BoxCollider", {{"is_trigger", false}, {"size", vec(2, 2, 0.5f)}}));
    for (int i = 1; i <= 2; ++i) {
        auto& wagon = s.add("wagon" + std::to_string(i), "Wagon " + std::to_string(i), "train");
        wagon["components"].push_back(component("Wagon", {{"offset", 22.0f * static_cast<float>(i)}}));
        wagon["components"].push_back(shape("box", vec(3, 3.5f, 20), json::array({0.2, 0.35, 0.7})));
        if (i == 2) {
            auto& back = s.add("back_marker", "Back Marker", "wagon2");
            back["tag"] = "back";
            back["position"] = vec(0, 1, -10);
            back["components"].push_back(component("BoxCollider", {{"is_trigger", false}, {"size", vec(2, 2, 0.5f)}}));
        }
    }
}

json button(const std::string& target, const std::string& type, const std::string& method) {
    return json::array({{{"target", target}, {"type", type}, {"method", method}}});
}

json rect(float x, float y, float w, float h, json anchor = json::array({0.5, 0.5})) {
    return component("RectTransform", {{"anchor", std::move(anchor)}, {"position", json::array({x, y})}, {"size", json::array({w, h})}});
}

void widget_button(Scene& s, const std::string& id, const std::string& name, const std::string& parent, float x, float y,
                   json extra_components) {
    auto& b = s.add(id, name, parent);
    b["components"] = json::array({rect(x, y, 110, 80), component("Image", {{"color", json::array({0.1, 0.1, 0.1, 0.6})}})});
    for (auto& c : extra_components) b["components"].push_back(c);
    auto& t = s.add(id + "_label", "Label", id);
    t["components"] = json::array({rect(0, 0, 110, 80), component("Text", {{"text", name}, {"font_size", 18}, {"color", json::array({1, 1, 1})}})});
}

void slider(Scene& s, const std::string& id, const std::string& name, const std::string& parent, float y, float min, float max,
            float value) {
    auto& o = s.add(id, name, parent);
    o["components"] = json::array({rect(520, y, 220, 40),
                                   component("Slider", {{"min_value", min}, {"max_value", max}, {"value", value}})});
}

void add_panels(Scene& s) {
    auto& canvas = s.add("canvas", "Canvas");
    canvas["components"].push_back(rect(0, 0, 1280, 720));

    auto& start_panel = s.add("start_panel", "StartPanel", "canvas");
    start_panel["components"].push_back(rect(0, 0, 1280, 720));
    start_panel["components"].push_back(component("Image", {{"color", json::array({0, 0, 0, 0.35})}}));
    auto& start = s.add("start_button", "Start", "start_panel");
    start["components"] = json::array({rect(0, 0, 260, 90), component("Image", {{"color", json::array({0.15, 0.6, 0.25})}}),
                                       component("Button", {{"on_click", button("starter", "gameStarter", "start_game")}})});
    auto& label = s.add("start_label", "Label", "start_button");
    label["components"] = json::array({rect(0, 0, 260, 90), component("Text", {{"text", "START"}, {"font_size", 40}})});

    auto& ingame = s.add("ingame_panel", "IngamePanel", "canvas");
    ingame["active"] = false;
    ingame["components"].push_back(rect(0, 0, 1280, 720));

    // The driving panel: buttons both modes share, then one control set per mode.
    auto& driving = s.add("driving", "DrivingPanel", "ingame_panel");
    driving["components"] = json::array({rect(0, 0, 1280, 720),
                                         component("DemoUI_v3", {{"maxSpeedSlider", ref_to("max_speed_slider")},
                                                                 {"accelerationSlider", ref_to("throttle_slider")},
                                                                 {"brakeSlider", ref_to("brake_slider")},
                                                                 {"automaticBrakes", ref_to("auto_brakes")},
                                                                 {"playerInputText", ref_to("help_text")},
                                                                 {"controlls", json::array({ref_to("button_controls"), ref_to("slider_controls")})}})});
    struct Shared {
        const char* id;
        const char* name;
        const char* method;
        float x, y;
    };
    const Shared shared[] = {{"btn_engine", "Engine", "ToggleEngine", -560, 300},     {"btn_lights", "Lights", "ToggleLights", -440, 300},
                             {"btn_cabin", "Cabin", "ToggleInternalLights", -320, 300}, {"btn_honk", "Honk", "Honk", -560, 200},
                             {"btn_bell", "Bell", "ToggleBell", -440, 200},            {"btn_door", "Door", "CabinDoor", -320, 200}};
    for (const auto& b : shared)
        widget_button(s, b.id, b.name, "driving", b.x, b.y, json::array({component("Button", {{"on_click", button("driving", "DemoUI_v3", b.method)}})}));
    widget_button(s, "btn_brake", "Brake", "driving", 440, 300,
                  json::array({component("Button", {{"on_pointer_down", button("driving", "DemoUI_v3", "brack_btn_pressed_down")},
                                                    {"on_pointer_up", button("driving", "DemoUI_v3", "brack_btn_pressed_up")}}),
                               component("TouchKey", {{"key", "space"}})}));
    widget_button(s, "btn_camera", "Camera", "driving", 560, -300,
                  json::array({component("Button", {{"on_click", button("camera", "CameraFollow", "change_camera_mode")}})}));
    auto& help = s.add("help_text", "Help", "driving");
    help["components"] = json::array({rect(-400, -300, 440, 80), component("Text", {{"text", ""}, {"font_size", 14}, {"color", json::array({1, 1, 1})}})});

    // Button mode: on-screen keys of the train's player input.
    auto& keys = s.add("button_controls", "ButtonControls", "driving");
    keys["components"].push_back(rect(0, 0, 1280, 720));
    struct Key {
        const char* id;
        const char* name;
        const char* key;
        float x, y;
    };
    const Key key_buttons[] = {{"key_forward", "Forward", "w", 560, 180}, {"key_reverse", "Reverse", "s", 560, 300},
                               {"key_faster", "Speed +", "d", 440, 180},  {"key_slower", "Speed -", "a", 320, 180}};
    for (const auto& k : key_buttons)
        widget_button(s, k.id, k.name, "button_controls", k.x, k.y, json::array({component("Button"), component("TouchKey", {{"key", k.key}})}));

    // Slider mode: the sliders drive the train every frame.
    auto& sliders = s.add("slider_controls", "SliderControls", "driving");
    sliders["active"] = false;
    sliders["components"].push_back(rect(0, 0, 1280, 720));
    slider(s, "max_speed_slider", "MaxSpeed", "slider_controls", 60, 0, 120, 80);
    slider(s, "throttle_slider", "Throttle", "slider_controls", 120, -1, 1, 0);
    slider(s, "brake_slider", "BrakeSlider", "slider_controls", 180, 0, 1, 0);
    auto& toggle = s.add("auto_brakes", "AutomaticBrakes", "slider_controls");
    toggle["components"] = json::array({rect(520, 0, 220, 40), component("Toggle")});
}

}  // namespace

json level_scene() {
    Scene s;
    auto& camera = s.add("camera", "Main Camera");
    camera["tag"] = "MainCamera";
    camera["position"] = vec(0, 12, 20);
    camera["rotation"] = vec(25, 0, 0);
    camera["components"].push_back(component("Camera", {{"depth", 1}, {"far_clip", 2000}}));
    camera["components"].push_back(component("CameraFollow", {{"camera_pos", ref_to("view_inner")},
                                                              {"camera_pos1", ref_to("view_outer")},
                                                              {"camera_pos2", ref_to("view_top")},
                                                              {"camera_pos3", ref_to("view_station")}}));

    auto& manager = s.add("manager", "GameManager");
    manager["components"].push_back(component("GameManager_1"));

    auto& ground = s.add("ground", "Ground");
    ground["position"] = vec(0, -0.2f, 500);
    ground["components"] = json::array({component("BoxCollider", {{"size", vec(2000, 0.2f, 2000)}}),
                                        component("Shape", {{"kind", "plane"}, {"size", vec(2000, 0.2f, 2000)}, {"material", "Ground"}})});

    add_environment(s);
    s.add("levels", "Levels");
    for (int n = 0; n < level_count; ++n) add_level(s, n);
    add_train(s);
    add_panels(s);

    json levels = json::array();
    for (int n = 0; n < level_count; ++n) levels.push_back(ref_to("level" + std::to_string(n)));
    auto& starter = s.add("starter", "Game Starter");
    starter["components"].push_back(component("gameStarter", {
                                                                 {"Players", json::array({nullptr, ref_to("train")})},
                                                                 {"player_no", 1},
                                                                 {"ingame_panel", ref_to("ingame_panel")},
                                                                 {"start_panel", ref_to("start_panel")},
                                                                 {"levels", levels},
                                                                 {"grass_envirnmnt", json::array({ref_to("grass_env")})},
                                                                 {"snow_envirnmnt", json::array({ref_to("snow_env")})},
                                                                 {"snow", "snow"},
                                                                 {"desert", "desert"},
                                                                 {"material_change", json::array({"Ground", "Track"})},
                                                                 {"sky_box", json::array({"Sky_Grass", "Sky_Snow", "Sky_Desert"})},
                                                             }));

    return {{"name", "Level"}, {"objects", s.to_json()}};
}

}  // namespace tools
