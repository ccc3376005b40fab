#pragma once
// Tells a cache of what is active in a world when to gather it again (see World::activity_version).

#include <cstdint>

namespace engine {

class ActivityWatch {
public:
    /// True on the first call and whenever `activity_version` (a world's World::activity_version())
    /// differs from the last call's; versions never repeat across worlds, so another world, even
    /// at a gone one's address, always counts as a change.
    bool changed(std::uint64_t activity_version) {
        const bool changed = version_ != activity_version;
        version_ = activity_version;
        return changed;
    }

private:
    std::uint64_t version_ = 0;  // no world has version 0
};

}  // namespace engine
