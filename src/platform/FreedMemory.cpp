#include "platform/FreedMemory.h"

#include <malloc.h>

#include <cstdlib>

namespace halcyonite::platform {

void returnFreedMemory()
{
#ifdef __GLIBC__
    // Every arena, not only the main thread's.
    malloc_trim(0);
#endif
}

void keepFewHeaps()
{
#ifdef __GLIBC__
    if (std::getenv("MALLOC_ARENA_MAX") || std::getenv("GLIBC_TUNABLES"))
        return;
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace halcyonite::platform
