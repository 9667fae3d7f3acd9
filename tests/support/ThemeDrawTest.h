#pragma once
// A GPU test that draws a theme engine of its own making over the engine's
// field passes (ThemeDrawer), on one display of kWidth x kHeight pixels whose
// field grid is half as wide and high: the shipped shaders, the engine's
// field builder, and fresh field resources and a fresh target for every draw,
// so a picture depends only on its settings and frames.
//
//     class MyThemeTest : public testing::ThemeDrawTest {
//     protected:
//         MyThemeTest() : ThemeDrawTest(160, 100) {}
//     };
//     const Picture picture = drawFrames(settings, sweep, gpu::PixelFormat::bgra8Unorm,
//         [&](const FrameContext& frame, const DisplayContext& display) { return fill.fill(frame, display); },
//         [&](gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources) { ... });

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gpu/GpuTestSupport.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "support/ThemeDrawer.h"
#include "support/ThemeTestSupport.h"

namespace halcyonite::testing {

class ThemeDrawTest : public gpu::testing::GpuTest {
protected:
    using Fill = std::function<SimulationUniforms(const FrameContext& frame, const DisplayContext& display)>;
    using Bind = std::function<void(gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources)>;
    using Simulate = std::function<void(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                        const SimulationUniforms& block, gpu::Size targetSize)>;

    ThemeDrawTest(std::uint32_t width, std::uint32_t height);

    void SetUp() override;
    void TearDown() override;

    // Display 1 at the origin, kWidth x kHeight.
    DisplayContext display() const;

    // Draws the frames of `sweep` with `settings` into a target of `format`:
    // `fill` makes each frame's block, `bind` sets the theme's pipeline and
    // fragment textures, `simulate` (when given) encodes the theme's own
    // compute passes. Empty when the field resources cannot be made.
    Picture drawFrames(const SettingsSnapshot& settings, const CursorSweep& sweep, gpu::PixelFormat format,
                       const Fill& fill, const Bind& bind, const Simulate& simulate = {});

    std::uint32_t kWidth;
    std::uint32_t kHeight;
    std::shared_ptr<gpu::Library> shaders;
    std::unique_ptr<SharedFieldBuilder> fieldBuilder;
};

} // namespace halcyonite::testing
