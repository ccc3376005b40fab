#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/rail/player_input.h"
#include "platform/rail/train_controller.h"

namespace app {

namespace {

constexpr float cruise_kmh = 50;  // before the first speed board
// Braking the plan allows for; the train brakes at 1.5 m/s², so there is room to spare.
constexpr float planned_deceleration = 0.9f;
// Speed at which the front marker enters a stop zone: with the controls locked inside it, the
// train then rolls only a few metres on rolling resistance.
constexpr float zone_entry_speed = 1.0f;
constexpr float speed_band = 0.25f;  // m/s either side of the wanted speed before acting
constexpr const char* boarding_flag = "GameController.is_passenger_pick";

// The game's components are read by their field names: a missing field reads as false or empty.
bool flag(const engine::Component& c, const char* name) {
    const auto v = engine::field_value(c, name);
    return v && v->is_boolean() && v->get<bool>();
}

engine::GameObject* target(const engine::Component& c, const char* name) { return engine::field_target(c, name).value_or(nullptr); }

bool active(const engine::GameObject* o) { return o && o->active_in_hierarchy(); }

/// Active components of a registered type, in scene order.
std::vector<engine::Component*> all_of(engine::World& world, const char* type) {
    std::vector<engine::Component*> out;
    for (auto* o : world.scene_order())
        if (o->active_in_hierarchy())
            for (auto& c : o->components())
                if (!c->destroyed() && c->type().is_a(type)) out.push_back(c.get());
    return out;
}

/// The first interactable button under `root` whose click list calls `method` (with `argument`,
/// when one is asked for).
engine::GameObject* button_calling(engine::GameObject* root, const std::string& method, std::optional<int> argument = std::nullopt) {
    if (!active(root)) return nullptr;
    for (auto& b : root->get_components_in_children<engine::Button>())
        for (const auto& binding : b->on_click.bindings) {
            if (binding.method != method || !b->interactable) continue;
            const int* arg = binding.argument.get_if<int>();
            if (!argument || (arg && *arg == *argument)) return &b->game_object();
        }
    return nullptr;
}

/// How far ahead of `from` along `forward` a zone's near and far edges lie.
struct Span {
    float near_edge, far_edge, center;
};
Span span_ahead(const engine::Component& zone, engine::Vector3 from, engine::Vector3 forward) {
    const auto& t = zone.game_object().transform();
    const float center = engine::dot(t.position() - from, forward);
    float half = 0;
    if (auto box = zone.game_object().get_component<engine::BoxCollider>()) half = box->size.z * std::abs(t.lossy_scale().z) / 2;
    return {center - half, center + half, center};
}

}  // namespace

// What it does goes to the game log, from which `trainsim play` prints its account.
void Autopilot::note(const std::string& line) { engine::log().debug("game", "autopilot: " + line); }

void Autopilot::hold(engine::World& world, const std::string& key, bool down) {
    if (key.empty() || down == (held_.count(key) > 0)) return;
    // In slider mode the panel copies its sliders into the train every frame, so the sliders are
    // the controls: throttle for the forward key, the brake slider for the brake key.
    if (panel_ && flag(*panel_, "is_slider_control") && (key == forward_key_ || key == brake_key_)) {
        engine::GameObject* o = target(*panel_, key == forward_key_ ? "accelerationSlider" : "brakeSlider");
        if (auto slider = o ? o->get_component<engine::Slider>() : engine::Ref<engine::Slider>{}) slider->set_value(down ? 1.0f : 0.0f);
        if (down)
            held_.insert(key);
        else
            held_.erase(key);
        return;
    }
    world.input().set_key(key, down, "autopilot");
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
}

void Autopilot::tap(engine::World& world, const std::string& key) {
    if (panel_ && flag(*panel_, "is_slider_control") && key == engine_key_) {
        // Slider mode has no key input: the panel's engine button.
        if (engine::GameObject* button = button_calling(&panel_->game_object(), "ToggleEngine")) (void)world.ui().click(*button);
        return;
    }
    world.input().set_key(key, true, "autopilot");
    tapped_ = key;
}

void Autopilot::release(engine::World& world) {
    for (const auto& key : held_) world.input().set_key(key, false, "autopilot");
    held_.clear();
    if (!tapped_.empty()) world.input().set_key(tapped_, false, "autopilot");
    tapped_.clear();
}

void Autopilot::find_partners(engine::World& world) {
    auto find = [&](const char* type) {
        engine::Component* c = world.find_object_of_type(type);
        return c ? c->ref() : engine::Ref<engine::Component>{};
    };
    if (!starter_) starter_ = find("gameStarter");
    if (!hud_) hud_ = find("ingamegui");
    if (!player_) player_ = world.find_with_tag("Player");
    if (!front_) front_ = world.find_with_tag("font");
    if (!panel_) panel_ = find("DemoUI_v3");
}

bool Autopilot::press_start(engine::World& world) {
    engine::Component* starter = starter_.get();
    if (!starter) return false;
    engine::GameObject* panel = target(*starter, "start_panel");
    if (!active(panel)) return false;
    engine::GameObject* start = button_calling(panel, "start_game");
    if (!start) return false;
    if (world.ui().click(*start).empty() && !started_) {
        started_ = true;
        note("pressed start");
    }
    return true;
}

void Autopilot::find_zones(engine::World& world) {
    zones_.clear();
    for (auto* z : all_of(world, "stationEntryExit")) {
        float limit = 0;
        for (auto& c : z->game_object().components())
            if (!c->destroyed() && c->type().is_a("speed_board"))
                if (const auto v = engine::field_value(*c, "limit_kmh"); v && v->is_number()) limit = v->get<float>();
        zones_.push_back({z->ref(), flag(*z, "stay_point"), flag(*z, "is_drop_point"), flag(*z, "is_speed_sign"),
                          flag(*z, "is_change_track"), flag(*z, "is_left_track"), limit});
    }
}

float Autopilot::limit_speed(engine::Vector3 nose, engine::Vector3 forward) const {
    float passed_at = -1e9f, limit = cruise_kmh / 3.6f, ahead = 1e9f;
    for (const auto& z : zones_) {
        const engine::Component* c = z.component.get();
        if (!c || !z.speed_sign || z.limit_kmh <= 0) continue;
        const Span s = span_ahead(*c, nose, forward);
        const float board = z.limit_kmh / 3.6f;
        if (s.near_edge <= 0) {
            // The nearest board behind the nose is the one in force, as the instruments have it.
            if (s.center > passed_at) passed_at = s.center, limit = board;
        } else {
            ahead = std::min(ahead, std::sqrt(board * board + 2 * planned_deceleration * s.near_edge));
        }
    }
    return std::min(limit, ahead);
}

bool Autopilot::choose_track(engine::World& world, engine::Component& hud) {
    engine::GameObject* buttons = target(hud, "left_right_panel");
    if (!active(buttons)) return false;
    // The junction zone the train is at: the nearest one, which tells the safe side.
    const Zone* zone = nullptr;
    float best = 1e9f;
    const engine::Vector3 at = player_ ? player_->transform().position() : engine::Vector3{};
    for (const auto& z : zones_) {
        if (!z.junction || !z.component) continue;
        const float d = engine::distance(z.component->game_object().transform().position(), at);
        if (d < best) best = d, zone = &z;
    }
    if (!zone || zone->component == junction_seen_) return false;
    const bool left = zone->safe_left;
    engine::GameObject* button = button_calling(buttons, left ? "left_btn_pressed" : "right_btn_pressed");
    if (!button) return false;
    if (world.ui().click(*button).empty()) {
        junction_seen_ = zone->component;
        note(fmt::format("took the {} track at '{}'", left ? "left" : "right", zone->component->game_object().name));
    }
    return true;
}

void Autopilot::drive(engine::World& world) {
    auto player = player_;
    auto train = player ? player->get_component<rail::TrainController>() : engine::Ref<rail::TrainController>{};
    if (!train) return;
    auto front = front_;
    const engine::Vector3 forward = player->transform().forward();
    const engine::Vector3 nose = front ? front->transform().position() : player->transform().position();
    const float v = train->speed;

    // Boarding: stand still until the start-the-engine hint shows, then go on.
    if (waiting_for_boarding_) {
        hold(world, forward_key_, false);
        // The start-the-engine hint stays up from an earlier stop, so the boarding flag tells.
        const bool boarded = engine::statics().has(boarding_flag) && engine::statics().get(boarding_flag) == true;
        if (boarded && stopping_at_) {
            served_.push_back(stopping_at_);
            waiting_for_boarding_ = false;
            note(fmt::format("boarded at '{}'", stopping_at_->game_object().name));
            stopping_at_.reset();
        } else {
            return;
        }
    }

    // The next stop zone not yet served.
    engine::Ref<engine::Component> stop;
    Span stop_span{};
    for (const auto& z : zones_) {
        const engine::Component* c = z.component.get();
        if (!c || !c->is_active_and_enabled()) continue;
        const Span s = span_ahead(*c, nose, forward);
        const bool served = std::find(served_.begin(), served_.end(), z.component) != served_.end();
        if (z.stop && !served && s.far_edge > 0 && (!stop || s.near_edge < stop_span.near_edge)) {
            stop = z.component;
            stop_span = s;
        }
    }
    float wanted = std::min(limit_speed(nose, forward), train->max_speed / 3.6f);
    if (stop) {
        // Arrive at the zone's entry at walking pace, then roll to a stop inside it.
        const float to_entry = std::max(stop_span.near_edge, 0.0f);
        const float arrive = std::sqrt(zone_entry_speed * zone_entry_speed + 2 * planned_deceleration * to_entry);
        wanted = std::min(wanted, stop_span.near_edge > 0 ? arrive : 0.0f);
        if (stop_span.near_edge <= 0 && std::abs(v) < 0.05f) {
            if (stopping_at_ != stop) {
                note(fmt::format("stopped in '{}' at {:.1f} m into the zone", stop->game_object().name, -stop_span.near_edge));
            }
            stopping_at_ = stop;
            waiting_for_boarding_ = true;  // at a drop station the win screen ends the run
            hold(world, forward_key_, false);
            hold(world, brake_key_, false);
            return;
        }
    }

    // The engine: on whenever the train should move, except while a stop zone is stopping it (the
    // zone cut it, and turning it back on there would cancel the boarding).
    const bool being_stopped = stop && stop_span.near_edge < 2;
    if (!train->engine_on && wanted > 0.1f && !being_stopped) {
        tap(world, engine_key_);
        return;
    }
    const bool too_fast = v > wanted + speed_band;
    const bool too_slow = v < wanted - speed_band;
    hold(world, brake_key_, too_fast);
    hold(world, forward_key_, too_slow && !too_fast);
}

bool Autopilot::front_end(engine::World& world) {
    // A click is dispatched in the next frame; one click per screen change is enough.
    auto click = [&](engine::GameObject* button, const std::string& what) {
        if (!button || world.time().frame_count() <= last_click_frame_ + 1) return;
        if (world.ui().click(*button).empty()) {
            last_click_frame_ = world.time().frame_count();
            note(what);
        }
    };
    // Looked up once a scene: a level scene is large, and this runs every frame.
    if (world.scenes().active_name() != scene_) {
        scene_ = world.scenes().active_name();
        engine::Component* intro = world.find_object_of_type("cut_Scene");
        engine::Component* menu = world.find_object_of_type("MainMenu");
        intro_ = intro ? intro->ref() : engine::Ref<engine::Component>{};
        menu_ = menu ? menu->ref() : engine::Ref<engine::Component>{};
    }
    if (engine::Component* intro = intro_.get()) {
        engine::GameObject* prompt = target(*intro, "gdpr_panel");
        if (active(prompt)) click(button_calling(prompt, "gdpr_btn_yes_no", 1), "answered the consent prompt: yes");
        return true;
    }
    engine::Component* menu = menu_.get();
    if (!menu) return false;
    if (finished_) return true;
    engine::GameObject* modes = target(*menu, "mission_panel");
    if (won_) {
        if (active(modes)) {
            finished_ = true;
            note("back on the mode panel");
        }
        return true;
    }
    if (engine::GameObject* levels = target(*menu, "level_selection_panel"); active(levels))
        click(button_calling(levels, "level_btn_pressed", level_), fmt::format("chose level {}", level_));
    else if (active(modes))
        click(button_calling(modes, "mode_btn_pressed", 1), "chose mode 1");
    else if (engine::GameObject* main = target(*menu, "mainmenu_panel"); active(main))
        click(button_calling(main, "play_btn_pressed"), "pressed play");
    return true;
}

void Autopilot::step(engine::World& world) {
    if (!tapped_.empty()) {
        world.input().set_key(tapped_, false, "autopilot");
        tapped_.clear();
    }
    if (front_end(world)) return;
    find_partners(world);
    if (press_start(world)) {
        zones_.clear();
        return;
    }
    engine::Component* hud = hud_.get();
    if (!hud) return;
    if (engine::GameObject* success = target(*hud, "success_panel"); active(success)) {
        release(world);
        if (!won_) {
            won_ = true;
            note("won the level");
            if (engine::GameObject* next = button_calling(success, "next_btn_pressed"); next && world.ui().click(*next).empty())
                note("pressed next");
        }
        return;
    }
    if (active(target(*hud, "fail_panel"))) {
        release(world);
        return;
    }
    if (player_)
        if (auto input = player_->get_component<rail::PlayerInput>()) {
            engine_key_ = input->key_bindings.toggle_engine;
            forward_key_ = input->key_bindings.forward;
            brake_key_ = input->key_bindings.brakes;
        }
    if (zones_.empty()) find_zones(world);
    if (choose_track(world, *hud)) return;
    drive(world);
}

}  // namespace app
