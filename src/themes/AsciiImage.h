#pragma once
// The user's picture for the ASCII theme's image mode: read from the path in
// the settings (a regular file of at most 64 MiB, see ImageFileGuard),
// decoded, and measured for automatic levels: a black and a white point at
// the darkest and brightest 2 % of the pixels, and a gamma that brings the
// picture's mean brightness to one half.
//
// Blocking work: the ASCII engine runs load() on a worker thread.

#include <QImage>
#include <QSize>
#include <QString>

#include <array>

#include "platform/Expected.h"

namespace halcyonite {

// Black point, white point, gamma and a 0, as the uniform block carries them.
using AsciiImageLevels = std::array<float, 4>;
inline constexpr AsciiImageLevels kNeutralAsciiImageLevels{0.0f, 1.0f, 1.0f, 0.0f};

struct AsciiImage {
    QImage image; // RGBA, premultiplied, ready for upload
    QSize size;   // the picture's own pixel size
    AsciiImageLevels levels = kNeutralAsciiImageLevels;

    // The picture at `path` with its levels, or why there is none.
    static platform::Expected<AsciiImage> load(const QString& path);

    // The automatic levels of `image` (transparent pixels count as black).
    static AsciiImageLevels autoLevels(const QImage& image);
};

} // namespace halcyonite
