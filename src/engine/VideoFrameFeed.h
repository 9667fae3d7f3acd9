#pragma once
// The newest picture of the one movie player, for every desktop window.
//
// Qt 6.4 lets a player feed one video output only, while the background
// shows on every display: the player hands each frame here once, it is
// turned into an image once (scaled down when it is larger than the quality
// preset allows), and each display's VideoFrameItem draws that same image.
// The image outlives the player, so a window made after a rebuild shows the
// movie at once.
//
// Main thread only.

#include <QImage>
#include <QObject>
#include <QSize>

class QVideoFrame;

namespace halcyonite {

class VideoFrameFeed : public QObject {
    Q_OBJECT

public:
    explicit VideoFrameFeed(QObject* parent = nullptr);

    // Frames larger than this are scaled down (turned to match a portrait
    // frame); an empty size: never.
    void setMaximumResolution(const QSize& size) { maximumResolution_ = size; }
    QSize maximumResolution() const { return maximumResolution_; }

    // A new frame from the player; an empty frame keeps the last picture.
    void present(const QVideoFrame& frame);
    void presentImage(QImage image);

    const QImage& image() const { return image_; }
    // Counts the pictures so far; a view redraws when it changes.
    quint64 serial() const { return serial_; }

    // The size a frame is shown at under the cap.
    static QSize boundedSize(const QSize& frame, const QSize& maximum);

signals:
    void frameArrived();

private:
    QSize maximumResolution_;
    QImage image_;
    quint64 serial_ = 0;
};

} // namespace halcyonite
