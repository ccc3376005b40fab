#pragma once
// The autopilot: plays the loaded level as a careful player would, through the inputs a player
// has — the start button, the engine key, the driving keys or sliders (by the "control"
// preference) and the track buttons. It cruises, keeps to the limit of the last speed board it
// passed and slows in time for a lower one ahead, stops with the front
// marker inside each stop zone, waits for boarding and the start-the-engine hint, takes the safe
// side at each junction and stops at the drop station. A level it cannot win is a content fault.
//
// It reads the game's components by their registered names and fields, so it needs no game
// headers and works in whatever level scene is loaded. What it remembers across frames are weak
// handles: a zone destroyed by a reload or a crash is simply gone.

#include <set>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/math/vector.h"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace app {

class Autopilot {
public:
    /// Decides the inputs for the coming frame; call once before each frame while it is on.
    void step(engine::World& world);
    /// Hands the controls back: releases every key it holds.
    void release(engine::World& world);

private:
    void hold(engine::World& world, const std::string& key, bool down);
    void tap(engine::World& world, const std::string& key);
    bool press_start(engine::World& world);
    /// The intro's consent prompt and the menu's way to the level; true while in those scenes.
    bool front_end(engine::World& world);
    bool choose_track(engine::World& world, engine::Component& hud);
    void drive(engine::World& world);
    void note(const std::string& line);
    /// The level's zones, read once a run: they do not move, and the scene is large.
    void find_zones(engine::World& world);

    struct Zone {
        engine::Ref<engine::Component> component;
        bool stop = false, drop = false, speed_sign = false, junction = false, safe_left = false;
        float limit_kmh = 0;  // a speed sign's board, 0 without one
    };
    /// The speed wanted at `nose` by the speed boards: the limit passed last, and lower ones ahead
    /// early enough to brake for them.
    [[nodiscard]] float limit_speed(engine::Vector3 nose, engine::Vector3 forward) const;
    std::vector<Zone> zones_;
    // The scene's partners, looked up again only once they are gone (a reload, a crash).
    engine::Ref<engine::Component> starter_, hud_;
    engine::Ref<engine::GameObject> player_, front_;
    engine::Ref<engine::Component> panel_;  // the driving panel: slider mode drives its sliders
    engine::Ref<engine::Component> intro_, menu_;
    std::string scene_;  // the scene the front-end partners were looked up in
    void find_partners(engine::World& world);

    std::string engine_key_ = "e";
    std::string forward_key_ = "w";
    std::string brake_key_ = "space";
    std::set<std::string> held_;
    std::string tapped_;                                  // a key pressed last frame, released this frame
    std::vector<engine::Ref<engine::Component>> served_;  // stop zones whose boarding has finished
    engine::Ref<engine::Component> stopping_at_;
    engine::Ref<engine::Component> junction_seen_;
    bool waiting_for_boarding_ = false;
    bool started_ = false;
    bool won_ = false;       // the level was won and next pressed
    bool finished_ = false;  // back on the menu's mode panel after the win
    int level_ = 1;          // the level it picks in the menu
    long long last_click_frame_ = -10;
};

}  // namespace app
