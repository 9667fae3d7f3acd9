#pragma once
// The video layer of one desktop window: draws the feed's newest picture,
// filling the window (cut to fit) or fitted inside it, as the sizing mode
// says (VideoFramePlacement). One per display, all on the same feed; a
// frame the GPU reads is uploaded (or, shown smaller, converted) once for
// all of them and drawn by each in one pass, and nothing is uploaded or
// converted while no new frame comes.

#include "settings/ThemeOptions.h"

#include <QPointer>
#include <QQuickItem>

class QSGSimpleTextureNode;

namespace halcyonite {

class VideoPlanesNode;
class VideoFrameFeed;

class VideoFrameItem : public QQuickItem {
    Q_OBJECT

public:
    explicit VideoFrameItem(QQuickItem* parent = nullptr);

    void setFeed(VideoFrameFeed* feed);
    VideoFrameFeed* feed() const;
    void setScaleMode(VideoScaleMode mode);
    VideoScaleMode scaleMode() const { return scaleMode_; }

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    VideoPlanesNode* planesNode(QSGNode* oldNode);
    QSGSimpleTextureNode* pictureNode(QSGNode* oldNode);
    QSGSimpleTextureNode* imageNode(QSGNode* oldNode);

    QPointer<VideoFrameFeed> feed_;
    QMetaObject::Connection feedConnection_;
    VideoScaleMode scaleMode_ = VideoScaleMode::fill;
    quint64 shownSerial_ = 0;
};

} // namespace halcyonite
