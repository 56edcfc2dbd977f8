#include "engine/core/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnLargeBuffersToSystem() {
#if defined(__GLIBC__)
    constexpr int kMapFrom = 256 * 1024;  // well below any picture of a scene
    mallopt(M_MMAP_THRESHOLD, kMapFrom);
#endif
}

}  // namespace engine
