#pragma once
// What the game receives from the window, told as it is handed over: the keys, the pointer
// presses, drags and releases after the ads over the game had their say, the screen's size and
// the viewer's choices on the ads. A recording of a run listens here.

#include <cstdint>
#include <string>

#include "platform/math/vector.h"
#include "platform/sdk/screen.h"

namespace desktop {

class InputTap {
public:
    virtual ~InputTap() = default;
    /// A key pressed or released for the game (source "keyboard").
    virtual void key(const std::string& name, bool down) = 0;
    /// A pointer pressed at `at` (screen pixels); `to_game` false when the ads over the game took it.
    virtual void press(int pointer, engine::Vector2 at, bool to_game) = 0;
    /// A pointer that holds a slider moved.
    virtual void drag(int pointer, engine::Vector2 at) = 0;
    virtual void release(int pointer, engine::Vector2 at) = 0;
    /// The game's screen is now `size` pixels.
    virtual void screen(engine::Vector2 size) = 0;
    /// The viewer chose `action` on the shown ad `ad`; `link` is the page a click opens.
    virtual void ad_choice(std::uint64_t ad, sdk::ViewerAction action, const std::string& link) = 0;
};

}  // namespace desktop
