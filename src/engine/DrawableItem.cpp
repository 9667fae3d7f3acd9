#include "engine/DrawableItem.h"

#include "platform/gpu/Drawable.h"
#include "platform/gpu/DrawableLayer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QtQuick/qsgtexture_platform.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace halcyonite {

namespace {

// A fence after everything Qt Quick's context has issued so far: the reads
// of the frame it showed until now. Flushed, so another context can wait on it.
std::uintptr_t readerFence()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return 0;
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl->glFlush();
    return reinterpret_cast<std::uintptr_t>(fence);
}

// The node keeps the frame whose texture it shows, so the texture stays the
// layer's until the node is done with it.
//
// It waits for the frame's fence as the window renders (preprocess), not as
// it syncs: during the sync the main thread is held, and a GPU that cannot
// wait on its own (Mesa's software rasterizer waits on the CPU) would hold
// it until the render thread's frame is finished - a whole heavy theme's
// frame, during which the window answers no input and no screen reader.
class FrameNode : public QSGSimpleTextureNode {
public:
    FrameNode()
    {
        setOwnsTexture(true);
        setFiltering(QSGTexture::Linear);
        setFlag(UsePreprocess, true);
    }
    ~FrameNode() override
    {
        if (frame)
            frame->release(readerFence());
    }

    void show(std::shared_ptr<gpu::PresentedDrawable> shown, QSGTexture* texture, const QRectF& rect)
    {
        std::shared_ptr<gpu::PresentedDrawable> previous = std::exchange(frame, std::move(shown));
        setTexture(texture);
        setRect(rect);
        fenceAhead = true;
        if (previous)
            previous->release(readerFence());
    }

    void preprocess() override
    {
        // Qt Quick's GL samples the texture only after the frame's work.
        if (std::exchange(fenceAhead, false) && frame)
            frame->waitOnCurrentContext();
    }

    std::shared_ptr<gpu::PresentedDrawable> frame;

private:
    // The frame came in at the last sync and its fence is not waited for yet.
    bool fenceAhead = false;
};

} // namespace

struct DrawableItem::Mailbox {
    std::mutex mutex;
    std::shared_ptr<gpu::PresentedDrawable> pending;
    DrawableItem* item = nullptr; // cleared under the mutex when the item goes
    std::atomic<quint64> shownFrames{0};
    std::atomic<quint64> presentedFrames{0};

    void post(std::shared_ptr<gpu::PresentedDrawable> frame)
    {
        std::shared_ptr<gpu::PresentedDrawable> replaced;
        presentedFrames.fetch_add(1);
        {
            const std::lock_guard lock(mutex);
            replaced = std::exchange(pending, std::move(frame));
            if (item)
                QMetaObject::invokeMethod(item, "update", Qt::QueuedConnection);
        }
        // `replaced` was never shown: it goes back to the layer here, outside
        // the lock, with nothing to wait for.
    }

    std::shared_ptr<gpu::PresentedDrawable> take()
    {
        const std::lock_guard lock(mutex);
        return std::exchange(pending, nullptr);
    }
};

DrawableItem::DrawableItem(QQuickItem* parent) : QQuickItem(parent), mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->item = this;
    setFlag(ItemHasContents, true);
}

DrawableItem::~DrawableItem()
{
    attach(nullptr);
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->item = nullptr;
    mailbox_->pending.reset();
}

void DrawableItem::attach(const std::shared_ptr<gpu::DrawableLayer>& layer)
{
    if (layer_)
        layer_->setConsumer({});
    layer_ = layer;
    // A frame waits here until the window's next repaint: the layer lends
    // no drawable meanwhile, so no frame is drawn only to replace one the
    // window never showed (a window not on screen yet, say).
    if (layer_)
        layer_->setConsumer(
            [mailbox = mailbox_](std::shared_ptr<gpu::PresentedDrawable> frame) { mailbox->post(std::move(frame)); },
            gpu::DrawableLayer::ConsumerPace::whenShown);
}

void DrawableItem::clearContent()
{
    mailbox_->take();
    clearRequested_ = true;
    update();
}

quint64 DrawableItem::shownFrames() const
{
    return mailbox_->shownFrames.load();
}

quint64 DrawableItem::presentedFrames() const
{
    return mailbox_->presentedFrames.load();
}

QSGNode* DrawableItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<FrameNode*>(oldNode);
    std::shared_ptr<gpu::PresentedDrawable> frame = mailbox_->take();
    if (std::exchange(clearRequested_, false) && !frame) {
        delete node;
        return nullptr;
    }
    if (!frame) {
        if (node)
            node->setRect(boundingRect());
        return node;
    }

    // Frames are GL textures. With no GL context current - Qt Quick drawing
    // in software, as it does on the offscreen platform - they cannot be
    // shown, and a GL call here would abort in the GL function loader.
    if (!QOpenGLContext::currentContext()) {
        frame->release();
        return node;
    }
    const auto& texture = *frame->texture();
    QSGTexture* wrapped = QNativeInterface::QSGOpenGLTexture::fromNative(
        frame->glTexture(), window(), QSize(int(texture.width()), int(texture.height())),
        framesHaveAlpha_ ? QQuickWindow::TextureHasAlphaChannel : QQuickWindow::CreateTextureOptions());
    if (!wrapped) {
        frame->release();
        return node;
    }
    if (!node)
        node = new FrameNode;
    frame->noteShown();
    node->show(std::move(frame), wrapped, boundingRect());
    mailbox_->shownFrames.fetch_add(1);
    return node;
}

} // namespace halcyonite
