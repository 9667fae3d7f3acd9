/*
 * Supplies theme tests with pictures, frames, settings and altered shader sources. Pixels read
 * back are compared and measured in plain loops on the CPU, either as 8-bit values or as floats. A
 * sweep goes through sweepFrames(), which works out a whole FrameContext for each step, and then
 * renderFrames(), which draws them in order through the harness. keepPicture() checks its
 * environment variable itself, while writeScreenshot() writes whenever it is called, so the caller
 * has to ask screenshotsWanted() first.
 */
#include "support/ThemeTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "settings/ThemeControlValues.h"

namespace halcyonite::testing {

Picture pictureOf(const std::vector<Bgra>& pixels, int width, int height)
{
    Picture picture{width, height, {}};
    picture.rgba.reserve(pixels.size());
    for (const Bgra& px : pixels)
        picture.rgba.push_back({px.r / 255.0f, px.g / 255.0f, px.b / 255.0f, px.a / 255.0f});
    return picture;
}

Picture readPicture(const gpu::Texture& target)
{
    const int width = int(target.width());
    const int height = int(target.height());
    // Formats other than rgba32Float pass through 8 bits, where values outside 0 to 1 cannot
    // survive.
    if (target.pixelFormat() != gpu::PixelFormat::rgba32Float)
        return pictureOf(gpu::testing::readBgra(target), width, height);
    Picture picture{width, height, {}};
    picture.rgba.resize(std::size_t(width) * height);
    // 16 bytes a pixel, four floats of four bytes, with rows packed tightly to match the vector's
    // layout.
    target.getBytes(picture.rgba.data(), std::size_t(width) * 16,
                    gpu::Region::make2D(0, 0, target.width(), target.height()), 0);
    return picture;
}

double differingShare(const Picture& a, const Picture& b)
{
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            // A pixel counts once, at its first channel over the threshold; without the break it
            // could count four times and push the share above 1.
            if (std::fabs(a.rgba[i][c] - b.rgba[i][c]) > 2.0f / 255.0f) {
                ++differing;
                break;
            }
        }
    }
    return double(differing) / double(a.rgba.size());
}

PictureStats statsOf(const Picture& picture)
{
    PictureStats stats;
    double sumA = 0, sumA2 = 0, sumL = 0, sumL2 = 0;
    std::size_t visible = 0;
    for (const auto& px : picture.rgba) {
        // One NaN or infinite channel makes this false for good. Such a value also spreads through
        // the sums below, so the means and spreads are meaningful only while `finite` is true.
        for (float v : px)
            stats.finite = stats.finite && std::isfinite(v);
        const double a = px[3];
        // Rec. 709 weights, which add up to 1, applied to the channels as stored: premultiplied
        // white at alpha 0.5 counts as 0.5.
        const double l = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
        sumA += a;
        sumA2 += a * a;
        sumL += l;
        sumL2 += l * l;
        visible += px[3] > 0.02f ? 1 : 0;
    }
    // At least 1, so an empty picture yields zeros instead of zero divided by zero.
    const double n = double(std::max<std::size_t>(picture.rgba.size(), 1));
    stats.meanAlpha = sumA / n;
    // The mean of the squares less the square of the mean. Half the pixels at alpha 0 and half at
    // 1 give 0.5 - 0.25 = 0.25, a spread of 0.5. For an even picture rounding can leave a tiny
    // negative number, which the max keeps out of the square root.
    stats.alphaSpread = std::sqrt(std::max(sumA2 / n - stats.meanAlpha * stats.meanAlpha, 0.0));
    stats.visibleShare = double(visible) / n;
    stats.meanLuminance = sumL / n;
    stats.luminanceSpread = std::sqrt(std::max(sumL2 / n - stats.meanLuminance * stats.meanLuminance, 0.0));
    return stats;
}

void keepPicture(const Picture& picture, const char* folderVariable, const std::string& name, PictureBackdrop backdrop)
{
    const char* folder = std::getenv(folderVariable);
    if (!folder || picture.rgba.empty())
        return;
    QImage out(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto& px = picture.at(x, y);
            // Blends one channel over the opaque grey: premultiplied 0.3 at alpha 0.5 over grey
            // 0.2 gives 0.3 + 0.2 * 0.5 = 0.4, stored as 102. The clamp is for float pictures,
            // whose colours can lie outside 0 to 1.
            auto channel = [&](int c) {
                const float colour = backdrop.premultiplied ? px[c] : px[c] * px[3];
                return std::clamp(int(std::lround((colour + backdrop.grey * (1.0f - px[3])) * 255.0f)), 0, 255);
            };
            out.setPixel(x, y, qRgb(channel(0), channel(1), channel(2)));
        }
    }
    out.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

double differingShare(const std::vector<Bgra>& a, const std::vector<Bgra>& b, int tolerance)
{
    if (a.size() != b.size() || a.empty())
        return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The largest channel difference decides: at a tolerance of 3, differences of 1, 0, 3 and
        // 2 leave the pixel uncounted, while a single 4 counts it.
        const int most = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                                   std::abs(a[i].a - b[i].a)});
        differing += most > tolerance ? 1 : 0;
    }
    return double(differing) / double(a.size());
}

