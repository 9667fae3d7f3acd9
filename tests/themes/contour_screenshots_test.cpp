// Screenshots of themes as the main window's preview shows them: the engine's
// renderer on llvmpipe, the theme's starting settings, a cursor drifting over
// the screen, a few seconds into the animation. Any theme the renderer draws
// can be photographed; scripts/screenshots.sh names the themes and the folder.
//
//   HALCYONITE_SCREENSHOT_THEMES="contour math"   theme raw values
//   HALCYONITE_SCREENSHOT_DIR=docs/screenshots    writes <dir>/<theme>.png
//   HALCYONITE_SCREENSHOT_SIZE=640x360            optional
//
// Without those variables it photographs the contour family small into a
// temporary folder and checks what it wrote, so the tool keeps working.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector2D>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/FrameContext.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "settings/EnumTable.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "support/ThemeTestSupport.h"
#include "themes/AsciiTheme.h"
#include "themes/LiquidGlassTheme.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::RenderHarness;
using testing::startingSettings;

struct ScreenshotRequest {
    QStringList themes;
    QString folder;
    std::uint32_t width = 640;
    std::uint32_t height = 360;
};

// The cursor on a slow loop right of the middle, in display points.
CursorState cursorAt(float time, float width, float height)
{
    const auto at = [&](float t) {
        return QVector2D(width * (0.6f + 0.12f * std::cos(0.7f * t)), height * (0.45f + 0.14f * std::sin(0.9f * t)));
    };
    CursorState cursor;
    cursor.globalPosition = at(time);
    cursor.filteredPosition = cursor.globalPosition;
    const float h = 1.0f / 60.0f;
    cursor.velocity = (at(time) - at(time - h)) / h;
    cursor.acceleration = (cursor.velocity - (at(time - h) - at(time - 2 * h)) / h) / h;
    return cursor;
}

// Renders `settings` on the preview for two seconds of frames ending at 30 s
// and returns the last frame, opaque.
QImage photograph(RenderHarness& harness, const SettingsSnapshot& settings)
{
    harness.renderer().sharedFieldBuilder().resetAllResources();
    DisplayContext preview = harness.surface().context;
    preview.id = DisplayContext::previewDisplayID;
    const auto windowBuffer = harness.device().makeBuffer(32);
    const int frames = 120;
    for (int i = 0; i < frames; ++i) {
        FrameContext frame = harness.frame(settings);
        frame.time = 30.0f - float(frames - 1 - i) / 60.0f;
        frame.cursor = cursorAt(frame.time, float(harness.width()), float(harness.height()));
        harness.renderer().renderPreview(harness.previewLayer(), preview, frame, windowBuffer, 0);
    }
    const std::vector<Bgra> pixels = harness.readBack(true);
    if (pixels.size() != std::size_t{harness.width()} * harness.height())
        return {};
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), int(harness.width()), int(harness.height()),
                 QImage::Format_ARGB32);
    return image.convertToFormat(QImage::Format_RGB32);
}

std::optional<ScreenshotRequest> requestFromEnvironment()
{
    const QString themes = qEnvironmentVariable("HALCYONITE_SCREENSHOT_THEMES");
    const QString folder = qEnvironmentVariable("HALCYONITE_SCREENSHOT_DIR");
    if (themes.trimmed().isEmpty() || folder.isEmpty())
        return std::nullopt;
    ScreenshotRequest request;
    request.themes = themes.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    request.folder = folder;
    const QStringList size = qEnvironmentVariable("HALCYONITE_SCREENSHOT_SIZE").split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toUInt() > 0 && size[1].toUInt() > 0) {
        request.width = size[0].toUInt();
        request.height = size[1].toUInt();
    }
    return request;
}

// Photographs every requested theme; returns the files written.
QStringList takeScreenshots(const ScreenshotRequest& request)
{
    QStringList written;
    RenderHarness harness(request.width, request.height);
    QDir().mkpath(request.folder);
    for (const QString& name : request.themes) {
        const auto theme = parseEnum<Theme>(name.toStdString());
        if (!theme) {
            ADD_FAILURE() << "no theme is called \"" << name.toStdString() << "\"";
            continue;
        }
        const QImage image = photograph(harness, startingSettings(*theme));
        const QString path = QDir(request.folder).filePath(name + QStringLiteral(".png"));
        if (image.isNull() || !image.save(path)) {
            ADD_FAILURE() << "could not photograph " << name.toStdString() << " into " << path.toStdString();
            continue;
        }
        written << path;
    }
    return written;
}

