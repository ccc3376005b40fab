#include "platform/engine/object_arena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TRAINSIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAINSIM_ASAN 1
#endif
#endif
#ifdef TRAINSIM_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Freed pieces are poisoned under AddressSanitizer, so a use after free is still reported.
void poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef TRAINSIM_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}
void unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef TRAINSIM_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}

constexpr std::align_val_t large_alignment{64};

}  // namespace

struct ObjectArena::Block {
    std::atomic<std::size_t> live{1};  // pieces not yet freed, plus one while an arena fills it
    std::size_t used = 0;              // bytes handed out, header included
};

namespace {

/// Empty blocks kept for the next scene: their pages are already in memory.
class BlockPool {
public:
    static constexpr std::size_t kept_at_most = 8;

    ObjectArena::Block* take() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                ObjectArena::Block* block = free_.back();
                free_.pop_back();
                unpoison(block, sizeof(ObjectArena::Block));
                return new (block) ObjectArena::Block;
            }
        }
        void* memory = std::aligned_alloc(ObjectArena::block_size, ObjectArena::block_size);
        if (!memory) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // One fault per block instead of one per page, where the system allows it.
        madvise(memory, ObjectArena::block_size, MADV_HUGEPAGE);
#endif
        return new (memory) ObjectArena::Block;
    }

    void give_back(ObjectArena::Block* block) noexcept {
        block->~Block();
        poison(block, ObjectArena::block_size);
        std::lock_guard lock(mutex_);
        if (free_.size() < kept_at_most) {
            free_.push_back(block);
            return;
        }
        unpoison(block, ObjectArena::block_size);
        std::free(block);
    }

private:
    std::mutex mutex_;
    std::vector<ObjectArena::Block*> free_;
};

// Never destroyed: blocks may be freed by objects that outlive every static.
BlockPool& pool() {
    static auto* instance = new BlockPool;
    return *instance;
}

void release(ObjectArena::Block* block) noexcept {
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) pool().give_back(block);
}

constexpr std::size_t header_size = (sizeof(ObjectArena::Block) + 63) / 64 * 64;

}  // namespace

ObjectArena::~ObjectArena() {
    if (current_) release(current_);
}

void* ObjectArena::allocate(std::size_t bytes, std::size_t align) {
    if (bytes > largest_in_block) return ::operator new(bytes, large_alignment);
    if (bytes == 0) bytes = 1;
    for (;;) {
        if (current_) {
            const std::size_t at = (current_->used + align - 1) / align * align;
            if (at + bytes <= block_size) {
                current_->used = at + bytes;
                current_->live.fetch_add(1, std::memory_order_relaxed);
                void* p = reinterpret_cast<char*>(current_) + at;
                unpoison(p, bytes);
                return p;
            }
            release(current_);
            current_ = nullptr;
        }
        current_ = pool().take();
        current_->used = header_size;
    }
}

void ObjectArena::deallocate(void* p, std::size_t bytes) noexcept {
    if (bytes > largest_in_block) {
        ::operator delete(p, large_alignment);
        return;
    }
    poison(p, bytes == 0 ? 1 : bytes);
    // Blocks are aligned to their size: the block is the piece's address rounded down.
    auto* piece = static_cast<char*>(p);
    const auto offset = reinterpret_cast<std::uintptr_t>(piece) & (std::uintptr_t{block_size} - 1);
    release(reinterpret_cast<Block*>(piece - offset));
}

}  // namespace engine
