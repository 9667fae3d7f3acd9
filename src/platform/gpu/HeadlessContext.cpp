/*
 * Makes a windowless GL 4.5 core context in steps: get the process's display, check its
 * extensions, bind desktop GL, create the context and make it current. A step that fails throws
 * contextFailed. The display is common to all contexts and outlives them, so a context destroys
 * only itself.
 */
#include "platform/gpu/HeadlessContext.h"

#include <epoxy/egl.h>
#include <fmt/format.h>

#include <mutex>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

namespace {

[[noreturn]] void fail(const char* step)
{
    // eglGetError() reports on the calling thread's latest EGL call, so this must run straight
    // after the failed one; an error of 12291 prints as 0x3003.
    throw Error(ErrorCode::contextFailed, fmt::format("EGL: {} failed (error 0x{:04x})", step, eglGetError()));
}

// One surfaceless display for the process, initialised once and never
// terminated: terminating would pull every context from under its owner.
EGLDisplay surfacelessDisplay()
{
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static bool initialised = false;
    // A failure is remembered as well: once the lambda has returned, later calls do not try again.
    std::call_once(once, [] {
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            return;
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        initialised = display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor);
    });
    return initialised ? display : EGL_NO_DISPLAY;
}

} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(const HeadlessContextOptions& options)
{
    const EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        throw Error(ErrorCode::contextFailed, "EGL: no surfaceless Mesa display (EGL_MESA_platform_surfaceless)");
    // The context is created without a config and made current without a surface; each needs its
    // own extension.
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")
        || !epoxy_has_egl_extension(display, "EGL_KHR_no_config_context"))
        throw Error(ErrorCode::contextFailed, "EGL: the display cannot make configless surfaceless contexts");
    if (!eglBindAPI(EGL_OPENGL_API))
        fail("eglBindAPI(EGL_OPENGL_API)");
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,
        4,
        EGL_CONTEXT_MINOR_VERSION,
        5,
        EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_CONTEXT_OPENGL_DEBUG,
        options.debug ? EGL_TRUE : EGL_FALSE,
        EGL_NONE,
    };
    const EGLContext share = options.shareWith ? static_cast<EGLContext>(options.shareWith->context_) : EGL_NO_CONTEXT;
    const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, share, attributes);
    if (context == EGL_NO_CONTEXT)
        fail("eglCreateContext (OpenGL 4.5 core)");
    // Owned before makeCurrent(), so that a throw there still destroys the context.
    std::unique_ptr<HeadlessContext> result(new HeadlessContext(display, context));
    result->makeCurrent();
    return result;
}

HeadlessContext::~HeadlessContext()
{
    // EGL puts off destroying a context that is still current, so it is unbound first when this
    // thread has it.
    if (isCurrent())
        doneCurrent();
    eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(context_));
}

void HeadlessContext::makeCurrent()
{
    // The client API is per thread: a context moved to a new thread must
    // be made current there as desktop GL, not the default GLES.
    eglBindAPI(EGL_OPENGL_API);
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)))
        fail("eglMakeCurrent");
}

void HeadlessContext::doneCurrent()
{
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool HeadlessContext::isCurrent() const
{
    // eglGetCurrentContext() answers for the API bound on this thread, so desktop GL must be bound
    // before asking.
    eglBindAPI(EGL_OPENGL_API);
    return eglGetCurrentContext() == static_cast<EGLContext>(context_);
}

} // namespace halcyonite::gpu
