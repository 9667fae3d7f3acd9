/*
 * Sets up OpenGL for Qt Quick, then keeps one context and its renderer on a serial queue. The
 * surface is made on the constructing thread, while the context and renderer are made and dropped
 * in queue tasks. First set-up and renewal both go through makeCurrentContext(); a failed set-up
 * and the destructor both end in release().
 */
#include "engine/RenderThread.h"

#include "platform/Log.h"
#include "platform/gpu/DeviceRequirements.h"
#include "render/RenderingError.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSurfaceFormat>

namespace halcyonite {

namespace {

// What a person is told when no context could be made at all.
QString noContextShortfall()
{
    return QStringLiteral("needs OpenGL %1.%2; no OpenGL context could be made")
        .arg(gpu::requiredMajorVersion)
        .arg(gpu::requiredMinorVersion);
}

} // namespace

void RenderThread::prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(gpu::requiredMajorVersion, gpu::requiredMinorVersion);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    // Qt makes the global share context in this default format, and the surface and each render
    // context later copy theirs from it.
    QSurfaceFormat::setDefaultFormat(format);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

RenderThread::RenderThread(RendererOptions options) : queue_(queueLabel, platform::QueuePriority::requested)
{
    QOpenGLContext* share = QOpenGLContext::globalShareContext();
    if (!share) {
        platform::log::error(platform::log::withProductPrefix(
            "no OpenGL context to share with Qt Quick (Qt::AA_ShareOpenGLContexts is not set)"));
        throw RenderingError::gpuUnavailable(noContextShortfall());
    }
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(share->format());
    surface_->create();

    // Overwrites a callback the caller may have set. It swaps context_, so it has to run on the
    // render thread.
    options.renewContext = [this] { return renewContext(); };
    try {
        queue_.sync([this, &options] {
            context_ = makeCurrentContext();
            if (!context_) {
                platform::log::error(platform::log::withProductPrefix("the render thread has no OpenGL context"));
                throw RenderingError::gpuUnavailable(noContextShortfall());
            }
            renderer_ = std::make_unique<Renderer>(std::move(options));
        });
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was made so far is let go
        // here, while queue_ can still run the task.
        release();
        throw;
    }
}

std::unique_ptr<QOpenGLContext> RenderThread::makeCurrentContext()
{
    QOpenGLContext* share = QOpenGLContext::globalShareContext();
    auto context = std::make_unique<QOpenGLContext>();
    context->setShareContext(share);
    context->setFormat(share->format());
    if (!context->create() || !context->makeCurrent(surface_.get()))
        return nullptr;
    return context;
}

bool RenderThread::renewContext()
{
    auto renewed = makeCurrentContext();
    if (!renewed) {
        platform::log::error(
            platform::log::withProductPrefix("no new OpenGL context for the render thread; the old one is kept"));
        // The failed attempt may have left no context current, and the renderer goes on with the
        // old one.
        context_->makeCurrent(surface_.get());
        return false;
    }
    // No longer current (the new one is), the old context goes at once.
    context_ = std::move(renewed);
    return true;
}

RenderThread::~RenderThread()
{
    release();
}

void RenderThread::release()
{
    if (!surface_)
        return;
    queue_.sync([this] {
        // The renderer goes first, while the context its GL objects belong to still exists.
        renderer_.reset();
        if (context_) {
            if (context_->isValid())
                context_->doneCurrent();
            context_.reset();
        }
    });
    // Goes last, since the context was current on this surface until the task above ended.
    surface_.reset();
}

} // namespace halcyonite
