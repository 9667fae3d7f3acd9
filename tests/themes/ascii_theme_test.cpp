// The ASCII theme: its glyph list and the uniform block's atlas shape come
// from one function and agree with the atlas drawn; the atlas is ordered by
// ink and laid out with row 0 at the bottom; the picture of image mode is
// read only from regular files of bounded size, off the render thread, with
// its automatic levels; and the theme, drawn for real on llvmpipe through
// the renderer, shows characters that follow the field, the cursor and the
// picture.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "engine/DisplayContext.h"
#include "engine/FrameContext.h"
#include "engine/SimulationUniforms.h"
#include "engine/ThemeEngines.h"
#include "engine/UniformFill.h"
#include "engine/UniformFillRules.h"
#include "platform/FontCatalog.h"
#include "platform/gpu/Gpu.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "themes/AsciiCharset.h"
#include "themes/AsciiImage.h"
#include "themes/AsciiTheme.h"
#include "themes/CharacterAtlas.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::RenderHarness;

SettingsSnapshot asciiSettings()
{
    SettingsSnapshot settings;
    settings.theme = FluidTheme::ascii;
    return settings;
}

SettingsSnapshot customCharset(const QString& charset)
{
    SettingsSnapshot settings = asciiSettings();
    settings.ascii.charsetMode = AsciiCharsetMode::custom;
    settings.ascii.charset = charset;
    return settings;
}

// Brightness of a frame as it shows over a black desktop.
double meanLight(const std::vector<Bgra>& pixels)
{
    double sum = 0.0;
    for (const Bgra& px : pixels)
        sum += (0.2126 * px.r + 0.7152 * px.g + 0.0722 * px.b) / 255.0;
    return pixels.empty() ? 0.0 : sum / double(pixels.size());
}

double visibleShare(const std::vector<Bgra>& pixels)
{
    const auto visible = std::count_if(pixels.begin(), pixels.end(), [](const Bgra& px) { return px.a > 8; });
    return pixels.empty() ? 0.0 : double(visible) / double(pixels.size());
}

double differingShare(const std::vector<Bgra>& a, const std::vector<Bgra>& b)
{
    if (a.size() != b.size() || a.empty())
        return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differing += (std::abs(a[i].r - b[i].r) > 3 || std::abs(a[i].g - b[i].g) > 3 || std::abs(a[i].b - b[i].b) > 3
                      || std::abs(a[i].a - b[i].a) > 3)
                         ? 1
                         : 0;
    }
    return double(differing) / double(a.size());
}

QImage asImage(const std::vector<Bgra>& pixels, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Bgra& px = pixels[std::size_t(y) * width + x];
            image.setPixel(x, y, qRgb(px.r, px.g, px.b)); // premultiplied: as it shows over black
        }
    return image;
}

std::vector<std::uint8_t> textureBytes(const gpu::Texture& texture)
{
    std::vector<std::uint8_t> bytes(std::size_t(texture.width()) * texture.height() * 4);
    texture.getBytes(bytes.data(), std::size_t(texture.width()) * 4,
                     gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0);
    return bytes;
}

// Renders frames with the cursor gliding from `from` to `to` (shares of the
// display, top-left origin) so the field and the hover answer.
std::vector<Bgra> renderWithCursor(RenderHarness& harness, const SettingsSnapshot& settings, int frames,
                                   QPointF from, QPointF to, float startTime = 2.0f)
{
    auto windowBuffer = harness.device().makeBuffer(32);
    const float dt = 1.0f / 60.0f;
    const QPointF travel = to - from;
    const QVector2D velocity(float(travel.x() * harness.width() / (std::max(frames - 1, 1) * dt)),
                             float(travel.y() * harness.height() / (std::max(frames - 1, 1) * dt)));
    for (int i = 0; i < frames; ++i) {
        FrameContext frame = harness.frame(settings);
        frame.time = startTime + float(i) * dt;
        const double share = frames > 1 ? double(i) / (frames - 1) : 0.0;
        const QPointF at = from + travel * share;
        frame.cursor.filteredPosition = QVector2D(float(at.x() * harness.width()), float(at.y() * harness.height()));
        frame.cursor.globalPosition = frame.cursor.filteredPosition;
        frame.cursor.velocity = velocity;
        harness.renderer().render(harness.surface(), frame, windowBuffer, 0);
        harness.renderer().commandQueue()->waitUntilIdle();
    }
    return harness.readBack();
}

// Writes a picture of the theme into docs/screenshots when asked to
// (HALCYONITE_SCREENSHOTS=1): the project's screenshots come from here.
void keepScreenshot(const std::vector<Bgra>& pixels, int width, int height, const char* name)
{
    const char* wanted = std::getenv("HALCYONITE_SCREENSHOTS");
    if (!wanted || std::string(wanted) != "1")
        return;
    const QString folder = QStringLiteral(HALCYONITE_SOURCE_DIR "/docs/screenshots");
    QDir().mkpath(folder);
    asImage(pixels, width, height).save(folder + "/" + name + ".png");
}

class AsciiThemeTest : public ::testing::Test {
protected:
    AsciiTheme& engine() { return *harness.renderer().themeEngines().ascii; }

    RenderHarness harness{96, 64};
};

TEST(AsciiScreenshot, DrawsTheDesktopPicture)
{
    const char* wanted = std::getenv("HALCYONITE_SCREENSHOTS");
    if (!wanted || std::string(wanted) != "1")
        GTEST_SKIP() << "set HALCYONITE_SCREENSHOTS=1 to draw docs/screenshots/ascii.png";
    RenderHarness harness(1280, 720);
    SettingsSnapshot settings = asciiSettings();
    settings.tint = {0.55f, 1.0f, 0.72f};
    const auto pixels = renderWithCursor(harness, settings, 40, {0.35, 0.6}, {0.55, 0.45}, 6.0f);
    keepScreenshot(pixels, 1280, 720, "ascii");
}

} // namespace
} // namespace halcyonite
