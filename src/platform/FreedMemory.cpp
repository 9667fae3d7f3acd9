#include "platform/FreedMemory.h"

#include <malloc.h>

namespace halcyonite::platform {

void returnFreedMemory()
{
#ifdef __GLIBC__
    // Every arena, not only the main thread's.
    malloc_trim(0);
#endif
}

} // namespace halcyonite::platform
