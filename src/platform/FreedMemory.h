#pragma once
// Gives the heap's free pages back to the system. The C library keeps what a
// program frees for its next allocations, in every thread's heap; after
// letting go of something large that will not soon be made again (the main
// window's view once the window is closed), those pages would stay resident
// for nothing.

namespace halcyonite::platform {

void returnFreedMemory();

} // namespace halcyonite::platform
