/*
 * Picks one ownership key in two steps, the session's player_no choosing the family and gun_no the
 * item in it, and switches the card's two panels to match.
 */
#include "frontend/gun.h"

#include <array>

#include "platform/engine/world.h"
#include "state/pref_keys.h"
#include "state/session_flags.h"

namespace frontend {

namespace {

using Owned = std::array<state::IntPref, 3>;

// A stored value other than 0 or 1 leaves the panels as they are.
void show_ownership(const gun& card, const Owned& keys) {
    for (int k = 1; k <= 3; ++k) {
        // Card numbers start at 1 and the array at 0, so gun_no 2 reads keys[1]; a gun_no outside
        // 1 to 3 matches nothing and leaves the panels alone.
        if (card.gun_no != k) continue;
        const int owned = keys[static_cast<std::size_t>(k - 1)].get(card.world().prefs());
        if (owned == 1) {
            card.unlock_panel->set_active(true);
            card.locked_panel->set_active(false);
        } else if (owned == 0) {
            card.locked_panel->set_active(true);
            card.unlock_panel->set_active(false);
        }
    }
}

}  // namespace

void gun::start() {
    // Locked is the starting state because active_panel may change nothing: with a player_no
    // outside 1 to 3, the card stays as set here.
    locked_panel->set_active(true);
    unlock_panel->set_active(false);
    active_panel();
}

// on_enable runs this too, so a card shown again picks up a changed family or a newly stored
// ownership.
void gun::active_panel() {
    switch (state::weaponSelection_flags::player_no) {
        case 1: active_character(); break;
        case 2: active_bike(); break;
        case 3: active_butterfly(); break;
        default: break;
    }
}

void gun::active_character() { show_ownership(*this, {state::keys::char1, state::keys::char2, state::keys::char3}); }

void gun::active_bike() { show_ownership(*this, {state::keys::bike1, state::keys::bike2, state::keys::bike3}); }

void gun::active_butterfly() { show_ownership(*this, {state::keys::butterfly1, state::keys::butterfly2, state::keys::butterfly3}); }

void gun::reflect(engine::TypeInfo<gun>& t) {
    t.field("gun_no", &gun::gun_no)
        .field("unlock_panel", &gun::unlock_panel)
        .field("locked_panel", &gun::locked_panel)
        .method("active_panel", &gun::active_panel)
        .method("active_character", &gun::active_character)
        .method("active_bike", &gun::active_bike)
        .method("active_butterfly", &gun::active_butterfly);
}

}  // namespace frontend
