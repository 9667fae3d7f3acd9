#include "engine/VideoFrameItem.h"

#include "engine/VideoFrameFeed.h"
#include "engine/VideoFramePlacement.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>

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

// Runs while the main thread waits, so reading the feed here is safe.
QSGNode* VideoFrameItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (!feed_ || feed_->image().isNull()) {
        delete node;
        shownSerial_ = 0;
        return nullptr;
    }
    if (!node) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        shownSerial_ = 0;
    }
    if (shownSerial_ != feed_->serial()) {
        QSGTexture* texture = window()->createTextureFromImage(feed_->image());
        if (!texture) {
            delete node;
            return nullptr;
        }
        node->setTexture(texture);
        shownSerial_ = feed_->serial();
    }
    const auto placement =
        VideoFramePlacement::place(QSizeF(feed_->image().size()), boundingRect().size(), scaleMode_);
    node->setSourceRect(placement.source);
    node->setRect(placement.target);
    return node;
}

} // namespace halcyonite
