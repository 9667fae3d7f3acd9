#pragma once

#include <memory>
#include <string>

namespace halcyonite::gpu {

struct HeadlessContextOptions {
    // Objects (textures, buffers, fences) are shared with this context.
    const class HeadlessContext* shareWith = nullptr;
    bool debug = false;
};

// An OpenGL 4.5 core context with no window, through EGL on Mesa's
// surfaceless platform (EGL_PLATFORM_SURFACELESS_MESA): no X server and no
// GPU needed (with LIBGL_ALWAYS_SOFTWARE=1 it runs on llvmpipe). Tests,
// benchmarks and tools make one, then a Device on it.
//
// create() makes the context current on the calling thread; a context is
// current on one thread at a time (doneCurrent, then makeCurrent elsewhere).
class HeadlessContext {
public:
    // Throws Error(contextFailed) naming the EGL step that failed.
    static std::unique_ptr<HeadlessContext> create(const HeadlessContextOptions& options = {});
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    void makeCurrent();
    void doneCurrent();
    bool isCurrent() const;

private:
    HeadlessContext(void* display, void* context) : display_(display), context_(context) {}

    void* display_;
    void* context_;
};

} // namespace halcyonite::gpu
