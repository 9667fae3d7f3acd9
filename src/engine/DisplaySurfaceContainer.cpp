/*
 * Stacks five child items, keeps them all at the container's size, and chooses what the scene
 * shows. The constructor fixes their order, geometryChange passes each new size down, and
 * showVideo swaps the engine's drawable for the movie and back, leaving the ticker and garden
 * slots alone.
 */
#include "engine/DisplaySurfaceContainer.h"

#include "engine/DisplaySurfaceDimLayer.h"
#include "engine/DrawableItem.h"
#include "engine/VideoFrameItem.h"

namespace halcyonite {

DisplaySurfaceContainer::DisplaySurfaceContainer(QQuickItem* parent)
    : QQuickItem(parent),
      // Children stack in the order they are made: first is lowest.
      videoSlot_(new QQuickItem(this)),
      dimLayer_(new DisplaySurfaceDimLayer(this)),
      drawable_(new DrawableItem(this)),
      tickerSlot_(new QQuickItem(this)),
      gardenSlot_(new QQuickItem(this))
{
    videoSlot_->setVisible(false);
    videoSlot_->setObjectName(QStringLiteral("videoSlot"));
    dimLayer_->setObjectName(QStringLiteral("dimLayer"));
    drawable_->setObjectName(QStringLiteral("drawable"));
    tickerSlot_->setObjectName(QStringLiteral("tickerSlot"));
    gardenSlot_->setObjectName(QStringLiteral("gardenSlot"));
}

void DisplaySurfaceContainer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    const QSizeF size = newGeometry.size();
    for (QQuickItem* layer : {videoSlot_, static_cast<QQuickItem*>(dimLayer_), static_cast<QQuickItem*>(drawable_),
                              tickerSlot_, gardenSlot_}) {
        layer->setPosition({0, 0});
        layer->setSize(size);
    }
    // The movie item is a child of the video slot, so the loop above does not reach it; it is null
    // until a movie first shows.
    if (videoItem_)
        videoItem_->setSize(size);
}

void DisplaySurfaceContainer::showVideo(const VideoBackground::Layers& layers, VideoFrameFeed* frames)
{
    // Made once and kept while hidden, so a later movie reuses it. It takes the slot's current
    // size because geometryChange may not run again after this.
    if (layers.videoVisible && !videoItem_) {
        videoItem_ = new VideoFrameItem(videoSlot_);
        videoItem_->setObjectName(QStringLiteral("video"));
        videoItem_->setSize(videoSlot_->size());
    }
    // Done even when the movie is hidden, so an existing item follows the latest feed and scale
    // mode.
    if (videoItem_) {
        videoItem_->setFeed(frames);
        videoItem_->setScaleMode(layers.scaleMode);
    }
    videoSlot_->setVisible(layers.videoVisible);
    // The engine draws nothing over a movie, only a clear; left in the scene
    // that clear would be blended over every frame of the movie.
    drawable_->setVisible(!layers.videoVisible);
    dimLayer_->setOpacity(layers.dimOpacity);
    dimLayer_->setVisible(layers.dimVisible);
}

} // namespace halcyonite
