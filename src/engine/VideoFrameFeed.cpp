#include "engine/VideoFrameFeed.h"

#include <QVideoFrame>

namespace halcyonite {

VideoFrameFeed::VideoFrameFeed(QObject* parent) : QObject(parent) {}

void VideoFrameFeed::present(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    presentImage(frame.toImage());
}

void VideoFrameFeed::presentImage(QImage image)
{
    if (image.isNull())
        return;
    const QSize bounded = boundedSize(image.size(), maximumResolution_);
    if (bounded != image.size())
        image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image_ = std::move(image);
    ++serial_;
    emit frameArrived();
}

QSize VideoFrameFeed::boundedSize(const QSize& frame, const QSize& maximum)
{
    if (maximum.isEmpty() || frame.isEmpty())
        return frame;
    // The cap is a landscape box; a portrait movie gets the same box upright.
    const QSize box = frame.height() > frame.width() ? maximum.transposed() : maximum;
    if (frame.width() <= box.width() && frame.height() <= box.height())
        return frame;
    return frame.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace halcyonite
