#include "platform/desktop/input_mapping.h"

#include <algorithm>

#include <SDL.h>

#include "platform/desktop/key_names.h"
#include "platform/desktop/window.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {
constexpr const char* source = "keyboard";
}

void InputMapping::key(const std::string& name, bool down, engine::World& world) {
    if (name.empty()) return;
    world.input().set_key(name, down, source);
    if (down) held_.insert(name);
    else held_.erase(name);
}

void InputMapping::release_keys(engine::World& world) {
    // Key-up events for keys let go in another window never arrive.
    for (const auto& name : held_) world.input().set_key(name, false, source);
    held_.clear();
}

engine::Selectable* InputMapping::hovered(engine::World& world) const {
    if (pointer_.x < 0) return nullptr;
    return world.ui().hit(world, pointer_);
}

void InputMapping::drag(engine::World& world) {
    auto* slider = dynamic_cast<engine::Slider*>(dragged_.get());
    if (!slider || !slider->interactable || !slider->game_object().active_in_hierarchy()) return;
    const engine::Rect r = world.ui().screen_rect(slider->game_object());
    if (r.width <= 0) return;
    const float t = std::clamp((pointer_.x - r.x) / r.width, 0.0f, 1.0f);
    slider->set_value(slider->min_value + t * (slider->max_value - slider->min_value));
}

bool InputMapping::handle(const SDL_Event& event, engine::World& world) {
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            // The phone's back key reaches the game as Escape, which goes back one screen.
            const SDL_Keycode sym = event.key.keysym.sym == SDLK_AC_BACK ? SDLK_ESCAPE : event.key.keysym.sym;
            key(engine_key_name(SDL_GetKeyName(sym)), event.type == SDL_KEYDOWN, world);
            break;
        }
        case SDL_MOUSEMOTION:
            pointer_ = window_.to_pixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            if (dragged_) drag(world);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointer_ = window_.to_pixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                world.ui().pointer_down(pointer_);
                // The engine's slider takes no position, so the front end moves it.
                engine::Selectable* hit = hovered(world);
                dragged_ = dynamic_cast<engine::Slider*>(hit) ? hit->ref() : engine::Ref<engine::Component>{};
                drag(world);
            } else {
                world.ui().pointer_up(pointer_);
                dragged_ = {};
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const engine::Vector2 size = window_.output_size();
                world.ui().set_screen(size.x, size.y);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                release_keys(world);
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                pointer_ = {-1, -1};
            }
            break;
        default: break;
    }
    return true;
}

}  // namespace desktop
