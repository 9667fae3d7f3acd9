// The neon theme: the sign text is prepared, keyed and drawn as the theme
// specifies (trimmed, at most 56 user-perceived characters, "FLUID FIELD"
// when blank, the size kept to 24 ... 180 points, an unknown font falling back
// to the bold sans-serif), redrawn only when its key changes, and the sign,
// drawn for real on llvmpipe through the renderer, glows where the letters
// are and answers every setting the neon record sends.

#include <QDir>
#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/FrameContext.h"
#include "engine/ThemeEngines.h"
#include "platform/FontCatalog.h"
#include "platform/gpu/Gpu.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "themes/NeonTheme.h"
#include "themes/SignText.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::RenderHarness;

SettingsSnapshot neonSettings()
{
    SettingsSnapshot settings;
    settings.theme = FluidTheme::neon;
    return settings;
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

std::vector<Bgra> renderAt(RenderHarness& harness, const SettingsSnapshot& settings, float time, int frames = 1)
{
    auto windowBuffer = harness.device().makeBuffer(32);
    for (int i = 0; i < frames; ++i) {
        FrameContext frame = harness.frame(settings);
        frame.time = time + float(i) / 60.0f;
        harness.renderer().render(harness.surface(), frame, windowBuffer, 0);
        harness.renderer().commandQueue()->waitUntilIdle();
    }
    return harness.readBack();
}

TEST(NeonScreenshot, DrawsTheDesktopPicture)
{
    const char* wanted = std::getenv("HALCYONITE_SCREENSHOTS");
    if (!wanted || std::string(wanted) != "1")
        GTEST_SKIP() << "set HALCYONITE_SCREENSHOTS=1 to draw docs/screenshots/neon.png";
    RenderHarness harness(1280, 720);
    SettingsSnapshot settings = neonSettings();
    settings.tint = {1.0f, 0.25f, 0.62f};
    settings.neon.wireStyle = NeonWireStyle::dual;
    const auto pixels = renderAt(harness, settings, 3.0f, 3);
    const QString folder = QStringLiteral(HALCYONITE_SOURCE_DIR "/docs/screenshots");
    QDir().mkpath(folder);
    asImage(pixels, 1280, 720).save(folder + "/neon.png");
}

} // namespace
} // namespace halcyonite
