#include "engine/VideoFrameItem.h"

#include "engine/VideoFrameFeed.h"
#include "engine/VideoFramePlacement.h"
#include "engine/VideoFrameTextures.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtQuick/qsgtexture_platform.h>

#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGSimpleTextureNode>

#include <memory>
#include <utility>

namespace halcyonite {

VideoFrameItem::VideoFrameItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void VideoFrameItem::setFeed(VideoFrameFeed* feed)
{
    if (feed_ == feed)
        return;
    disconnect(feedConnection_);
    feed_ = feed;
    shownSerial_ = 0;
    if (feed_)
        feedConnection_ = connect(feed_, &VideoFrameFeed::frameArrived, this, &QQuickItem::update);
    update();
}

VideoFrameFeed* VideoFrameItem::feed() const
{
    return feed_;
}

void VideoFrameItem::setScaleMode(VideoScaleMode mode)
{
    if (scaleMode_ == mode)
        return;
    scaleMode_ = mode;
    update();
}

// Draws a frame's planes straight into the window, turned into RGB as they
// are drawn: the one pass over the window's pixels a new frame costs. Lets
// the planes go, fenced, when it draws others or goes.
class VideoPlanesNode : public QSGRenderNode {
public:
    explicit VideoPlanesNode(std::shared_ptr<VideoFrameTextures> textures) : textures_(std::move(textures)) {}
    ~VideoPlanesNode() override { show({}); }

    void show(std::shared_ptr<VideoFrameTextures::Picture> planes)
    {
        if (planes_ != planes)
            textures_->letGo(std::exchange(planes_, std::move(planes)));
    }
    // `target` in the item's space, `sceneTarget` the same in the window's
    // (Qt 6.4 gives a render node no usable matrix of its item while it
    // renders), `viewport` the window's size in pixels.
    void place(const QRectF& target, const QRectF& sceneTarget, const QRectF& source, const QSize& viewport)
    {
        target_ = target;
        sceneTarget_ = sceneTarget;
        source_ = source;
        viewport_ = viewport;
        markDirty(DirtyMaterial);
    }

    void render(const RenderState* state) override
    {
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!planes_ || !context)
            return;
        QOpenGLFunctions& gl = *context->functions();
        // The scene graph's projection covers the window; the viewport it
        // leaves behind need not.
        gl.glViewport(0, 0, viewport_.width(), viewport_.height());
        // Clipped as the scene graph says; otherwise the whole rectangle.
        if (state->scissorEnabled()) {
            const QRect clip = state->scissorRect();
            gl.glEnable(GL_SCISSOR_TEST);
            gl.glScissor(clip.x(), clip.y(), clip.width(), clip.height());
        } else {
            gl.glDisable(GL_SCISSOR_TEST);
        }
        textures_->draw(*planes_, *state->projectionMatrix(), sceneTarget_, source_);
    }
    StateFlags changedStates() const override
    {
        return ViewportState | DepthState | StencilState | ScissorState | ColorState | BlendState | CullState;
    }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return target_; }

private:
    std::shared_ptr<VideoFrameTextures> textures_;
    std::shared_ptr<VideoFrameTextures::Picture> planes_;
    QRectF target_;
    QRectF sceneTarget_;
    QRectF source_;
    QSize viewport_;
};

namespace {

// Shows a texture the frame textures made; lets it go, fenced, when it
// shows another or goes.
class PictureNode : public QSGSimpleTextureNode {
public:
    explicit PictureNode(std::shared_ptr<VideoFrameTextures> textures) : textures_(std::move(textures))
    {
        setOwnsTexture(true);
        setFiltering(QSGTexture::Linear);
    }
    ~PictureNode() override { show({}, nullptr); }

    void show(std::shared_ptr<VideoFrameTextures::Picture> picture, QSGTexture* texture)
    {
        if (texture)
            setTexture(texture);
        if (picture_ != picture)
            textures_->letGo(std::exchange(picture_, std::move(picture)));
    }
    const VideoFrameTextures::Picture* picture() const { return picture_.get(); }

private:
    std::shared_ptr<VideoFrameTextures> textures_;
    std::shared_ptr<VideoFrameTextures::Picture> picture_;
};

// Shows the feed's image, uploaded by Qt Quick (frames the GPU does not
// convert, and Qt Quick drawing without GL).
class ImageNode : public QSGSimpleTextureNode {
public:
    ImageNode()
    {
        setOwnsTexture(true);
        setFiltering(QSGTexture::Linear);
    }
};

} // namespace

