#include "platform/engine/allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void tune_allocator() noexcept {
#if defined(__GLIBC__)
    static const bool tuned = mallopt(M_MXFAST, 0) == 1;
    (void)tuned;
#endif
}

}  // namespace engine
