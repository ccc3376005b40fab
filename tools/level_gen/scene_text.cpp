#include "scene_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tools {

namespace {

/// A double that holds a float becomes the double nearest the float's shortest decimal, when
/// that still reads back as the same float; any other number stays as it is.
void shorten_numbers(json& root) {
    std::vector<json*> pending{&root};
    while (!pending.empty()) {
        json& j = *pending.back();
        pending.pop_back();
        if (j.is_structured()) {
            for (auto& element : j) pending.push_back(&element);
            continue;
        }
        if (!j.is_number_float()) continue;
        const double d = j.get<double>();
        const auto f = static_cast<float>(d);
        if (!std::isfinite(d) || static_cast<double>(f) != d) continue;
        char digits[32];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits - 1, f);
        if (ec != std::errc()) continue;
        *end = '\0';
        const double shortest = std::strtod(digits, nullptr);
        if (static_cast<float>(shortest) == f) j = shortest;
    }
}

}  // namespace

std::string scene_text(json scene) {
    shorten_numbers(scene);
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : scene.items()) {
        if (!first) out += ",\n";
        first = false;
        out += json(key).dump() + ":";
        if (key != "objects" || !value.is_array()) {
            out += value.dump();
            continue;
        }
        out += "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i == 0 ? "\n" : ",\n") + value[i].dump();
        out += "\n]";
    }
    return out + "}\n";
}

}  // namespace tools
