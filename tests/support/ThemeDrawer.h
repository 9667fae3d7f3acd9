#pragma once
// Draws a full-screen theme the way the renderer does, but into a target of
// the test's own (a float target where a NaN cannot hide, or an engine the
// test built itself): for every frame the uniform block, the field passes on
// the display's field resources and the theme's own passes, then one triangle over the target cleared
// transparent, with the block at fragment bytes 0, the target's size in
// pixels at 1 and the frame's tint at 2. Each frame is waited for.
//
//     ThemeDrawer drawer(queue, fieldBuilder);
//     Picture picture = drawer.draw(resources, target, frames,
//         [&](const FrameContext& frame) { return fill.fill(frame, display); },
//         [&](gpu::RenderCommandEncoder& encoder) {
//             encoder.setRenderPipelineState(engine.renderPipeline());
//             encoder.setFragmentTexture(resources.currentField(), 0);
//         });

#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameContext.h"
#include "platform/gpu/Gpu.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "support/ThemeTestSupport.h"

namespace halcyonite::testing {

class ThemeDrawer {
public:
    // The block of one frame.
    using Fill = std::function<SimulationUniforms(const FrameContext& frame)>;
    // Sets the theme's pipeline and its fragment textures.
    using Bind = std::function<void(gpu::RenderCommandEncoder& encoder)>;
    // The theme's own compute passes after the field's, as the renderer runs
    // them: the frame's block and the target's size.
    using Simulate =
        std::function<void(gpu::ComputeCommandEncoder& encoder, const SimulationUniforms& block, gpu::Size targetSize)>;

    // `windowBuffer` is what the field passes read the windows from; none
    // when null.
    ThemeDrawer(std::shared_ptr<gpu::CommandQueue> queue, SharedFieldBuilder& fieldBuilder,
                std::shared_ptr<gpu::Buffer> windowBuffer = nullptr);

    // Draws `frames` and returns the target read back (readPicture).
    Picture draw(SharedFieldResources& resources, const std::shared_ptr<gpu::Texture>& target,
                 const std::vector<FrameContext>& frames, const Fill& fill, const Bind& bind,
                 const Simulate& simulate = {});

private:
    std::shared_ptr<gpu::CommandQueue> queue_;
    SharedFieldBuilder& fieldBuilder_;
    std::shared_ptr<gpu::Buffer> windowBuffer_;
};

} // namespace halcyonite::testing
