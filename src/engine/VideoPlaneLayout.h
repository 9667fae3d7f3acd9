#pragma once
// How a decoded movie frame's planes become textures, for the pixel formats
// the video layer converts itself: which planes there are, how large each is
// next to the picture, how many bytes a texel holds, and how the shader
// turns them into colour. A format not listed here has no layout; its frames
// are turned into images by Qt Multimedia instead (slower: a render and a
// read-back per frame).

#include <QMatrix4x4>
#include <QSize>
#include <QVideoFrameFormat>

#include <array>
#include <optional>

namespace halcyonite {

struct VideoPlaneLayout {
    // How the fragment shader reads the planes.
    enum class Sampling : int {
        threePlanes = 0,   // Y, U, V each in its own plane (one byte a texel)
        interleavedUV = 1, // Y, then U and V side by side (two bytes a texel)
        interleavedVU = 2, // Y, then V and U side by side
        packedRgb = 3,     // one plane of four bytes a texel, colour channels by `rgbOrder`
        packedYuv = 4,     // one plane of four bytes a texel, Y, U, V by `rgbOrder`
    };

    struct Plane {
        int bytesPerTexel = 1; // 1, 2 or 4
        int widthDivisor = 1;  // the plane's size is the picture's divided by these, rounded up
        int heightDivisor = 1;
    };

    Sampling sampling = Sampling::threePlanes;
    int planeCount = 0;
    std::array<Plane, 3> planes{};
    // For threePlanes: which frame plane holds Y, U and V (YV12 stores V first).
    std::array<int, 3> planeOrder{0, 1, 2};
    // For packedRgb: the byte (0...3) of each texel that holds red, green and
    // blue; for packedYuv: Y, U and V.
    std::array<int, 3> rgbOrder{0, 1, 2};

    static std::optional<VideoPlaneLayout> of(QVideoFrameFormat::PixelFormat format);

    static QSize planeSize(const QSize& picture, const Plane& plane);

    // From the planes' bytes (0...1) to RGB, for the format's colour space
    // and range. A colour space that is not given is taken from the height,
    // as players do: BT.709 above 576 lines, BT.601 up to there; a range
    // that is not given is the usual video range (16...235).
    static QMatrix4x4 colourMatrix(const QVideoFrameFormat& format);
};

} // namespace halcyonite
