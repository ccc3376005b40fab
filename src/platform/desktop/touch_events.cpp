/*
 * Builds an SDL finger event by hand and pushes it on SDL's queue.
 */
#include "platform/desktop/touch_events.h"

#include <SDL.h>

namespace desktop {

bool push_touch(std::int64_t finger, bool down, float x, float y) {
    SDL_Event event{};
    event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = down ? 1.0f : 0.0f;
    // Zero means an event filter dropped it, a negative result an error; both count as refused.
    return SDL_PushEvent(&event) == 1;
}

}  // namespace desktop
