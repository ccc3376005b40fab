#pragma once
// Tells an empty reference field (a choice of the scene) from one whose target was destroyed
// (a fault, reported by using the handle).

#include "platform/engine/ref.h"

namespace rail {

/// True when the handle was given a target, alive or not.
template <class T>
[[nodiscard]] bool is_set(const engine::Ref<T>& r) noexcept {
    return r.raw_for_compare() != nullptr;
}

}  // namespace rail
