#pragma once
// What one simulated ad object shares with its pending deliveries.

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

struct AdState {
    /// `id_key` is how the network names its ids in the sink: "unit" or "placement".
    AdState(std::string format_name, const char* id_key_name, std::string id_value)
        : format(std::move(format_name)), id_key(id_key_name), id(std::move(id_value)) {}
    const std::string format;
    const char* const id_key;
    const std::string id;

    [[nodiscard]] bool usable() const {
        std::lock_guard lock(mutex);
        return !destroyed;
    }
    /// A sink entry about this ad: {kind: name, "format": ..., id_key: id}, kind "op" or "event".
    [[nodiscard]] nlohmann::json entry(const char* kind, const char* name) const {
        return {{kind, name}, {"format", format}, {id_key, id}};
    }

    mutable std::mutex mutex;
    bool destroyed = false;
    bool loaded = false;
};

}  // namespace sdk