double visibleShare(const std::vector<Bgra>& pixels)
{
    const auto visible = std::count_if(pixels.begin(), pixels.end(), [](const Bgra& px) { return px.a > 8; });
    return pixels.empty() ? 0.0 : double(visible) / double(pixels.size());
}

QImage imageOverBlack(const std::vector<Bgra>& pixels, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Bgra& px = pixels[std::size_t(y) * width + x];
            // Over black the backdrop adds nothing, so the premultiplied colour is already the
            // blended result and alpha can be dropped.
            image.setPixel(x, y, qRgb(px.r, px.g, px.b));
        }
    return image;
}

bool screenshotsWanted()
{
    const char* wanted = std::getenv("HALCYONITE_SCREENSHOTS");
    // Only the exact text "1" counts; "true" or "yes" leaves the screenshots off.
    return wanted && std::string(wanted) == "1";
}

void writeScreenshot(const std::vector<Bgra>& pixels, int width, int height, const std::string& name)
{
    const QString folder = QStringLiteral(HALCYONITE_SOURCE_DIR "/docs/screenshots");
    // QImage::save() does not create missing folders, so the path is made first.
    QDir().mkpath(folder);
    imageOverBlack(pixels, width, height).save(folder + "/" + QString::fromStdString(name) + ".png");
}

std::vector<std::uint8_t> textureBytes(const gpu::Texture& texture)
{
    // Sized for four bytes a pixel and copied without conversion, so the texture's format must be
    // four bytes wide.
    std::vector<std::uint8_t> bytes(std::size_t(texture.width()) * texture.height() * 4);
    texture.getBytes(bytes.data(), std::size_t(texture.width()) * 4,
                     gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0);
    return bytes;
}

std::vector<FrameContext> sweepFrames(const FrameContext& first, const CursorSweep& sweep, double width, double height)
{
    const float dt = 1.0f / 60.0f;
    const QPointF travel = sweep.to - sweep.from;
    // Points per second, the same for all frames: the whole travel over the time of `frames` - 1
    // steps. From 0.3 to 0.6 of 640 points in 6 frames is 192 points in 5/60 s, or 2304 a second.
    // The max keeps a single frame from dividing by zero.
    const QVector2D velocity(float(travel.x() * width / (std::max(sweep.frames - 1, 1) * dt)),
                             float(travel.y() * height / (std::max(sweep.frames - 1, 1) * dt)));
    std::vector<FrameContext> frames;
    for (int i = 0; i < sweep.frames; ++i) {
        // Both ends are included: 6 frames have the shares 0, 0.2, 0.4, 0.6, 0.8 and 1. A single
        // frame stays at `from`.
        const double share = sweep.frames > 1 ? double(i) / (sweep.frames - 1) : 0.0;
        const QPointF at = sweep.from + travel * share;
        FrameContext frame = first;
        frame.dt = dt;
        frame.time = sweep.startTime + float(i) * dt;
        frame.cursor.filteredPosition = QVector2D(float(at.x() * width), float(at.y() * height));
        frame.cursor.globalPosition = frame.cursor.filteredPosition;
        frame.cursor.velocity = velocity;
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<Bgra> renderFrames(RenderHarness& harness, const std::vector<FrameContext>& frames,
                               std::shared_ptr<gpu::Buffer> windowBuffer)
{
    if (!windowBuffer)
        windowBuffer = harness.device().makeBuffer(32);
    for (const FrameContext& frame : frames) {
        harness.renderer().render(harness.surface(), frame, windowBuffer, 0);
        harness.renderer().commandQueue()->waitUntilIdle();
    }
    return harness.readBack();
}

SettingsSnapshot startingSettings(Theme theme)
{
    // Fields not assigned below keep the defaults SettingsSnapshot gives them.
    SettingsSnapshot settings;
    settings.theme = theme;
    const ThemeControlValues controls = ThemeControlValues::defaults(theme);
    settings.masterIntensity = controls.masterIntensity;
    settings.lineBrightness = controls.lineBrightness;
    settings.tint = controls.tint;
    settings.autoPilotEnabled = controls.autoPilotEnabled;
    settings.autoPilotSpeed = defaultAutoPilotSpeed(theme);
    return settings;
}

std::vector<gpu::ShaderSource> shippedShadersWithout(const std::string& function)
{
    auto files = gpu::Library::readFolder(":/shaders");
    // The marker must start a line and the name must end at white space or the line's end, so
    // withdrawing "glow" leaves "glowEdge" alone. The name enters the pattern unescaped and has to
    // be a plain identifier.
    const QRegularExpression marker(
        QStringLiteral("^(//@(compute|vertex|fragment)\\s+)%1(?=\\s|$)").arg(QString::fromStdString(function)),
        QRegularExpression::MultilineOption);
    int renamed = 0;
    for (auto& file : files) {
        QString text = QString::fromStdString(file.text);
        if (text.contains(marker)) {
            // The captured start of the line is kept: "//@compute glow" becomes "//@compute
            // glow_withdrawn".
            text.replace(marker, QStringLiteral("\\1%1_withdrawn").arg(QString::fromStdString(function)));
            file.text = text.toStdString();
            ++renamed;
        }
    }
    // Counts files, not markers. Zero means that no marker bears the name; the failure is recorded
    // and the sources are still returned.
    EXPECT_EQ(renamed, 1) << function;
    return files;
}

} // namespace halcyonite::testing
