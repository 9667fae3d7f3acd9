#pragma once
// Gives the heap's free pages back to the system. The C library keeps what a
// program frees for its next allocations, in every thread's heap; after
// letting go of something large that will not soon be made again (the main
// window's view once the window is closed), those pages would stay resident
// for nothing.

namespace halcyonite::platform {

void returnFreedMemory();

// Keeps the threads to two heaps between them, rather than one for each
// thread that ever allocated at the same moment as another (the C library's
// default, up to eight per core): each heap keeps its own freed pages and
// its own scraps, and this process's threads allocate little once running.
// Call first thing in main, before any thread starts. A limit the user set
// in the environment (MALLOC_ARENA_MAX, GLIBC_TUNABLES) stands.
void keepFewHeaps();

} // namespace halcyonite::platform
