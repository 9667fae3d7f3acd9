#pragma once
// The content of one desktop window: the layers of one display, bottom to top
//
//   video slot     the video background (filled by the video overlay)
//   dim layer      black, darkening the video
//   drawable       the engine's picture of the display
//   ticker slot    the ticker bands (filled by the ticker overlay)
//   garden slot    the garden's plants and watering can (garden overlay)
//
// Every layer covers the container, which covers the window.

#include "engine/VideoBackground.h"

#include <QQuickItem>

#include <memory>

namespace halcyonite {

namespace gpu {
class DrawableLayer;
}
class DisplaySurfaceDimLayer;
class DrawableItem;
class VideoFrameFeed;
class VideoFrameItem;

class DisplaySurfaceContainer : public QQuickItem {
    Q_OBJECT

public:
    explicit DisplaySurfaceContainer(QQuickItem* parent = nullptr);

    QQuickItem* videoSlot() const { return videoSlot_; }
    DisplaySurfaceDimLayer* dimLayer() const { return dimLayer_; }
    DrawableItem* drawable() const { return drawable_; }
    QQuickItem* tickerSlot() const { return tickerSlot_; }
    QQuickItem* gardenSlot() const { return gardenSlot_; }

    // Puts the video background's answer on this display: the movie from
    // `frames` in the video slot, sized as asked, and the dim layer above it;
    // the engine's drawable is out of the scene while the movie shows.
    void showVideo(const VideoBackground::Layers& layers, VideoFrameFeed* frames);
    // The movie's item in the video slot; none until the movie first shows.
    VideoFrameItem* videoItem() const { return videoItem_; }

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QQuickItem* videoSlot_;
    DisplaySurfaceDimLayer* dimLayer_;
    DrawableItem* drawable_;
    QQuickItem* tickerSlot_;
    QQuickItem* gardenSlot_;
    VideoFrameItem* videoItem_ = nullptr;
};

} // namespace halcyonite
