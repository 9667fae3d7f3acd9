#pragma once
// What the theme tests share: pictures read back and compared, the frames of
// a cursor gliding across a display, the render harness driven through them,
// a theme's starting settings, the shipped shaders less one function, and
// screenshots for a person to look at. Link halcyonite_theme_test_support.
//
//     const Picture a = readPicture(*target);                 // floats, rows from the top
//     EXPECT_GT(differingShare(a, b), 0.05);                  // share of pixels that changed
//     EXPECT_TRUE(statsOf(a).finite);
//     auto frames = sweepFrames(harness.frame(settings), {6, 3.0f, {0.3, 0.5}, {0.6, 0.5}},
//                               harness.width(), harness.height());
//     auto pixels = renderFrames(harness, frames);            // the last frame, 8-bit

#include <QImage>
#include <QPointF>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameContext.h"
#include "platform/gpu/Gpu.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite::testing {

// ---- Pictures --------------------------------------------------------------

// A picture read back as floats (rgba, 8-bit targets as 0 ... 1), rows from
// the top. A drawable holds the theme blended over transparent black.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::array<float, 4>> rgba;

    const std::array<float, 4>& at(int x, int y) const { return rgba[std::size_t(y) * width + x]; }
};

Picture pictureOf(const std::vector<Bgra>& pixels, int width, int height);
// An rgba32Float target as it is (a NaN stays a NaN), any other as 8-bit.
Picture readPicture(const gpu::Texture& target);

// Share of pixels whose colour or alpha differ by more than two steps of
// eight bits; 1 when the sizes differ or nothing was drawn.
double differingShare(const Picture& a, const Picture& b);

struct PictureStats {
    double meanAlpha = 0.0;
    double alphaSpread = 0.0;  // standard deviation
    double visibleShare = 0.0; // alpha above 2 %
    double meanLuminance = 0.0;
    double luminanceSpread = 0.0; // standard deviation
    bool finite = true;           // no channel of any pixel NaN or infinite
};

PictureStats statsOf(const Picture& picture);

// How a picture is written for a person: its colour as drawn (premultiplied)
// or multiplied by its alpha here, and the grey it lies over (0 is black).
struct PictureBackdrop {
    bool premultiplied = true;
    float grey = 0.0f;
};

// Writes the picture as <folder>/<name>.png when the environment variable
// `folderVariable` names a folder: a way to look at what a test draws.
void keepPicture(const Picture& picture, const char* folderVariable, const std::string& name,
                 PictureBackdrop backdrop = {});

// ---- 8-bit frames ----------------------------------------------------------

// Share of pixels whose colour or alpha differ by more than `tolerance`
// levels; 1 when the sizes differ or nothing was drawn.
double differingShare(const std::vector<Bgra>& a, const std::vector<Bgra>& b, int tolerance = 3);
// Share of pixels with alpha above 8 of 255.
double visibleShare(const std::vector<Bgra>& pixels);
// The frame as it shows over a black desktop (its colour is premultiplied).
QImage imageOverBlack(const std::vector<Bgra>& pixels, int width, int height);

// Screenshots for the project's documentation come from tests that run only
// with HALCYONITE_SCREENSHOTS=1; they write docs/screenshots/<name>.png.
bool screenshotsWanted();
void writeScreenshot(const std::vector<Bgra>& pixels, int width, int height, const std::string& name);

// The bytes of a texture, RGBA8, rows from the top.
std::vector<std::uint8_t> textureBytes(const gpu::Texture& texture);

// ---- Frames ----------------------------------------------------------------

// A cursor gliding in a straight line at a steady speed: `frames` frames 1/60 s
// apart from `startTime`, from `from` to `to` (shares of the display, top left
// origin).
struct CursorSweep {
    int frames = 1;
    float startTime = 0.0f;
    QPointF from;
    QPointF to;
};

// The sweep's frames on a display of `width` x `height` points: copies of
// `first` (its settings and windows) with the time step, the time and the
// cursor's position and velocity set.
std::vector<FrameContext> sweepFrames(const FrameContext& first, const CursorSweep& sweep, double width, double height);

// Renders `frames` on the harness's display one after the other, waiting for
// each, and returns the last presented frame. No windows: the window buffer
// is `windowBuffer`, or a zeroed one.
std::vector<Bgra> renderFrames(RenderHarness& harness, const std::vector<FrameContext>& frames,
                               std::shared_ptr<gpu::Buffer> windowBuffer = nullptr);

// ---- Settings and shaders --------------------------------------------------

// A theme as it starts: its parameters' defaults and its own row of the
// shared controls (intensity, brightness, tint, autopilot and its speed).
SettingsSnapshot startingSettings(Theme theme);

// The shipped shader files with one function's marker renamed, so the
// library lacks exactly that function and keeps everything else; fails the
// test unless exactly one file held it.
std::vector<gpu::ShaderSource> shippedShadersWithout(const std::string& function);

// Builds `Engine` from the shipped shaders less each of `functions` in turn
// and checks that it fails with its own error: `code` and `description`.
template <typename Engine>
void expectEngineFailsWithoutEach(const std::shared_ptr<gpu::Device>& device, const std::vector<std::string>& functions,
                                  int code, const QString& description)
{
    for (const std::string& missing : functions) {
        SCOPED_TRACE(missing);
        auto library = device->makeLibrary(shippedShadersWithout(missing));
        try {
            Engine engine(device, library, gpu::PixelFormat::bgra8Unorm);
            ADD_FAILURE() << "no error thrown";
        } catch (const ThemeEngineError& error) {
            EXPECT_EQ(error.code(), code);
            EXPECT_EQ(error.description(), description);
        }
    }
}

} // namespace halcyonite::testing
