#pragma once
// The part of a picture that holds any ink: the smallest rectangle of an
// area holding every pixel whose alpha is not zero. Emoji are cropped to
// it, and theme shaders skip reads that can only find a clear texel.

#include <QImage>
#include <QRect>

namespace halcyonite::platform {

// `image` is a 32-bit picture with alpha (QImage::Format_ARGB32 or
// QImage::Format_ARGB32_Premultiplied); `area` lies inside it. The result is
// in the image's coordinates and null when the area holds no ink.
QRect inkedArea(const QImage& image, const QRect& area);

} // namespace halcyonite::platform
