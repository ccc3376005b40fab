#pragma once
// Memory for a world's objects and components, handed out in order from large blocks. A scene's
// thousands of objects then sit together in memory, in the order they were built, whatever order
// the previous scene's objects were freed in; walking them (adopting, ordering, each frame's
// update) stays cache-friendly, and a load takes a few blocks instead of ten thousand allocations.
//
// Ownership stays with std::shared_ptr: `make` puts the object in the arena and its count
// elsewhere, so that weak handles to a destroyed object keep only the count, not the block. Freed
// space is not reused piece by piece: a block goes back to a small process-wide pool once all it
// held is destroyed and the arena has moved on to another block. A block is 2 MiB; requests
// larger than a sixteenth of it go to the global allocator.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

class ObjectArena {
public:
    ObjectArena() = default;
    /// Lets go of the block being filled; blocks still in use are freed by their last owner.
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    /// Memory for `bytes` bytes aligned to `align` (at most 64); never null (throws std::bad_alloc).
    void* allocate(std::size_t bytes, std::size_t align);
    /// Frees memory from `allocate` of the same size; callable from any thread.
    static void deallocate(void* p, std::size_t bytes) noexcept;

    /// A T made in this arena, owned as usual by the shared pointer.
    template <class T, class... Args>
    std::shared_ptr<T> make(Args&&... args);

    static constexpr std::size_t block_size = std::size_t{2} << 20;
    static constexpr std::size_t largest_in_block = block_size / 16;
    struct Block;  // the header at the start of each block; the arena's own business

private:
    Block* current_ = nullptr;
};

template <class T, class... Args>
std::shared_ptr<T> ObjectArena::make(Args&&... args) {
    void* memory = allocate(sizeof(T), alignof(T));
    T* object = nullptr;
    try {
        object = new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
        deallocate(memory, sizeof(T));
        throw;
    }
    // Should the count's allocation fail, shared_ptr runs the deleter before it throws.
    return std::shared_ptr<T>(object, [](T* p) {
        p->~T();
        deallocate(p, sizeof(T));
    });
}

}  // namespace engine
