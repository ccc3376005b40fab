#pragma once
// Every key the game keeps in the preferences store, declared once with its type and the default
// its first writer stores when the key is absent. Reads go through these constants so that a key is
// never read as the other type.
//
// A stored value the game cannot use — the other type, or below a key's lowest valid value — is
// treated as missing: it reads as the key's default, and the key's first writer stores the default
// again with one warning. A row the store cannot read at all is left alone and reads as the default.
// Volumes are used clamped to 0..1.

#include <array>
#include <cfloat>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace state {

struct IntPref {
    std::string_view name;
    std::optional<int> default_value;  // empty: no writer ever stores one
    std::optional<int> lowest = {};    // a stored value below this is unusable

    /// The stored value; 0 when absent, the default when unusable or unreadable.
    [[nodiscard]] int get(const engine::Preferences& prefs) const;
    /// Stores and commits at once.
    void set(engine::Preferences& prefs, int value) const;
    [[nodiscard]] bool present(const engine::Preferences& prefs) const;
    /// Stores the default when the key has one and is absent or unusable (with a warning); an
    /// unreadable row is left alone. True when it wrote.
    bool store_default_if_absent(engine::Preferences& prefs) const;
    /// Why the stored value cannot be used ("a float (2.5), expected an integer"); empty when it can.
    [[nodiscard]] std::string unusable(const engine::Preferences& prefs) const;
};

struct FloatPref {
    std::string_view name;
    std::optional<float> default_value;
    float lowest = -FLT_MAX, highest = FLT_MAX;  // reads are clamped to this range

    /// The stored value clamped to lowest..highest; 0 when absent, the default when unusable.
    [[nodiscard]] float get(const engine::Preferences& prefs) const;
    void set(engine::Preferences& prefs, float value) const;
    [[nodiscard]] bool present(const engine::Preferences& prefs) const;
    /// As IntPref::store_default_if_absent.
    bool store_default_if_absent(engine::Preferences& prefs) const;
    [[nodiscard]] std::string unusable(const engine::Preferences& prefs) const;
};

namespace keys {
// Progress.
inline constexpr IntPref coins{"coins", 10};
inline constexpr IntPref everything{"everything", 0};
inline constexpr IntPref unlock_level{"unlock_level", 1, 1};  // highest playable level; 16 after the last win
inline constexpr IntPref mode{"mode", 1, 1};                  // number of open modes, 1 to 3
// Settings.
inline constexpr IntPref control{"control", 0};      // 0 buttons, 1 sliders
inline constexpr IntPref ADSUNLOCK{"ADSUNLOCK", 0};  // 1 = ads switched off
inline constexpr FloatPref sound_value{"sound_value", 1.0f, 0.0f, 1.0f};
inline constexpr FloatPref music_value{"music_value", 1.0f, 0.0f, 1.0f};
inline constexpr IntPref GDPR_CONSENT{"GDPR_CONSENT", 1};  // the intro asks while this is 1
inline constexpr IntPref left_handed{"left_handed", 0};    // 1 = the driving panel mirrored; absent reads 0
// Kept for stored data; nothing reads it.
inline constexpr IntPref gun_no{"gun_no", 1};
// Selected item of each category, 1 to 3.
inline constexpr IntPref character_player{"character_player", 1};
inline constexpr IntPref bike_player{"bike_player", 1};
inline constexpr IntPref butterfly_player{"butterfly_player", 1};
// Items owned (1 = owned) and the count owned per category.
inline constexpr IntPref char1{"char1", 1};
inline constexpr IntPref char2{"char2", 0};
inline constexpr IntPref char3{"char3", 0};
inline constexpr IntPref charcount{"charcount", 1};
inline constexpr IntPref bike1{"bike1", 1};
inline constexpr IntPref bike2{"bike2", 0};
inline constexpr IntPref bike3{"bike3", 0};
inline constexpr IntPref bikecount{"bikecount", 1};
inline constexpr IntPref butterfly1{"butterfly1", 1};
inline constexpr IntPref butterfly2{"butterfly2", 0};
inline constexpr IntPref butterfly3{"butterfly3", 0};
inline constexpr IntPref butterflycount{"butterflycount", 1};
// Read by a coin display in its second mode; never written, so it reads 0.
inline constexpr IntPref airstrike{"airstrike", std::nullopt};
}  // namespace keys

/// The keys the menu's first-start pass fills in, in the order it writes them. The volumes and the
/// consent answer are not among them: their own components create those.
inline constexpr std::array<IntPref, 22> first_start_keys{
    keys::coins,
    keys::everything,
    keys::unlock_level,
    keys::control,
    keys::mode,
    keys::gun_no,
    keys::character_player,
    keys::bike_player,
    keys::butterfly_player,
    keys::char1,
    keys::char2,
    keys::char3,
    keys::charcount,
    keys::bike1,
    keys::bike2,
    keys::bike3,
    keys::bikecount,
    keys::butterfly1,
    keys::butterfly2,
    keys::butterfly3,
    keys::butterflycount,
    keys::ADSUNLOCK,
};

/// Writes the default of every absent key of first_start_keys, in that order; present keys keep
/// their values, so the pass can run on every visit to the menu.
void write_first_start_defaults(engine::Preferences& prefs);

}  // namespace state
