#pragma once
// Tells an empty reference field (a choice of the scene) from one whose target was destroyed,
// and names a required reference in the error when it is neither.

#include <string>

#include "platform/engine/errors.h"
#include "platform/engine/ref.h"

namespace rail {

/// True when the handle was given a target, alive or not.
template <class T>
[[nodiscard]] bool is_set(const engine::Ref<T>& r) noexcept {
    return r.raw_for_compare() != nullptr;
}

/// The target; otherwise throws NullReferenceError saying "<what()> is missing or destroyed"
/// (`what` is only called then, so hot paths build no text).
template <class T, class What>
T& required(const engine::Ref<T>& r, What&& what) {
    if (!r) throw engine::NullReferenceError(std::string(what()) + " is missing or destroyed");
    return *r.get();
}

}  // namespace rail