TEST(ContourScreenshots, PhotographsTheRequestedThemes)
{
    if (const auto request = requestFromEnvironment()) {
        const QStringList written = takeScreenshots(*request);
        EXPECT_EQ(written.size(), request->themes.size());
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScreenshotRequest request{{"contour", "math", "helix", "tide", "space"}, folder.path(), 96, 54};
    const QStringList written = takeScreenshots(request);
    ASSERT_EQ(written.size(), 5);
    for (const QString& path : written) {
        SCOPED_TRACE(path.toStdString());
        const QImage image(path);
        ASSERT_EQ(image.size(), QSize(96, 54));
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += qGray(image.pixel(x, y)) > 16;
        EXPECT_GT(lit, 54) << "an empty picture";
    }
}

// The themes that do the most work a pixel are the ones whose shaders get
// reworked for speed; their pictures must stay as photographed. A changed
// order of summation moves a channel by a level or two at a few pixels, a
// wrong bound or a lost sample loses or moves whole items. The pictures in
// fixtures/ are this tool's own at 320 x 180 (small, so the test stays
// quick on a software rasteriser): each theme with its starting settings,
// and a few settings those leave out that take other paths through a
// shader. Photograph them anew only for a change that is meant to be seen:
// with HALCYONITE_FIXTURE_DIR set, the test writes what it rendered there
// under the fixture's name.
struct Photograph {
    const char* fixture; // fixtures/<fixture>.png
    Theme theme;
    void (*change)(SettingsSnapshot&) = nullptr;
    bool asciiPicture = false; // the ASCII theme shades sourcePicture()
    bool glassPicture = false; // liquid glass lies over sourcePicture()
};

// A picture narrower than the display, so the characters stop at its sides;
// hues and light vary across it.
QImage sourcePicture()
{
    QImage picture(40, 32, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x * 5, 220 - y * 6, 60 + (x * y) % 170));
    return picture;
}

std::ostream& operator<<(std::ostream& out, const Photograph& photograph)
{
    return out << photograph.fixture;
}

class ThemeLikeItsScreenshot : public ::testing::TestWithParam<Photograph> {};

TEST_P(ThemeLikeItsScreenshot, RendersAsTheScreenshotShows)
{
    const Photograph& wanted = GetParam();
    const QString name = QString::fromLatin1(wanted.fixture);
    const QImage expected =
        QImage(QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/themes/fixtures/") + name + QStringLiteral(".png"))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull());
    RenderHarness harness(std::uint32_t(expected.width()), std::uint32_t(expected.height()));
    SettingsSnapshot settings = startingSettings(wanted.theme);
    if (wanted.change)
        wanted.change(settings);
    QTemporaryDir pictureFolder;
    if (wanted.asciiPicture) {
        settings.ascii.mode = AsciiContentMode::image;
        settings.ascii.imagePath = pictureFolder.filePath(QStringLiteral("source.png"));
        ASSERT_TRUE(sourcePicture().save(settings.ascii.imagePath));
        // The picture is decoded off the render thread; every frame shows it.
        auto& ascii = const_cast<AsciiTheme&>(*harness.renderer().themeEngines().ascii);
        ascii.updateResources(settings);
        ascii.finishImageLoad();
    }
    if (wanted.glassPicture) {
        settings.liquidGlass.imagePath = pictureFolder.filePath(QStringLiteral("source.png"));
        ASSERT_TRUE(sourcePicture().save(settings.liquidGlass.imagePath));
        auto& glass = const_cast<LiquidGlassTheme&>(*harness.renderer().themeEngines().liquidGlass);
        glass.updateResources(settings);
        ASSERT_TRUE(glass.finishLoadingImage(std::chrono::seconds(20)));
    }
    const QImage actual = photograph(harness, settings);
    ASSERT_EQ(actual.size(), expected.size());
    if (const QString folder = qEnvironmentVariable("HALCYONITE_FIXTURE_DIR"); !folder.isEmpty())
        EXPECT_TRUE(QDir().mkpath(folder) && actual.save(QDir(folder).filePath(name + QStringLiteral(".png"))));

    int worst = 0;
    long long off = 0; // pixels with a channel more than two levels away
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e))});
            worst = std::max(worst, d);
            off += d > 2;
        }
    }
    const long long pixels = static_cast<long long>(actual.width()) * actual.height();
    EXPECT_LE(off * 1000, pixels) << off << " of " << pixels << " pixels differ by more than two levels";
    EXPECT_LE(worst, 16) << "a pixel differs by " << worst << " levels";
}

