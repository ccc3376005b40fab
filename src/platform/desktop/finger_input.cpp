#include "platform/desktop/finger_input.h"

#include <set>

namespace desktop {

int FingerPointers::touch(std::int64_t finger) {
    if (auto known = find(finger)) return *known;
    std::set<int> used;
    for (const auto& [_, pointer] : pointers_) used.insert(pointer);
    int pointer = 1;
    while (used.count(pointer)) ++pointer;
    pointers_[finger] = pointer;
    return pointer;
}

std::optional<int> FingerPointers::find(std::int64_t finger) const {
    auto it = pointers_.find(finger);
    if (it == pointers_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> FingerPointers::lift(std::int64_t finger) {
    auto pointer = find(finger);
    pointers_.erase(finger);
    return pointer;
}

}  // namespace desktop
