#pragma once
// The render queue: one thread that owns the engine's OpenGL context and runs
// every frame, the preview and all GPU work, one task at a time.
//
// Its context shares objects with Qt Quick's (QOpenGLContext's global share
// context), so a texture drawn here can be shown by a Qt Quick item in a
// desktop window. That takes three settings made before the application
// object exists - prepareApplication() makes them:
//   - Qt::AA_ShareOpenGLContexts,
//   - a default surface format of OpenGL 4.5 core (the engine's GL),
//   - Qt Quick on its OpenGL backend.
//
// Construction (main thread) makes the thread, its context on an offscreen
// surface, and the renderer on that context. It throws RenderingError:
// -10 "OpenGL unavailable" when there is no shared context or no GL 4.5 core,
// and passes the renderer's own set-up errors through. Destruction runs the
// tasks already given, then drops the renderer and the context on the thread.
//
// The renderer renews the context at a theme switch where the driver keeps
// what it compiled for a context (see ContextRenewalPlan): a new context of
// the same format and share group is made current on the same surface, then
// the old one is destroyed, taking with it what the driver kept for it.
// Should no new context be made, the old one stays.

#include "engine/Renderer.h"
#include "platform/SerialQueue.h"

#include <chrono>
#include <functional>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

namespace halcyonite {

class RenderThread {
public:
    using Task = std::function<void()>;
    static constexpr const char* queueLabel = "org.halcyonite.render";

    static void prepareApplication();

    explicit RenderThread(RendererOptions options = {});
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    void async(Task task) { queue_.async(std::move(task)); }
    void asyncAfter(std::chrono::steady_clock::duration delay, Task task) { queue_.asyncAfter(delay, std::move(task)); }
    // Runs the task on the render thread and waits for it (rethrows).
    void sync(const Task& task) { queue_.sync(task); }
    bool isCurrent() const { return queue_.isCurrent(); }

    // Render thread only.
    Renderer& renderer() { return *renderer_; }

private:
    // A new context sharing with Qt Quick's, current on the surface; null
    // when it cannot be made or made current (render thread).
    std::unique_ptr<QOpenGLContext> makeCurrentContext();
    bool renewContext();
    void release();

    std::unique_ptr<QOffscreenSurface> surface_; // made and destroyed on the main thread
    // Made, used and destroyed on the render thread.
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<Renderer> renderer_;
    platform::SerialQueue queue_; // last: stopped (and drained) first
};

} // namespace halcyonite
