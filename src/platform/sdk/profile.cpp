/*
 * Turns the JSON description of one ad format's behaviour into a Profile and gives the viewer
 * choices their names. Reading goes key by key, and the first unknown key or bad value ends it
 * with a message. One name table serves both directions, so what to_string gives can be read back.
 */
#include "platform/sdk/profile.h"

#include <array>
#include <utility>

namespace sdk {

namespace {

// A new viewer needs a row here, a larger array size and its name in the error text of
// profile_from_json.
constexpr std::array<std::pair<Viewer, std::string_view>, 4> viewer_names{{
    {Viewer::finish, "finish"},
    {Viewer::skip, "skip"},
    {Viewer::close_early, "close_early"},
    {Viewer::fail, "fail"},
}};

bool seconds(const nlohmann::json& v, std::string_view key, double& out, std::string& error) {
    if (!v.is_number() || v.get<double>() < 0) {
        error = "\"" + std::string(key) + "\" must be a number of seconds, 0 or more";
        return false;
    }
    out = v.get<double>();
    return true;
}

}  // namespace

std::string_view to_string(Viewer viewer) {
    for (const auto& [value, name] : viewer_names)
        if (value == viewer) return name;
    return "finish";
}

bool profile_from_json(const nlohmann::json& j, bool allow_viewer, Profile& out, std::string& error) {
    if (!j.is_object()) {
        error = "a profile must be an object";
        return false;
    }
    // Starting from the caller's values lets an object change only what it names: with a delay of
    // 0.5 coming in, {"duration": 2} leaves the delay at 0.5. Working on a copy keeps the caller's
    // profile whole when a later key is refused.
    Profile p = out;
    for (const auto& [key, v] : j.items()) {
        if (key == "fill") {
            if (v.is_boolean()) {
                p.fill = v.get<bool>() ? 1 : 0;
            } else if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) {
                p.fill = v.get<double>();
            } else {
                error = "\"fill\" must be true, false or a number from 0 to 1";
                return false;
            }
        } else if (key == "delay") {
            if (!seconds(v, key, p.delay, error)) return false;
        } else if (key == "duration") {
            if (!seconds(v, key, p.duration, error)) return false;
        } else if (key == "error") {
            if (!v.is_string()) {
                error = "\"error\" must be a string";
                return false;
            }
            p.error = v.get<std::string>();
        } else if (key == "click") {
            if (!v.is_boolean()) {
                error = "\"click\" must be true or false";
                return false;
            }
            p.click = v.get<bool>();
        } else if (key == "viewer" && allow_viewer) {
            // A value that is not a string skips the search and gets the same message as an
            // unknown name.
            bool found = false;
            if (v.is_string())
                for (const auto& [value, name] : viewer_names)
                    if (v.get<std::string>() == name) {
                        p.viewer = value;
                        found = true;
                    }
            if (!found) {
                error = "\"viewer\" must be one of finish, skip, close_early, fail";
                return false;
            }
        } else {
            // A viewer key also ends here when the format allows none.
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    out = std::move(p);
    return true;
}

}  // namespace sdk
