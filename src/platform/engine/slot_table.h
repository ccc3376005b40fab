#pragma once
// A map from 64-bit keys to lists of slots, built in one go and then only read: every list in one
// array, found through an open-addressed table. Built for thousands of keys at a scene's start,
// where a hash map of vectors would allocate once per key.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class SlotTable {
public:
    using Pair = std::pair<std::uint64_t, std::uint32_t>;  // key, slot

    /// Replaces the contents with `pairs`; each key's slots keep the order they have in `pairs`.
    void build(const std::vector<Pair>& pairs);
    /// Empties the table.
    void clear();
    /// The slots of `key`; empty when it has none. Valid until the next build or clear.
    [[nodiscard]] std::span<const std::uint32_t> find(std::uint64_t key) const;
    /// The number of distinct keys.
    [[nodiscard]] std::size_t key_count() const { return keys_; }

private:
    struct Group {
        std::uint64_t key = 0;
        std::uint32_t begin = 0, end = 0;  // end == 0: an empty place (a group holds at least one slot)
    };
    [[nodiscard]] std::size_t home(std::uint64_t key) const;

    std::vector<Group> groups_;  // a power of two long, at most half full
    std::vector<std::uint32_t> slots_;
    std::size_t keys_ = 0;
};

}  // namespace engine
