#pragma once
// Draws themes for real, headless: a GL 4.5 core context on Mesa (llvmpipe,
// surfaceless EGL), the engine's Renderer with the shaders compiled into the
// binary, and one desktop display whose drawable layer hands every presented
// frame to a read-back sink.
//
//     testing::RenderHarness harness(64, 48);          // 64 x 48 pixels
//     SettingsSnapshot settings;
//     settings.theme = Theme::contour;
//     auto pixels = harness.render(settings, 5);       // five frames, the last read back
//     EXPECT_GT(harness.pixelAt(32, 24).a, 0);
//
// GL validation is on: a command GL refuses makes the frame's commit throw.
// The counter sees every binding, dispatch and draw of every frame (reset it
// between phases). Link halcyonite_render_harness to use it.
//
// As on the render thread, the renderer's context shares its objects with
// another context that lives as long as the harness (Qt Quick's, there), and
// the renderer renews it at a theme switch (llvmpipe keeps what it compiled
// for a context), unless the options say otherwise.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DisplaySurface.h"
#include "engine/FrameContext.h"
#include "engine/Renderer.h"
#include "platform/gpu/CommandCounter.h"
#include "platform/gpu/GpuTestSupport.h"
#include "settings/SettingsSnapshot.h"

namespace halcyonite::testing {

using gpu::testing::Bgra;

class RenderHarness {
public:
    static constexpr std::uint32_t defaultDisplayID = 1;

    // A display of `width` x `height` pixels at scale 1, whose field grid is
    // half as wide and high (at least 1 x 1).
    RenderHarness(std::uint32_t width, std::uint32_t height, RendererOptions options = {});
    ~RenderHarness();
    RenderHarness(const RenderHarness&) = delete;
    RenderHarness& operator=(const RenderHarness&) = delete;

    // Renders `frames` frames of `settings` on the display, 1/60 s apart, and
    // returns the last presented frame's pixels (rows top first; empty when
    // no frame was presented). Time carries on across calls.
    std::vector<Bgra> render(const SettingsSnapshot& settings, int frames = 1);
    // The same through the preview entry, on a preview layer of the display's size.
    std::vector<Bgra> renderPreview(const SettingsSnapshot& settings, int frames = 1);

    // The frame the next render() draws, for tests that call the renderer
    // themselves (a cursor, another time).
    FrameContext frame(const SettingsSnapshot& settings) const;
    // Waits for the GPU, runs completed handlers, reads back the last
    // presented frame of the display (or of the preview).
    std::vector<Bgra> readBack(bool preview = false);

    Bgra pixelAt(std::uint32_t x, std::uint32_t y) const;
    const std::vector<Bgra>& pixels() const { return pixels_; }
    int presentedFrames() const { return presented_; }
    // How many times the renderer's context was made anew.
    int contextRenewals() const { return contextRenewals_; }

    Renderer& renderer() { return *renderer_; }
    gpu::Device& device() { return *renderer_->device(); }
    DisplaySurface& surface() { return surface_; }
    const std::shared_ptr<gpu::DrawableLayer>& previewLayer() { return previewLayer_; }
    gpu::CommandCounter& counter() { return counter_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    float time() const { return time_; }

private:
    struct Sink;

    bool renewContext();

    std::unique_ptr<gpu::HeadlessContext> shareAnchor_; // stands for Qt Quick's context
    std::unique_ptr<gpu::HeadlessContext> context_;
    std::unique_ptr<Renderer> renderer_;
    gpu::CommandCounter counter_;
    std::uint32_t width_;
    std::uint32_t height_;
    DisplaySurface surface_;
    std::shared_ptr<gpu::DrawableLayer> previewLayer_;
    std::shared_ptr<Sink> displaySink_;
    std::shared_ptr<Sink> previewSink_;
    std::shared_ptr<gpu::Buffer> windowBuffer_;
    float time_ = 0.0f;
    std::vector<Bgra> pixels_;
    int presented_ = 0;
    int contextRenewals_ = 0;
};

} // namespace halcyonite::testing
