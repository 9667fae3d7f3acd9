/*
 * Describes a pixel format as planes, divisors and byte orders, and builds the matrix that turns
 * its sampled bytes into RGB. The three helpers each fill in one family of layouts, and the format
 * switch picks a helper and its channel order. The matrix code asks that same switch whether a
 * format is YUV at all, so a format added there also gets its colour handling. Nothing here keeps
 * state.
 */
#include "engine/VideoPlaneLayout.h"

namespace halcyonite {

namespace {

using Sampling = VideoPlaneLayout::Sampling;

// 4:2:0: chroma planes half as wide and half as high.
VideoPlaneLayout planar(std::array<int, 3> order)
{
    VideoPlaneLayout layout;
    layout.sampling = Sampling::threePlanes;
    layout.planeCount = 3;
    layout.planes = {{{1, 1, 1}, {1, 2, 2}, {1, 2, 2}}};
    layout.planeOrder = order;
    return layout;
}

VideoPlaneLayout semiPlanar(Sampling sampling)
{
    VideoPlaneLayout layout;
    layout.sampling = sampling;
    layout.planeCount = 2;
    // A chroma texel holds both samples, so a 1920x1080 picture has 960x540 chroma texels of two
    // bytes, 1920 bytes a row.
    layout.planes = {{{1, 1, 1}, {2, 2, 2}, {}}};
    return layout;
}

// Qt names these formats by their bytes in memory, first byte first.
VideoPlaneLayout packed(std::array<int, 3> rgbOrder, Sampling sampling = Sampling::packedRgb)
{
    VideoPlaneLayout layout;
    layout.sampling = sampling;
    layout.planeCount = 1;
    layout.planes = {{{4, 1, 1}, {}, {}}};
    layout.rgbOrder = rgbOrder;
    return layout;
}

} // namespace

std::optional<VideoPlaneLayout> VideoPlaneLayout::of(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P: return planar({0, 1, 2});
    case QVideoFrameFormat::Format_YV12: return planar({0, 2, 1});
    case QVideoFrameFormat::Format_NV12: return semiPlanar(Sampling::interleavedUV);
    case QVideoFrameFormat::Format_NV21: return semiPlanar(Sampling::interleavedVU);
    // Byte 0 is alpha, so Y, U and V sit in bytes 1, 2 and 3.
    case QVideoFrameFormat::Format_AYUV: return packed({1, 2, 3}, Sampling::packedYuv);
    case QVideoFrameFormat::Format_RGBA8888:
    // Formats with alpha and with a padding byte share a layout, as it records only where the
    // three colour channels are.
    case QVideoFrameFormat::Format_RGBX8888: return packed({0, 1, 2});
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRX8888: return packed({2, 1, 0});
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_XRGB8888: return packed({1, 2, 3});
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888: return packed({3, 2, 1});
    default: return std::nullopt;
    }
}

QSize VideoPlaneLayout::planeSize(const QSize& picture, const Plane& plane)
{
    // Adding the divisor less one rounds up: a 1919 pixel wide picture gets (1919 + 1) / 2 = 960
    // chroma columns, so its last column still has chroma.
    return {(picture.width() + plane.widthDivisor - 1) / plane.widthDivisor,
            (picture.height() + plane.heightDivisor - 1) / plane.heightDivisor};
}

QMatrix4x4 VideoPlaneLayout::colourMatrix(const QVideoFrameFormat& format)
{
    // Packed RGB and formats without a layout get the identity matrix, which leaves colours as
    // they are.
    if (!of(format.pixelFormat()) || of(format.pixelFormat())->sampling == Sampling::packedRgb)
        return {};
    // The luma weights of red and blue.
    float kr = 0.299f;
    float kb = 0.114f;
    QVideoFrameFormat::ColorSpace space = format.colorSpace();
    if (space == QVideoFrameFormat::ColorSpace_Undefined)
        space = format.frameHeight() > 576 ? QVideoFrameFormat::ColorSpace_BT709 : QVideoFrameFormat::ColorSpace_BT601;
    switch (space) {
    case QVideoFrameFormat::ColorSpace_BT709:
        kr = 0.2126f;
        kb = 0.0722f;
        break;
    case QVideoFrameFormat::ColorSpace_BT2020:
        kr = 0.2627f;
        kb = 0.0593f;
        break;
    // Any other colour space keeps the BT.601 weights set above.
    default: break;
    }
    const float kg = 1.0f - kr - kb;
    // Y' in 0...1 and Cb, Cr in -0.5...0.5 from the stored bytes.
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    // In video range byte 16 gives 16/219 - 16/219 = 0 and byte 235 gives 219/219 = 1.
    const float yScale = full ? 1.0f : 255.0f / 219.0f;
    const float yOffset = full ? 0.0f : -16.0f / 219.0f;
    const float cScale = full ? 1.0f : 255.0f / 224.0f;
    const float cOffset = -128.0f / 255.0f * cScale;

    const float rFromCr = 2.0f * (1.0f - kr);
    const float bFromCb = 2.0f * (1.0f - kb);
    // Green is what remains of luma once the weighted red and blue are taken out, hence the
    // division by its own weight.
    const float gFromCb = -bFromCb * kb / kg;
    const float gFromCr = -rFromCr * kr / kg;

    // Columns: Y, Cb, Cr, 1 (the stored bytes in 0...1).
    const auto row = [&](float fromCb, float fromCr) {
        // The chroma offset is folded into the constant column, so the shader needs no separate
        // subtraction.
        return QVector4D(yScale, fromCb * cScale, fromCr * cScale, yOffset + (fromCb + fromCr) * cOffset);
    };
    QMatrix4x4 matrix;
    matrix.setRow(0, row(0.0f, rFromCr));
    matrix.setRow(1, row(gFromCb, gFromCr));
    matrix.setRow(2, row(bFromCb, 0.0f));
    matrix.setRow(3, QVector4D(0, 0, 0, 1));
    return matrix;
}

} // namespace halcyonite
