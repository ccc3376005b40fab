#pragma once
// Fingers on a touch screen as the engine's pointers: the mouse is pointer 0, and each finger
// takes the lowest free number from 1 while it touches, so several fingers hold several widgets.

#include <cstdint>
#include <map>
#include <optional>

namespace desktop {

class FingerPointers {
public:
    /// The pointer number of a finger that touched down.
    int touch(std::int64_t finger);
    /// The pointer number of a finger on the screen, if it is known.
    [[nodiscard]] std::optional<int> find(std::int64_t finger) const;
    /// The pointer number of a finger that lifted; its number is free again.
    std::optional<int> lift(std::int64_t finger);

private:
    std::map<std::int64_t, int> pointers_;
};

}  // namespace desktop
