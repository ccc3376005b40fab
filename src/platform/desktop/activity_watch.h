#pragma once
// Tells a cache of what is active in a world when to gather it again (see World::activity_version).

#include <cstdint>

#include "platform/engine/world.h"

namespace desktop {

class ActivityWatch {
public:
    /// True on the first call, for another world than the last one, and after `world` has changed
    /// what is active; false otherwise. Each call takes the world as it is as the new last look.
    bool changed(const engine::World& world) {
        const bool changed = world_ != &world || version_ != world.activity_version();
        world_ = &world;
        version_ = world.activity_version();
        return changed;
    }
    /// Makes the next changed() true.
    void forget() { world_ = nullptr; }

private:
    const engine::World* world_ = nullptr;
    std::uint64_t version_ = 0;
};

}  // namespace desktop
