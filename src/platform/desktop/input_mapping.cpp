#include "platform/desktop/input_mapping.h"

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

InputMapping::InputMapping(Window& window) : window_(window) {
    // Fingers arrive as finger events; the mouse events SDL would make of them come twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

void InputMapping::key(const std::string& name, bool down, engine::World& world) {
    if (name.empty()) return;
    world.input().set_key(name, down, source);
    if (tap_) tap_->key(name, down);
    if (down)
        held_.insert(name);
    else
        held_.erase(name);
}

void InputMapping::release_keys(engine::World& world) {
    // Key-up events for keys let go in another window never arrive.
    for (const auto& name : std::set<std::string>(held_)) key(name, false, world);
}

engine::Selectable* InputMapping::hovered(engine::World& world) const {
    // While the game gets no presses (a replay), nothing under the pointer looks pressable.
    if (!game_input_ || pointer_.x < 0 || (pointers_.capture() && pointers_.capture()->blocks_game())) return nullptr;
    return world.ui().hit(world, pointer_);
}

engine::Vector2 InputMapping::finger_position(float x, float y) const {
    const engine::Vector2 size = window_.output_size();
    return {x * size.x, y * size.y};
}

void InputMapping::press(int pointer, engine::Vector2 at, engine::World& world) {
    const bool to_game = pointers_.press(pointer, at, world);
    if (tap_) tap_->press(pointer, at, to_game);
}

void InputMapping::release(int pointer, engine::Vector2 at, engine::World& world) {
    // Told before it is handed over: releasing over an ad can choose on it, and the choice follows.
    if (tap_) tap_->release(pointer, at);
    pointers_.release(pointer, at, world);
}

void InputMapping::to_viewer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;
            const SDL_Keycode sym = event.key.keysym.sym == SDLK_AC_BACK ? SDLK_ESCAPE : event.key.keysym.sym;
            if (const std::string name = engine_key_name(SDL_GetKeyName(sym)); !name.empty()) viewer_->key_down(name);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            viewer_->press(window_.to_pixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN: viewer_->press(finger_position(event.tfinger.x, event.tfinger.y)); break;
        default: break;
    }
}

bool InputMapping::handle(const SDL_Event& event, engine::World& world) {
    if (event.type == SDL_QUIT) return false;
    if (!game_input_) {
        if (viewer_) to_viewer(event);
        return true;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            if (event.type == SDL_KEYDOWN && pointers_.capture() && pointers_.capture()->blocks_game()) break;
            // The phone's back key reaches the game as Escape, which goes back one screen.
            const SDL_Keycode sym = event.key.keysym.sym == SDLK_AC_BACK ? SDLK_ESCAPE : event.key.keysym.sym;
            key(engine_key_name(SDL_GetKeyName(sym)), event.type == SDL_KEYDOWN, world);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = window_.to_pixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            if (pointers_.move(0, pointer_) && tap_) tap_->drag(0, pointer_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = window_.to_pixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                press(0, pointer_, world);
            else
                release(0, pointer_, world);
            break;
        }
        case SDL_FINGERDOWN: press(fingers_.touch(event.tfinger.fingerId), finger_position(event.tfinger.x, event.tfinger.y), world); break;
        case SDL_FINGERMOTION:
            if (auto pointer = fingers_.find(event.tfinger.fingerId)) {
                const engine::Vector2 at = finger_position(event.tfinger.x, event.tfinger.y);
                if (pointers_.move(*pointer, at) && tap_) tap_->drag(*pointer, at);
            }
            break;
        case SDL_FINGERUP:
            if (auto pointer = fingers_.lift(event.tfinger.fingerId))
                release(*pointer, finger_position(event.tfinger.x, event.tfinger.y), world);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const engine::Vector2 size = window_.output_size();
                world.ui().set_screen(size.x, size.y);
                if (tap_) tap_->screen(size);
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
