/*
 * Keeps one process-wide table of how each simulated network and ad format behaves, and decides
 * from it whether a load fills. Profiles are set one at a time or loaded as a whole document; a
 * known pair without an entry behaves like a default Profile. The random streams share the table
 * and its mutex, so the same seed and order of draws give the same outcomes.
 */
#include "platform/sdk/profiles.h"

#include <array>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "platform/engine/strict_json.h"

namespace sdk {

namespace {

// A network's place here picks its random stream and seed, so reordering changes the outcomes for
// a given seed.
constexpr std::array<std::string_view, 3> networks{admob_network, audience_network, orvix_network};

using Draws = std::array<std::mt19937_64, networks.size()>;

// Multiplying keeps neighbouring seeds apart: with seed + i alone, seed 1 for the second network
// and seed 2 for the first would both give 2. The unsigned product wraps on overflow.
void reseed(Draws& draws, std::uint64_t seed) {
    // Each network draws from its own stream, so one network's traffic does not shift another's.
    for (std::size_t i = 0; i < draws.size(); ++i) draws[i].seed(seed * 0x9E3779B97F4A7C15ULL + i);
}

struct Table {
    Table() { reseed(draws, 1); }
    std::mutex mutex;
    std::map<std::string, Profile, std::less<>> profiles;  // "network/format"
    Draws draws;
};

Table& table() {
    static Table t;
    return t;
}

std::size_t network_index(std::string_view network) {
    for (std::size_t i = 0; i < networks.size(); ++i)
        if (networks[i] == network) return i;
    return networks.size();
}

// Throws on an unknown pair before the callers take the lock. draw_fill relies on this too: it
// asks for the profile first, so its stream index is in range.
std::string key_of(std::string_view network, std::string_view format) {
    if (!known_format(network, format))
        throw std::invalid_argument("no simulated " + std::string(format) + " ads on network \"" + std::string(network) + "\"");
    return std::string(network) + "/" + std::string(format);
}

}  // namespace

bool known_format(std::string_view network, std::string_view format) {
    if (network_index(network) == networks.size()) return false;
    if (format == "interstitial" || format == "rewarded" || format == "banner") return true;
    return format == "native" && network == admob_network;
}

void set_profile(std::string_view network, std::string_view format, const Profile& profile) {
    auto key = key_of(network, format);
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.profiles[key] = profile;
}

Profile profile(std::string_view network, std::string_view format) {
    auto key = key_of(network, format);
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.profiles.find(key);
    return it == t.profiles.end() ? Profile{} : it->second;
}

void reset_profiles() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.profiles.clear();
}

bool load_profiles(const std::filesystem::path& file, std::string& error) {
    nlohmann::json document;
    try {
        document = engine::strict_json::read_file(file);
    } catch (const engine::StrictJsonError& e) {
        error = e.what();
        return false;
    }
    if (!load_profiles(document, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool load_profiles(const nlohmann::json& document, std::string& error) {
    if (!document.is_object()) {
        error = "the profiles must be an object of networks";
        return false;
    }
    // Filled aside and moved in at the end, so a bad entry leaves the current table untouched. A
    // good document replaces the whole table: pairs it leaves out go back to the defaults, even if
    // set_profile had set them.
    std::map<std::string, Profile, std::less<>> loaded;
    for (const auto& [network, formats] : document.items()) {
        if (network_index(network) == networks.size()) {
            error = "unknown network \"" + network + "\"";
            return false;
        }
        if (!formats.is_object()) {
            error = network + ": must be an object of ad formats";
            return false;
        }
        for (const auto& [format, body] : formats.items()) {
            if (!known_format(network, format)) {
                error = network + ": unknown ad format \"" + format + "\"";
                return false;
            }
            Profile p;
            std::string why;
            if (!profile_from_json(body, format == "rewarded", p, why)) {
                error = network + "." + format + ": " + why;
                return false;
            }
            loaded[network + "/" + format] = p;
        }
    }
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.profiles = std::move(loaded);
    return true;
}

void set_seed(std::uint64_t seed) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    reseed(t.draws, seed);
}

bool draw_fill(std::string_view network, std::string_view format) {
    // This call takes and releases the mutex itself, so it must come before the lock below.
    const double chance = profile(network, format).fill;
    // A certain outcome takes no number from the stream, so such loads do not shift later draws.
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // Keeps the top 53 bits, which a double holds exactly, and scales them to the range from 0 up
    // to but not including 1. A chance of 0.25 thus fills about one load in four.
    const double u = static_cast<double>(t.draws[network_index(network)]() >> 11) * 0x1.0p-53;
    return u < chance;
}

}  // namespace sdk
