#pragma once
// Keys by name ("w", "space", "left shift", ...). A key can be held by several sources at once
// (the keyboard and an on-screen touch key); it is down while any source holds it.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    /// Presses or releases `key` for `source`; takes effect at the next frame's input phase.
    void set_key(std::string_view key, bool down, std::string_view source = "keyboard");
    /// True while the key is held.
    [[nodiscard]] bool get_key(std::string_view key) const;
    /// True during the frame in which the key went down.
    [[nodiscard]] bool get_key_down(std::string_view key) const;
    /// True during the frame in which the key went up.
    [[nodiscard]] bool get_key_up(std::string_view key) const;
    /// Frame step 1: applies pending presses and releases.
    void begin_frame();
    void release_all();

private:
    struct Pending {
        std::string key;
        std::string source;
        bool down;
    };
    std::vector<Pending> pending_;
    std::map<std::string, std::set<std::string>, std::less<>> holders_;
    std::set<std::string, std::less<>> went_down_, went_up_;
};

}  // namespace engine
