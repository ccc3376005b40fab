#pragma once
// Weak handles to scene objects and components. A handle never dangles: it tests false once its
// target has been destroyed (removed at the end of the frame), and using an empty or dead handle
// throws NullReferenceError, which ends the current step only.

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/errors.h"

namespace engine {

/// Throws the NullReferenceError of a handle used while empty or dead (out of line, so that every
/// handle use stays small).
[[noreturn, gnu::cold, gnu::noinline]] inline void throw_dead_reference(bool destroyed) {
    throw NullReferenceError(std::string("the ") + (destroyed ? "destroyed " : "empty ") + "reference was used");
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : weak_(target), raw_(target.get()) {}
    /// Converts from a handle of a derived type.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : weak_(other.weak()), raw_(other.get()) {}

    /// True while the target exists.
    [[nodiscard]] bool alive() const noexcept { return raw_ != nullptr && !weak_.expired(); }
    explicit operator bool() const noexcept { return alive(); }
    /// The target, or nullptr when empty or dead. Do not keep the pointer past the current step.
    [[nodiscard]] T* get() const noexcept { return alive() ? raw_ : nullptr; }
    /// The target; throws NullReferenceError when empty or dead.
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    [[nodiscard]] const std::weak_ptr<T>& weak() const noexcept { return weak_; }
    void reset() noexcept {
        weak_.reset();
        raw_ = nullptr;
    }

    /// Same target (two dead handles to one former target compare equal). A dead handle never
    /// equals a live one: the allocator may have given the freed address to a new object.
    template <class U>
    bool operator==(const Ref<U>& o) const noexcept {
        return static_cast<const void*>(raw_) == static_cast<const void*>(o.raw_for_compare()) && alive() == o.alive();
    }
    bool operator==(std::nullptr_t) const noexcept { return !alive(); }
    [[nodiscard]] const T* raw_for_compare() const noexcept { return raw_; }

private:
    T& deref() const {
        if (!alive()) [[unlikely]]
            throw_dead_reference(raw_ != nullptr);
        return *raw_;
    }
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

/// A handle of a derived type, or empty when the target is not a U.
template <class U, class T>
[[nodiscard]] Ref<U> ref_cast(const Ref<T>& r) {
    auto locked = r.weak().lock();
    return Ref<U>(std::dynamic_pointer_cast<U>(locked));
}

}  // namespace engine
