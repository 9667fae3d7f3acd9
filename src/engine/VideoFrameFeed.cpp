/*
 * Keeps the newest picture either as a decoded frame or as a finished image. Both ways in replace
 * the stored state under the mutex, then raise the serial and signal the views. A decoded frame
 * becomes an image only when image() asks.
 */
#include "engine/VideoFrameFeed.h"

#include "engine/FrameLog.h"
#include "engine/VideoFrameTextures.h"

namespace halcyonite {

VideoFrameFeed::VideoFrameFeed(QObject* parent) : QObject(parent), textures_(std::make_shared<VideoFrameTextures>()) {}

VideoFrameFeed::~VideoFrameFeed() = default;

void VideoFrameFeed::present(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    qCDebug(frameLog, "%s", decodedFrameLine);
    if (!VideoFrameTextures::converts(frame)) {
        presentImage(frame.toImage());
        return;
    }
    {
        const std::lock_guard lock(imageMutex_);
        frame_ = frame;
        pictureSize_ = boundedSize(frame.size(), maximumResolution_);
        // Without this reset, image() would go on returning the previous picture.
        image_ = QImage();
        imageMade_ = false;
    }
    ++serial_;
    emit frameArrived();
}

void VideoFrameFeed::presentImage(QImage image)
{
    if (image.isNull())
        return;
    image = boundedImage(std::move(image));
    {
        const std::lock_guard lock(imageMutex_);
        // An invalid frame() tells the views to draw image() instead.
        frame_ = QVideoFrame();
        pictureSize_ = image.size();
        image_ = std::move(image);
        imageMade_ = true;
    }
    ++serial_;
    emit frameArrived();
}

QImage VideoFrameFeed::image() const
{
    const std::lock_guard lock(imageMutex_);
    if (!imageMade_ && frame_.isValid()) {
        image_ = boundedImage(frame_.toImage());
        // Set even if the conversion gave a null image, so it is not retried on every call.
        imageMade_ = true;
    }
    return image_;
}

QImage VideoFrameFeed::boundedImage(QImage image) const
{
    const QSize bounded = boundedSize(image.size(), maximumResolution_);
    // `bounded` already has the right proportions, so the aspect ratio need not be kept again.
    if (bounded != image.size())
        image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QSize VideoFrameFeed::boundedSize(const QSize& frame, const QSize& maximum)
{
    if (maximum.isEmpty() || frame.isEmpty())
        return frame;
    // The cap is a landscape box; a portrait movie gets the same box upright.
    const QSize box = frame.height() > frame.width() ? maximum.transposed() : maximum;
    if (frame.width() <= box.width() && frame.height() <= box.height())
        return frame;
    // 3840x1600 under 1920x1080 becomes 1920x800. A 4000x1 frame would round to height 0, hence
    // the minimum of 1.
    return frame.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace halcyonite
