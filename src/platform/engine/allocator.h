#pragma once
// The C allocator tuned for what a game does: a scene's data is hundreds of thousands of small
// blocks made and freed in bulk at every load.

namespace engine {

/// Frees small blocks straight back instead of parking them for a later sweep (glibc's fast bins,
/// whose sweeps after a bulk free cost a level load a third of its time), and grows the heap in
/// large steps offered huge pages, keeping freed memory for the next load. Process-wide,
/// idempotent; does nothing on other C libraries.
void tune_allocator() noexcept;

}  // namespace engine