INSTANTIATE_TEST_SUITE_P(BusiestThemes, ThemeLikeItsScreenshot,
                         ::testing::Values(Photograph{"glyphs", Theme::glyphs}, Photograph{"ascii", Theme::ascii},
                                           Photograph{"tide", Theme::tide}, Photograph{"space", Theme::space},
                                           Photograph{"neon", Theme::neon},
                                           Photograph{"math", Theme::math},
                                           // A custom curve has more chunks of segments than a
                                           // preset, here turned so that they lie at a slant to
                                           // the screen.
                                           Photograph{"math-custom-turned", Theme::math,
                                                      [](SettingsSnapshot& s) {
                                                          s.math.preset = MathFunctionPreset::custom;
                                                          s.math.useCustomFunction = true;
                                                          s.math.customXExpression = "0.9 * sin(3.0 * t)";
                                                          s.math.customYExpression = "0.8 * cos(5.0 * t)";
                                                          s.math.rotation = 0.6f;
                                                      }},
                                           // Small cells whose glyphs vary in size and grow well
                                           // past their cells near the cursor.
                                           Photograph{"ascii-dense-varied", Theme::ascii,
                                                      [](SettingsSnapshot& s) {
                                                          s.ascii.density = 3.0f;
                                                          s.ascii.sizeRandomness = 0.8f;
                                                          s.ascii.hoverScale = 1.5f;
                                                          s.ascii.pulseAmount = 0.6f;
                                                      }},
                                           // Shaded from a picture, glyphs churning in a wide
                                           // circle; no characters beside the picture.
                                           Photograph{"ascii-picture", Theme::ascii,
                                                      [](SettingsSnapshot& s) {
                                                          s.ascii.density = 2.0f;
                                                          s.ascii.hoverShuffleRadius = 0.3f;
                                                      },
                                                      true},
                                           // Liquid glass draws each lens, and no lens, over
                                           // its aurora or a picture with a shader of its own.
                                           Photograph{"liquidGlass", Theme::liquidGlass},
                                           Photograph{"liquidGlass-symbol-picture", Theme::liquidGlass,
                                                      [](SettingsSnapshot& s) {
                                                          s.liquidGlass.lensShape = LiquidGlassLensShape::sfSymbol;
                                                          s.liquidGlass.lensSymbol = QStringLiteral("heart.fill");
                                                          s.liquidGlass.lensSize = 0.14f;
                                                          s.liquidGlass.lensShowBorder = true;
                                                      },
                                                      false, true},
                                           Photograph{"liquidGlass-hexagon-picture-fit", Theme::liquidGlass,
                                                      [](SettingsSnapshot& s) {
                                                          s.liquidGlass.lensShape = LiquidGlassLensShape::hexagon;
                                                          s.liquidGlass.lensSize = 0.12f;
                                                          s.liquidGlass.imageSizing = LiquidGlassImageSizing::fit;
                                                          s.liquidGlass.clearTintMode =
                                                              LiquidGlassClearTintMode::tinted;
                                                          s.liquidGlass.blur = 1.0f;
                                                          s.liquidGlass.chromaticAberration = 0.01f;
                                                      },
                                                      false, true},
                                           Photograph{"liquidGlass-rounded-square", Theme::liquidGlass,
                                                      [](SettingsSnapshot& s) {
                                                          s.liquidGlass.lensShape = LiquidGlassLensShape::roundedSquare;
                                                          s.liquidGlass.lensSize = 0.12f;
                                                          s.liquidGlass.lensCornerRadius = 0.5f;
                                                          s.liquidGlass.lensShowBorder = true;
                                                      }},
                                           Photograph{"liquidGlass-diamond-picture", Theme::liquidGlass,
                                                      [](SettingsSnapshot& s) {
                                                          s.liquidGlass.lensShape = LiquidGlassLensShape::diamond;
                                                          s.liquidGlass.lensSize = 0.14f;
                                                      },
                                                      false, true},
                                           Photograph{"liquidGlass-no-lens", Theme::liquidGlass,
                                                      [](SettingsSnapshot& s) {
                                                          s.liquidGlass.lensEnabled = false;
                                                          s.liquidGlass.chromaticAberration = 0.01f;
                                                      }}),
                         [](const ::testing::TestParamInfo<Photograph>& info) {
                             std::string name = info.param.fixture;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace halcyonite
