#include "platform/engine/slot_table.h"

#include <bit>

namespace engine {

std::size_t SlotTable::home(std::uint64_t key) const {
    // Cell keys and addresses differ in few bits: mixed first (the splitmix64 finaliser).
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ULL;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebULL;
    key ^= key >> 31;
    return static_cast<std::size_t>(key) & (groups_.size() - 1);
}

void SlotTable::clear() {
    groups_.clear();
    slots_.clear();
    keys_ = 0;
}

void SlotTable::build(const std::vector<Pair>& pairs) {
    clear();
    if (pairs.empty()) return;
    // A counting sort through the table itself: count each key's slots, give each key its stretch
    // of the array, then fill the stretches in the order the pairs come.
    groups_.assign(std::bit_ceil(pairs.size() * 3 / 2 + 1), Group{});  // at most two thirds full
    const std::size_t mask = groups_.size() - 1;
    std::vector<std::uint32_t> group_of(pairs.size());
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        std::size_t i = home(pairs[p].first);
        while (groups_[i].end != 0 && groups_[i].key != pairs[p].first) i = (i + 1) & mask;
        if (groups_[i].end == 0) {
            groups_[i].key = pairs[p].first;
            ++keys_;
        }
        ++groups_[i].end;  // a count until the stretches are laid out
        group_of[p] = static_cast<std::uint32_t>(i);
    }
    std::uint32_t next = 0;
    for (Group& g : groups_) {
        if (g.end == 0) continue;
        g.begin = next;
        next += g.end;
        g.end = g.begin;  // the fill cursor; back at the stretch's end once filled
    }
    slots_.resize(pairs.size());
    for (std::size_t p = 0; p < pairs.size(); ++p) slots_[groups_[group_of[p]].end++] = pairs[p].second;
}

std::span<const std::uint32_t> SlotTable::find(std::uint64_t key) const {
    if (groups_.empty()) return {};
    for (std::size_t i = home(key);; i = (i + 1) & (groups_.size() - 1)) {
        const Group& g = groups_[i];
        if (g.end == 0) return {};
        if (g.key == key) return {slots_.data() + g.begin, slots_.data() + g.end};
    }
}

}  // namespace engine
