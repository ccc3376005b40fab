#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/object_arena.h"

namespace engine {
namespace {

struct Counted {
    explicit Counted(int& destroyed) : destroyed_(destroyed) {}
    ~Counted() { ++destroyed_; }
    int& destroyed_;
    char payload[200] = {};
};

struct Refuses {
    Refuses() { throw std::runtime_error("refused"); }
};

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ObjectArena, ObjectsSitInOrderOfMakingAndDieWithTheirLastOwner) {
    ObjectArena arena;
    int destroyed = 0;
    auto first = arena.make<Counted>(destroyed);
    auto second = arena.make<Counted>(destroyed);
    EXPECT_EQ(address(second.get()), address(first.get()) + sizeof(Counted));

    std::weak_ptr<Counted> handle = first;
    first.reset();
    EXPECT_EQ(destroyed, 1);  // the weak handle keeps no object alive
    EXPECT_TRUE(handle.expired());
    second.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(ObjectArena, AnEmptiedBlockIsUsedAgainAndFailedMakesGiveTheirSpaceBack) {
    int destroyed = 0;
    std::uintptr_t first_place = 0;
    std::weak_ptr<Counted> lingering;
    {
        ObjectArena arena;
        auto object = arena.make<Counted>(destroyed);
        first_place = address(object.get());
        lingering = object;
        EXPECT_THROW(arena.make<Refuses>(), std::runtime_error);
    }
    // The arena is gone and its one object destroyed (a weak handle lingers): the block goes back
    // to the pool, and the next arena starts where the first one did.
    ObjectArena next;
    auto again = next.make<Counted>(destroyed);
    EXPECT_EQ(address(again.get()), first_place);
}

TEST(ObjectArena, FillsBlockAfterBlockAndHandsLargeRequestsOn) {
    ObjectArena arena;
    int destroyed = 0;
    std::vector<std::shared_ptr<Counted>> many;
    const std::size_t count = 3 * ObjectArena::block_size / sizeof(Counted);
    for (std::size_t i = 0; i < count; ++i) many.push_back(arena.make<Counted>(destroyed));
    for (const auto& c : many) c->payload[0] = 1;  // every piece is usable memory
    many.clear();
    EXPECT_EQ(destroyed, static_cast<int>(count));

    void* large = arena.allocate(ObjectArena::largest_in_block + 1, 16);
    ASSERT_NE(large, nullptr);
    ObjectArena::deallocate(large, ObjectArena::largest_in_block + 1);
}

}  // namespace
}  // namespace engine
