/*
 * Loads a picture for the ASCII theme and derives black, white and gamma levels from its
 * brightness. The levels come from a 256-bin histogram and the mean, both gathered in one pass
 * over the pixels. Failures to read or convert are returned to the caller, while autoLevels
 * answers an unusable image with the neutral levels.
 */
#include "themes/AsciiImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/ImageFileGuard.h"

namespace halcyonite {
namespace {

// The first bin at which the running count reaches `target` pixels; bin 0
// when the target is 0, `none` when no bin reaches it.
int binReaching(const std::array<std::uint64_t, 256>& histogram, std::uint64_t target, int none)
{
    if (target == 0)
        return 0;
    std::uint64_t running = 0;
    for (int bin = 0; bin < 256; ++bin) {
        running += histogram[std::size_t(bin)];
        if (running >= target)
            return bin;
    }
    return none;
}

} // namespace

platform::Expected<AsciiImage> AsciiImage::load(const QString& path)
{
    auto picture = platform::ImageFileGuard::readImage(path);
    if (!picture)
        return platform::Expected<AsciiImage>::failure(picture.error());
    AsciiImage loaded;
    loaded.image = picture->image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (loaded.image.isNull())
        return platform::Expected<AsciiImage>::failure("cannot convert " + path.toStdString());
    loaded.size = picture->sourceSize;
    loaded.levels = autoLevels(loaded.image);
    return loaded;
}

AsciiImageLevels AsciiImage::autoLevels(const QImage& source)
{
    if (source.isNull() || source.width() < 1 || source.height() < 1)
        return kNeutralAsciiImageLevels;
    // Fixes the layout at four bytes a pixel in R, G, B, A order, which the indexing below relies
    // on.
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return kNeutralAsciiImageLevels;

    std::array<std::uint64_t, 256> histogram{};
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar* px = row + x * 4;
            const float r = px[0] / 255.0f;
            const float g = px[1] / 255.0f;
            const float b = px[2] / 255.0f;
            // The colours are premultiplied, so transparency darkens: half-transparent white
            // counts as about 0.5.
            const float luminance = std::clamp(0.299f * r + 0.587f * g + 0.114f * b, 0.0f, 1.0f);
            ++histogram[std::size_t(std::min(int(std::floor(luminance * 255.0f)), 255))];
            sum += luminance;
        }
    }
    const float pixels = float(image.width()) * float(image.height());
    // Ignores roughly the darkest and brightest 2%: for 10000 pixels the targets are 200 and 9800.
    // Below 50 pixels the first target truncates to 0 and black is 0.
    float black = float(binReaching(histogram, std::uint64_t(pixels * 0.02f), 0)) / 255.0f;
    float white = float(binReaching(histogram, std::uint64_t(pixels * 0.98f), 255)) / 255.0f;
    // Widens a nearly flat range: black and white both at 0.5 become 0.3 and 0.7.
    if (white - black < 0.08f) {
        const float middle = (black + white) * 0.5f;
        black = std::max(middle - 0.2f, 0.0f);
        white = std::min(middle + 0.2f, 1.0f);
    }
    const float range = std::max(white - black, 0.001f);
    float x = (float(sum / double(pixels)) - black) / range;
    // Keeps x off 0 and 1, where the logarithm is infinite or makes the division below fail.
    x = x >= 0.999f ? 0.999f : std::max(x, 0.001f);
    // The exponent that takes x to 0.5, within limits: x = 0.5 gives 1, while 0.25 gives 0.5,
    // raised to 0.6.
    const float gamma = std::clamp(-0.6931472f / std::log(x), 0.6f, 1.8f);
    return {black, white, gamma, 0.0f};
}

} // namespace halcyonite
