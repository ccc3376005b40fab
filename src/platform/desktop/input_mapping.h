#pragma once
// SDL events into the engine: keys to the input system by name, the left mouse button and each
// finger to the user interface in screen pixels (one pointer each, so fingers press widgets
// independently), window size to the interface's screen, and slider drags. A pointer capture
// over the game (the ads) sees presses first; while it blocks the game, the game gets no presses
// and no key downs, only the releases of what it already held.

#include <set>
#include <string>

#include "platform/desktop/finger_input.h"
#include "platform/desktop/input_tap.h"
#include "platform/desktop/pointer_router.h"
#include "platform/desktop/viewer_input.h"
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
    explicit InputMapping(Window& window);
    /// `capture` (may be null) must outlive the mapping.
    void set_capture(PointerCapture* capture) { pointers_.set_capture(capture); }
    /// `tap` (may be null) hears what the game receives; it must outlive the mapping.
    void set_tap(InputTap* tap) { tap_ = tap; }
    /// With false the player's keys, pointers and window size do not reach the game (a replay
    /// plays the recorded ones); closing the window still does.
    void set_game_input(bool on) { game_input_ = on; }
    /// `viewer` (may be null) gets the player's key downs and presses while the game gets none
    /// of them; it must outlive the mapping (or be replaced first).
    void set_viewer(ViewerInput* viewer) { viewer_ = viewer; }
    /// Hands one event to the world. Returns false when the window was closed. Escape and the
    /// phone's back key are the key "escape", which the game reads to go back a screen.
    bool handle(const SDL_Event& event, engine::World& world);
    /// The pointer position in screen pixels.
    [[nodiscard]] engine::Vector2 pointer() const { return pointer_; }
    /// The widget under the pointer that would take a press, or null (always while the game
    /// gets no input).
    [[nodiscard]] engine::Selectable* hovered(engine::World& world) const;

    /// Lets go of every key held in `world` (the game sees them released).
    void release_keys(engine::World& world);

private:
    void key(const std::string& name, bool down, engine::World& world);
    void press(int pointer, engine::Vector2 at, engine::World& world);
    void release(int pointer, engine::Vector2 at, engine::World& world);
    [[nodiscard]] engine::Vector2 finger_position(float x, float y) const;
    /// The player's key downs and presses to the viewer instead of the game.
    void to_viewer(const SDL_Event& event);

    Window& window_;
    PointerRouter pointers_;
    FingerPointers fingers_;
    InputTap* tap_ = nullptr;
    ViewerInput* viewer_ = nullptr;
    bool game_input_ = true;
    engine::Vector2 pointer_{-1, -1};  // the mouse
    std::set<std::string> held_;       // keys this mapping pressed, released when focus goes
};

}  // namespace desktop
