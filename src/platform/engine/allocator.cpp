#include "platform/engine/allocator.h"

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

#if defined(__GLIBC__)
constexpr int heap_step = 64 << 20;          // the heap grows by this much at a time
constexpr int kept_free = 256 << 20;         // freed memory kept for the next load, up to this much
constexpr int own_mapping_from = 16 << 20;   // blocks from this size on get pages of their own
constexpr std::uintptr_t huge_page = 2 << 20;

// A level's scene is tens of thousands of small blocks: page by page, the kernel's first-touch
// faults cost more than building the scene does. The heap is grown in one large step at once and
// that stretch is offered huge pages (taken only where the system allows them on request), so
// the scene is faulted in a few large pages. The stretch is reserved, not touched: a small
// scene pays for no more than it uses.
void grow_heap_in_huge_pages() {
    mallopt(M_TOP_PAD, heap_step);
    mallopt(M_TRIM_THRESHOLD, kept_free);
    mallopt(M_MMAP_THRESHOLD, own_mapping_from);
    auto* const start = static_cast<char*>(sbrk(0));
    // Larger than what is left at the top of the heap, smaller than an own mapping: the heap grows.
    // Volatile, or the unused block and the growth with it are optimised away.
    void* volatile step = std::malloc(1 << 20);
    auto* const end = static_cast<char*>(sbrk(0));
    std::free(step);
    if (reinterpret_cast<std::uintptr_t>(start) == static_cast<std::uintptr_t>(-1)) return;  // no heap to grow (brk refused)
    // The first huge page boundary at or after the start, found by offset so that no address is
    // made from an integer.
    const std::uintptr_t past_boundary = reinterpret_cast<std::uintptr_t>(start) & (huge_page - 1);
    char* const first = past_boundary == 0 ? start : start + (huge_page - past_boundary);
    if (end <= first) return;
    madvise(first, static_cast<std::size_t>(end - first), MADV_HUGEPAGE);  // advice only: failure changes nothing
}
#endif

}  // namespace

void tune_allocator() noexcept {
#if defined(__GLIBC__)
    static const bool tuned = [] {
        mallopt(M_MXFAST, 0);
        grow_heap_in_huge_pages();
        return true;
    }();
    (void)tuned;
#endif
}

}  // namespace engine
