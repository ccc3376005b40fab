/*
 * Turns one recorded entry at a time into a call on the world's input, its screen, the pointer
 * router or the ads. The constructor gives answers_ to the router as its capture, and apply sets
 * the recorded answer there before it replays a press.
 */
#include "app/replay/replay_input.h"

#include "platform/desktop/ad_overlay.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/sdk/screen.h"

namespace app {

ReplayInput::ReplayInput(engine::World& world) : world_(world) { router_.set_capture(&answers_); }

void ReplayInput::apply(const ReplayEntry& e) {
    using Kind = ReplayEntry::Kind;
    switch (e.kind) {
        case Kind::key: world_.input().set_key(e.name, e.down, "keyboard"); break;
        case Kind::press:
            // Must come before the router's press, which would otherwise work with the answer of
            // an earlier press. A press recorded as 'ad' has to_game false, so took becomes true.
            answers_.took = !e.to_game;
            router_.press(e.pointer, e.at, world_);
            break;
        case Kind::drag: router_.move(e.pointer, e.at); break;
        case Kind::release: router_.release(e.pointer, e.at, world_); break;
        case Kind::screen: world_.ui().set_screen(e.at.x, e.at.y); break;
        case Kind::ad: desktop::choose_on_ad(world_, sdk::act, e.ad, e.action, e.name); break;
        case Kind::frames:
        case Kind::command: break;
    }
}

}  // namespace app
