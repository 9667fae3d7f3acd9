#include "engine/VideoFrameItem.h"

#include "engine/VideoFrameFeed.h"
#include "engine/VideoFramePlacement.h"
#include "engine/VideoFrameTextures.h"

#include <QOpenGLContext>
#include <QtQuick/qsgtexture_platform.h>

#include <QQuickWindow>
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
    QSGSimpleTextureNode* node = nullptr;
    if (feed_->frame().isValid() && QOpenGLContext::currentContext())
        node = pictureNode(oldNode);
    if (!node)
        node = imageNode(oldNode);
    if (!node)
        return nullptr;
    const auto placement = VideoFramePlacement::place(QSizeF(feed_->pictureSize()), boundingRect().size(), scaleMode_);
    node->setSourceRect(placement.source);
    node->setRect(placement.target);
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
    QSGTexture* texture = QNativeInterface::QSGOpenGLTexture::fromNative(picture->glTexture(), window(),
                                                                         picture->size());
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
