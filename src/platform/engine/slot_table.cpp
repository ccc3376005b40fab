#include "platform/engine/slot_table.h"

#include <algorithm>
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

void SlotTable::build(std::vector<Pair>& pairs) {
    clear();
    if (pairs.empty()) return;
    std::sort(pairs.begin(), pairs.end());
    slots_.reserve(pairs.size());
    for (const Pair& p : pairs) slots_.push_back(p.second);
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (i == 0 || pairs[i].first != pairs[i - 1].first) ++keys_;
    groups_.assign(std::bit_ceil(keys_ * 2), Group{});
    for (std::size_t begin = 0; begin < pairs.size();) {
        std::size_t end = begin + 1;
        while (end < pairs.size() && pairs[end].first == pairs[begin].first) ++end;
        std::size_t i = home(pairs[begin].first);
        while (groups_[i].end != 0) i = (i + 1) & (groups_.size() - 1);
        groups_[i] = {pairs[begin].first, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)};
        begin = end;
    }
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
