#pragma once
// SDL events into the engine: keys to the input system by name, the left mouse button to the
// user interface in screen pixels, window size to the interface's screen, and slider drags.

#include <set>
#include <string>

#include "platform/engine/ref.h"
#include "platform/math/vector.h"

union SDL_Event;

namespace engine {
class Component;
class Selectable;
class World;
}  // namespace engine

namespace desktop {

class Window;

class InputMapping {
public:
    explicit InputMapping(Window& window) : window_(window) {}
    /// Hands one event to the world. Returns false when the window was closed. Escape and the
    /// phone's back key are the key "escape", which the game reads to go back a screen.
    bool handle(const SDL_Event& event, engine::World& world);
    /// The pointer position in screen pixels.
    [[nodiscard]] engine::Vector2 pointer() const { return pointer_; }
    /// The widget under the pointer that would take a press, or null.
    [[nodiscard]] engine::Selectable* hovered(engine::World& world) const;

private:
    void key(const std::string& name, bool down, engine::World& world);
    void release_keys(engine::World& world);
    void drag(engine::World& world);

    Window& window_;
    engine::Vector2 pointer_{-1, -1};
    std::set<std::string> held_;          // keys this mapping pressed, released when focus goes
    engine::Ref<engine::Component> dragged_;   // the slider under a held button
};

}  // namespace desktop
