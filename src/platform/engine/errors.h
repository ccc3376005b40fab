#pragma once
// The two errors the engine raises on behalf of scene data: a dead or empty reference used, and an
// index out of range. Both end the current step only; the engine catches them around every hook.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Use of an empty handle, or of a handle whose object or component was destroyed.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error("NullReferenceError: " + what) {}
};

/// An index from scene data or a stored value outside the bounds of its array.
class IndexError : public std::out_of_range {
public:
    explicit IndexError(const std::string& what) : std::out_of_range("IndexError: " + what) {}
};

/// Throws the IndexError of `at` (kept out of line, so the checked lookups stay small).
[[noreturn, gnu::cold, gnu::noinline]] inline void throw_index_error(std::string_view what, long long index, std::size_t size) {
    throw IndexError(std::string(what) + " index " + std::to_string(index) + " is outside 0.." +
                     std::to_string(static_cast<long long>(size) - 1));
}

/// Element `index` of `items`; throws IndexError naming `what` when out of range.
template <class T>
[[nodiscard]] T& at(std::vector<T>& items, long long index, std::string_view what = "array") {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) [[unlikely]]
        throw_index_error(what, index, items.size());
    return items[static_cast<std::size_t>(index)];
}
template <class T>
[[nodiscard]] const T& at(const std::vector<T>& items, long long index, std::string_view what = "array") {
    return at(const_cast<std::vector<T>&>(items), index, what);
}

}  // namespace engine
