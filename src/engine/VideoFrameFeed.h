#pragma once
// The newest picture of the one movie player, for every desktop window.
//
// Qt 6.4 lets a player feed one video output only, while the background
// shows on every display: the player hands each frame here once, and each
// display's VideoFrameItem draws that same frame. Frames in a format the
// video layer converts itself (VideoPlaneLayout) stay as decoded: the first
// window to draw a new one turns it into a texture on the GPU for all
// (VideoFrameTextures). Other frames are turned into an image here, at once
// (a render and a read-back in Qt Multimedia, the slow way). Either way the
// picture is shown at most at the quality preset's size. The frame outlives
// the player, so a window made after a rebuild shows the movie at once.
//
// Main thread, except that windows read the frame and the textures while
// the main thread waits for their sync.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QVideoFrame>

#include <memory>
#include <mutex>

namespace halcyonite {

class VideoFrameTextures;

class VideoFrameFeed : public QObject {
    Q_OBJECT

public:
    explicit VideoFrameFeed(QObject* parent = nullptr);
    ~VideoFrameFeed() override;

    // Frames larger than this are shown smaller (turned to match a portrait
    // frame); an empty size: never.
    void setMaximumResolution(const QSize& size) { maximumResolution_ = size; }
    QSize maximumResolution() const { return maximumResolution_; }

    // A new frame from the player; an empty frame keeps the last picture.
    void present(const QVideoFrame& frame);
    void presentImage(QImage image);

    // The frame as decoded, when the GPU converts it; invalid otherwise.
    const QVideoFrame& frame() const { return frame_; }
    // The size the newest picture is shown at; empty before the first.
    QSize pictureSize() const { return pictureSize_; }
    // The newest picture as an image (made on first request for a frame the
    // GPU converts). Null before the first.
    QImage image() const;
    // Counts the pictures so far; a view redraws when it changes.
    quint64 serial() const { return serial_; }
    // Shared by every window, and kept by each for as long as it shows one.
    const std::shared_ptr<VideoFrameTextures>& textures() const { return textures_; }

    // The size a frame is shown at under the cap.
    static QSize boundedSize(const QSize& frame, const QSize& maximum);

signals:
    void frameArrived();

private:
    QImage boundedImage(QImage image) const;

    QSize maximumResolution_;
    QVideoFrame frame_;
    QSize pictureSize_;
    mutable std::mutex imageMutex_;
    mutable QImage image_;
    mutable bool imageMade_ = false;
    quint64 serial_ = 0;
    std::shared_ptr<VideoFrameTextures> textures_;
};

} // namespace halcyonite