// Runs while the main thread waits, so reading the feed here is safe.
QSGNode* VideoFrameItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (!feed_ || feed_->pictureSize().isEmpty()) {
        delete oldNode;
        shownSerial_ = 0;
        return nullptr;
    }
    const auto placement = VideoFramePlacement::place(QSizeF(feed_->pictureSize()), boundingRect().size(), scaleMode_);
    const bool gpu = feed_->frame().isValid() && QOpenGLContext::currentContext();
    // Shown at its own size, a frame is drawn straight from its planes; one
    // the quality preset shows smaller is made smaller once for every window.
    if (gpu && feed_->pictureSize() == feed_->frame().size()) {
        if (VideoPlanesNode* node = planesNode(oldNode)) {
            const QSizeF picture(feed_->pictureSize());
            node->place(placement.target, mapRectToScene(placement.target),
                        QRectF(placement.source.x() / picture.width(), placement.source.y() / picture.height(),
                               placement.source.width() / picture.width(),
                               placement.source.height() / picture.height()),
                        (QSizeF(window()->size()) * window()->effectiveDevicePixelRatio()).toSize());
            return node;
        }
    }
    QSGSimpleTextureNode* node = nullptr;
    if (gpu)
        node = pictureNode(oldNode);
    if (!node)
        node = imageNode(oldNode);
    if (!node)
        return nullptr;
    node->setSourceRect(placement.source);
    node->setRect(placement.target);
    return node;
}

// The frame's planes, uploaded once for every window; null when they
// cannot be (the other ways show it then).
VideoPlanesNode* VideoFrameItem::planesNode(QSGNode* oldNode)
{
    auto* node = dynamic_cast<VideoPlanesNode*>(oldNode);
    if (node && shownSerial_ == feed_->serial())
        return node;
    std::shared_ptr<VideoFrameTextures::Picture> planes = feed_->textures()->planes(feed_->frame(), feed_->serial());
    if (!planes)
        return nullptr;
    if (!node) {
        delete oldNode;
        node = new VideoPlanesNode(feed_->textures());
    }
    node->show(std::move(planes));
    shownSerial_ = feed_->serial();
    return node;
}

// The frame as the GPU converts it, once for every window; null when it
// cannot be converted (the image then shows it).
QSGSimpleTextureNode* VideoFrameItem::pictureNode(QSGNode* oldNode)
{
    auto* node = dynamic_cast<PictureNode*>(oldNode);
    if (node && shownSerial_ == feed_->serial())
        return node;
    std::shared_ptr<VideoFrameTextures::Picture> picture =
        feed_->textures()->picture(feed_->frame(), feed_->serial(), feed_->pictureSize());
    if (!picture)
        return nullptr;
    QSGTexture* texture =
        QNativeInterface::QSGOpenGLTexture::fromNative(picture->glTexture(), window(), picture->size());
    if (!texture) {
        feed_->textures()->letGo(std::move(picture));
        return nullptr;
    }
    if (!node) {
        delete oldNode;
        node = new PictureNode(feed_->textures());
    }
    node->show(std::move(picture), texture);
    shownSerial_ = feed_->serial();
    return node;
}

QSGSimpleTextureNode* VideoFrameItem::imageNode(QSGNode* oldNode)
{
    auto* node = dynamic_cast<ImageNode*>(oldNode);
    if (node && shownSerial_ == feed_->serial())
        return node;
    const QImage image = feed_->image();
    QSGTexture* texture = image.isNull() ? nullptr : window()->createTextureFromImage(image);
    if (!texture) {
        delete oldNode;
        shownSerial_ = 0;
        return nullptr;
    }
    if (!node) {
        delete oldNode;
        node = new ImageNode;
    }
    node->setTexture(texture);
    shownSerial_ = feed_->serial();
    return node;
}

} // namespace halcyonite
