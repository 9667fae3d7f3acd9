#pragma once
// Where no GPU draws, Mesa's software rasterizer (llvmpipe) draws every GL
// frame of the process on worker threads of its own, one a core, made with
// the process's first GL context and shared by every context after it: the
// desktop windows', the main window's and the engine's. While the wallpaper
// draws they take every core they can get, at the priority of the thread
// that made them (the main thread, which makes Qt's shared context), and the
// main thread, the accessibility bus's thread and a screen reader's own
// process then wait for a core each time they wake.
//
// lowerSoftwareRasterizerPriority() gives those workers a lower priority (a
// higher nice value) so that the threads answering the person run first.
// With nothing else wanting the cores the workers still get them all; under
// load the wallpaper gives up frames, and so does the main window's drawing,
// which goes through the same workers. With a GPU driver there are no such
// threads and it does nothing.
//
//     context->create();
//     platform::lowerSoftwareRasterizerPriority(platform::softwareRasterizerNice);

namespace halcyonite::platform {

// What the workers yield to: a nice-0 thread gets about ten times their
// share of a busy core (the kernel's weights 1024 against 110).
inline constexpr int softwareRasterizerNice = 10;

// Gives each of the process's rasterizer workers `nice` where it is lower;
// the number of workers now at `nice` or above. Lowering a thread's own
// priority needs no privilege.
int lowerSoftwareRasterizerPriority(int nice);

} // namespace halcyonite::platform
