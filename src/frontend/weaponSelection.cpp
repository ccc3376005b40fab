/*
 * Runs the item pages through one table with a row per family, so browsing, buying and showing
 * share the same code whichever page is open. Opening a page sets player_no and then calls
 * active_gun, which switches the cards off and lights the one whose number is stored; next and
 * previous step the row's browsing index instead. A purchase goes from the two labels to the coins
 * preference and on to setValues, which records the item under that browsing index. Preferences
 * hold the chosen item, while temp1 to temp3 hold the browsing positions.
 */
#include "frontend/weaponSelection.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/gun.h"
#include "frontend/show_value.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace frontend {

namespace {

using Cards = std::vector<engine::Ref<engine::GameObject>>;

// Decimal integer text: blanks around it and one leading sign are accepted; anything else, or a
// value outside the int range, is not a number.
std::optional<int> parse_integer(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(blanks);
    // Empty or all-blank text stops here; substr would throw if it were given npos as its start.
    if (first == std::string_view::npos) return std::nullopt;
    // Both ends are inclusive, hence the + 1: in "  42 " the first digit is at 2 and the last at
    // 3, so 2 characters are kept.
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus sign itself, so without this digit test "+-5" would pass as -5. A
    // lone sign leaves the text empty, which must be tested before front().
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // An end short of the text means trailing characters, as in "12a"; an error means the digits
    // overflow even long long.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // The magnitude is held in the wider type because the lowest int has no positive counterpart
    // in int: 2147483648 must be parsed before it is negated.
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

// One row of the family table. The cards and the browsing index are pointers to members, so the
// row names no particular screen and has to be applied to an instance with this->*. Item k has its
// card at index k but its owned flag at index k - 1.
struct weaponSelection::Family {
    const char* name;
    state::IntPref choice;
    std::array<state::IntPref, 3> owned;
    state::IntPref count;
    Cards weaponSelection::*cards;
    int weaponSelection::*index;
};

const weaponSelection::Family* weaponSelection::family() {
    namespace k = state::keys;
    // Built on the first call and then shared by every instance. The lookup is by position, so the
    // order of the rows must follow the player_no numbering.
    static const std::array<Family, 3> families{{
        {"character",
         k::character_player,
         {k::char1, k::char2, k::char3},
         k::charcount,
         &weaponSelection::character_player,
         &weaponSelection::temp1},
        {"bike", k::bike_player, {k::bike1, k::bike2, k::bike3}, k::bikecount, &weaponSelection::bike_player, &weaponSelection::temp2},
        {"butterfly",
         k::butterfly_player,
         {k::butterfly1, k::butterfly2, k::butterfly3},
         k::butterflycount,
         &weaponSelection::buttefly_player,
         &weaponSelection::temp3},
    }};
    if (player_no < 1 || player_no > 3) {
        engine::log().error("game", "weaponSelection: player_no " + std::to_string(player_no) + " names no family (1 to 3)");
        return nullptr;
    }
    // The range test above keeps the subtraction from going below zero: player_no 2 gives index 1,
    // the bike row.
    return &families[static_cast<std::size_t>(player_no - 1)];
}

// The pages are hidden first, so whatever the scene left switched on, the character page alone is
// open afterwards.
void weaponSelection::start() {
    off_parent();
    charater_parent->set_active(true);
    player_no = 1;
    active_gun();
}

// The bike and butterfly pages are left as they are: only the start hides them.
void weaponSelection::on_enable() {
    charater_parent->set_active(true);
    player_no = 1;
    active_gun();
}

void weaponSelection::next_click() {
    browse(+1);
    click();
}

void weaponSelection::pre_click() {
    browse(-1);
    click();
}

// Moves the family's index one step around the ring of cards, skipping slot 0. With 4 slots, next
// from 3 reaches 4 and wraps to 1, and previous from 1 reaches 0 and wraps to 3. The index is a
// reference into the member, so the new position is still there for setValues.
void weaponSelection::browse(int step) {
    off_all();
    const Family* f = family();
    if (!f) return;
    Cards& cards = this->*(f->cards);
    int& t = this->*(f->index);
    const int length = static_cast<int>(cards.size());
    if (step > 0) {
        t = t + 1;
        if (t == length) t = 1;
    } else {
        t = t - 1;
        if (t <= 0) t = length - 1;
    }
    engine::at(cards, t, f->name)->set_active(true);
}

// Stores n as it comes from the button, not the browsing index. player_no must change before
// active_gun, which uses it to pick the family.
void weaponSelection::character_play_btn_pressed(int n) {
    state::keys::character_player.set(world().prefs(), n);
    player_no = 2;
    active_gun();
    off_parent();
    bike_parent->set_active(true);
    click();
}

void weaponSelection::bike_play_btn_pressed(int n) {
    state::keys::bike_player.set(world().prefs(), n);
    player_no = 3;
    off_parent();
    butterfly_parent->set_active(true);
    active_gun();
    click();
}

// Returns player_no to the character family, then hands over to the level selection.
void weaponSelection::butterfly_play_btn_pressed(int n) {
    state::keys::butterfly_player.set(world().prefs(), n);
    player_no = 1;
    Next_btn_pressed();
    click();
}

// The click still goes out after this object is switched off, because it is sent through the
// camera.
void weaponSelection::Next_btn_pressed() {
    level_selection->set_active(true);
    game_object().set_active(false);
    click();
}

void weaponSelection::back_bike_btn_pressed() {
    off_parent();
    charater_parent->set_active(true);
    player_no = 1;
    active_gun();
    click();
}

void weaponSelection::back_butterfly_btn_pressed() {
    off_parent();
    bike_parent->set_active(true);
    player_no = 2;
    active_gun();
    click();
}

// Leaving the butterfly page put player_no back to 1, so it has to be 3 again before active_gun
// runs.
void weaponSelection::back_level_selection_btn_pressed() {
    off_parent();
    butterfly_parent->set_active(true);
    player_no = 3;
    active_gun();
    click();
}

// With enough coins the rest is stored, the item recorded and the displays refreshed; with too
// few, nec_panel opens and this screen goes off. If that panel is already showing, only the click
// happens. An unreadable label returns without a click.
void weaponSelection::buy_gun(engine::Ref<engine::Text> price) {
    // Both texts are read before anything is stored, so a bad label costs nothing.
    const std::optional<int> a = parse_integer(price->text);
    if (!a) {
        engine::log().error("game", "buy_gun: the price text \"" + price->text + "\" is not an integer");
        return;
    }
    const std::optional<int> b = parse_integer(coins_text->text);
    if (!b) {
        engine::log().error("game", "buy_gun: the coin text \"" + coins_text->text + "\" is not an integer");
        return;
    }
    // Subtracted in long long so that no pair of int values overflows. 500 coins at a price of 200
    // leave 300 and buy; 100 coins leave -100 and lead to the panel.
    const long long rest = static_cast<long long>(*b) - *a;
    if (rest >= 0) {
        // Checked before the coins are taken, so that they always buy the item.
        if (!family()) return;
        // Only a negative price can get here, since the balance itself fits in an int.
        if (rest > std::numeric_limits<int>::max()) {
            engine::log().error("game", "buy_gun: a price of " + std::to_string(*a) + " leaves a balance beyond the int range");
            return;
        }
        // Coins and item are stored before the two refresh calls, so anything those read from the
        // preferences is current.
        state::keys::coins.set(world().prefs(), static_cast<int>(rest));
        setValues();
        game_object().get_component_in_children<gun>()->active_panel();
        world().find_object_of_type<show_value>()->calculate_values();
    } else if (!nec_panel->active_in_hierarchy()) {
        nec_panel->set_active(true);
        // The message "set_panel" with this screen as its argument: the panel returns here when closed.
        bool received = false;
        // Walks a copy of the component list, so a handler that adds or removes components does
        // not disturb the loop; the destroyed test skips those an earlier handler has removed.
        for (const auto& c : std::vector(nec_panel->components())) {
            if (c->destroyed()) continue;
            if (const auto* m = c->type().method("set_panel"); m && m->arg == engine::ArgKind::object) {
                received = true;
                world().guarded(c.get(), "set_panel", [&] { m->call(*c, engine::Value(game_object().ref())); });
            }
        }
        if (!received) engine::log().error("game", "SendMessage set_panel has no receiver on '" + nec_panel->path() + "'");
        game_object().set_active(false);
    }
    click();
}

void weaponSelection::active_gun() {
    off_all();
    const Family* f = family();
    if (!f) return;
    int choice = f->choice.get(world().prefs());
    if (choice < 1 || choice > 3) {
        engine::log().warning("game", "weaponSelection: stored \"" + std::string(f->choice.name) + "\" " + std::to_string(choice) +
                                          " is outside 1 to 3; showing card 1");
        // Only the local value is corrected; the preference keeps the number it had.
        choice = 1;
    }
    engine::at(this->*(f->cards), choice, f->name)->set_active(true);
}

void weaponSelection::off_parent() {
    charater_parent->set_active(false);
    bike_parent->set_active(false);
    butterfly_parent->set_active(false);
}

// Covers all three families rather than the shown one, so it needs no valid player_no and also
// clears a card left on by the previous page.
void weaponSelection::off_all() {
    // Index 0 of a card array is never shown and may be left empty.
    for (const Cards* cards : {&character_player, &bike_player, &buttefly_player})
        for (const auto& card : *cards)
            if (card) card->set_active(false);
}

// With the bike page open and temp2 at 2, this stores 2 as the bike choice, sets the second owned
// flag to 1 and raises the bike count by one. An index outside 1 to 3 has no owned flag to set.
void weaponSelection::setValues() {
    const Family* f = family();
    if (!f) return;
    auto& prefs = world().prefs();
    const int t = this->*(f->index);
    f->choice.set(prefs, t);
    if (t >= 1 && t <= 3) f->owned[static_cast<std::size_t>(t - 1)].set(prefs, 1);
    f->count.set(prefs, f->count.get(prefs) + 1);
}

// The camera is looked up on each press, so no reference to it has to be kept valid here.
void weaponSelection::click() {
    engine::Ref<engine::GameObject> camera = world().find_with_tag("MainCamera");
    camera->send_message("Click", false);
}

// The registered names are separate strings, so renaming a member in C++ leaves its registered
// name, spelling included, unchanged.
void weaponSelection::reflect(engine::TypeInfo<weaponSelection>& t) {
    t.field("charater_parent", &weaponSelection::charater_parent)
        .field("bike_parent", &weaponSelection::bike_parent)
        .field("butterfly_parent", &weaponSelection::butterfly_parent)
        .field("character_player", &weaponSelection::character_player)
        .field("bike_player", &weaponSelection::bike_player)
        .field("buttefly_player", &weaponSelection::buttefly_player)
        .field("temp1", &weaponSelection::temp1)
        .field("temp2", &weaponSelection::temp2)
        .field("temp3", &weaponSelection::temp3)
        .field("coins_text", &weaponSelection::coins_text)
        .field("nec_panel", &weaponSelection::nec_panel)
        .field("level_selection", &weaponSelection::level_selection)
        .method("next_click", &weaponSelection::next_click)
        .method("pre_click", &weaponSelection::pre_click)
        .method("character_play_btn_pressed", &weaponSelection::character_play_btn_pressed)
        .method("bike_play_btn_pressed", &weaponSelection::bike_play_btn_pressed)
        .method("butterfly_play_btn_pressed", &weaponSelection::butterfly_play_btn_pressed)
        .method("Next_btn_pressed", &weaponSelection::Next_btn_pressed)
        .method("back_bike_btn_pressed", &weaponSelection::back_bike_btn_pressed)
        .method("back_butterfly_btn_pressed", &weaponSelection::back_butterfly_btn_pressed)
        .method("back_level_selection_btn_pressed", &weaponSelection::back_level_selection_btn_pressed)
        .method("buy_gun", &weaponSelection::buy_gun)
        .method("active_gun", &weaponSelection::active_gun)
        .method("off_parent", &weaponSelection::off_parent)
        .method("off_all", &weaponSelection::off_all)
        .method("setValues", &weaponSelection::setValues);
}

}  // namespace frontend
