/*
 * Sits in the store as its observer for as long as the object lives, and formats each change as it
 * is reported. Attach it after the setup writes, or they are recorded too.
 */
#pragma once
// Records every write to a preferences store as "key=value" ("key=1f" for a float), in order.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/preferences.h"

namespace state_test {

class PrefWrites {
public:
    explicit PrefWrites(engine::Preferences& prefs) : prefs_(prefs) {
        prefs_.set_observer([this](std::string_view key, const std::optional<engine::PrefValue>& v) {
            std::string line(key);
            // An empty value means the key was removed, which gives a line such as "coins
            // deleted".
            if (!v) {
                line += " deleted";
            } else if (v->type == engine::PrefValue::Type::integer) {
                line += "=" + std::to_string(v->i);
            } else {
                char buf[32];
                // Drops trailing zeros: 1.0 gives "=1f" and 0.5 gives "=0.5f".
                std::snprintf(buf, sizeof buf, "=%gf", static_cast<double>(v->f));
                line += buf;
            }
            lines.push_back(std::move(line));
        });
    }
    // The observer refers to this object, so it must be gone before the object is; the store has
    // to outlive both.
    ~PrefWrites() { prefs_.set_observer({}); }
    PrefWrites(const PrefWrites&) = delete;
    PrefWrites& operator=(const PrefWrites&) = delete;

    std::vector<std::string> lines;

private:
    engine::Preferences& prefs_;
};

}  // namespace state_test
