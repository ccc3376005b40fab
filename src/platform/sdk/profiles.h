#pragma once
// The process-wide table of simulation profiles, one per network and ad format, and the seeded
// draws that decide whether a load fills.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/sdk/profile.h"

namespace sdk {

/// Network names, as profiles, files and the event sink use them.
inline constexpr std::string_view admob_network = "admob";
inline constexpr std::string_view audience_network = "audiencenetwork";
inline constexpr std::string_view orvix_network = "orvix";

/// True for the formats a network serves: interstitial, rewarded, banner (all three), native (AdMob).
[[nodiscard]] bool known_format(std::string_view network, std::string_view format);

/// Throws std::invalid_argument for a pair that known_format refuses.
void set_profile(std::string_view network, std::string_view format, const Profile& profile);
/// The pair's profile (the default one for a pair never set). Throws like set_profile.
[[nodiscard]] Profile profile(std::string_view network, std::string_view format);
/// Every profile back to the default.
void reset_profiles();

/// Replaces every profile by the file's: {"admob": {"interstitial": {...}, ...}, ...}; pairs the
/// file leaves out get the default. Strict: malformed JSON, an unknown network, format or key, or a
/// bad value leaves the table unchanged and returns false with a message naming the place.
[[nodiscard]] bool load_profiles(const std::filesystem::path& file, std::string& error);
/// The same from parsed JSON.
[[nodiscard]] bool load_profiles(const nlohmann::json& document, std::string& error);

/// Restarts every network's draws from `seed`; the same seed and the same requests give the same fills.
void set_seed(std::uint64_t seed);
/// Decides one load of the pair by its fill chance (draws only when the chance is strictly between 0 and 1).
[[nodiscard]] bool draw_fill(std::string_view network, std::string_view format);

}  // namespace sdk
