#include "engine/core/Memory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnLargeBuffersToSystem() {
#if defined(__GLIBC__)
    constexpr int kMapFrom = 256 * 1024;  // well below any picture of a scene
    mallopt(M_MMAP_THRESHOLD, kMapFrom);
    // The C library gives each thread that allocates its own arena (up to eight a core); the
    // picture decoders and the graphics driver's threads would each keep megabytes of freed
    // memory there. Two arenas are plenty for a game whose threads allocate little: their
    // memory stays where releaseFreeMemory finds it. MALLOC_ARENA_MAX, when set, wins.
    if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 2);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
