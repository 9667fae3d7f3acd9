/*
 * Encodes each frame as one command buffer: the field passes, the theme's own compute passes if
 * given, then a render pass over the target. The same field resources and target serve all frames
 * of a call, and the target is cleared each time, so the picture read back shows the last frame
 * alone.
 */
#include "support/ThemeDrawer.h"

#include <array>

#include "settings/SettingsSnapshot.h"

namespace halcyonite::testing {

ThemeDrawer::ThemeDrawer(std::shared_ptr<gpu::CommandQueue> queue, SharedFieldBuilder& fieldBuilder,
                         std::shared_ptr<gpu::Buffer> windowBuffer)
    : queue_(std::move(queue)), fieldBuilder_(fieldBuilder), windowBuffer_(std::move(windowBuffer))
{}

Picture ThemeDrawer::draw(SharedFieldResources& resources, const std::shared_ptr<gpu::Texture>& target,
                          const std::vector<FrameContext>& frames, const Fill& fill, const Bind& bind,
                          const Simulate& simulate)
{
    for (const FrameContext& frame : frames) {
        SimulationUniforms block = fill(frame);
        auto commandBuffer = queue_->makeCommandBuffer();
        auto compute = commandBuffer->makeComputeCommandEncoder();
        fieldBuilder_.encodeFieldPasses(*compute, resources, block, windowBuffer_, 0);
        if (simulate)
            simulate(*compute, block, gpu::Size{target->width(), target->height(), 1});
        compute->endEncoding();
        // Written after the compute passes were encoded, so this grid size, taken from the
        // resources, reaches only the fragment bytes set below.
        block.gridSize = {resources.gridSize.columns, resources.gridSize.rows};

        gpu::RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        pass.colorAttachment.loadAction = gpu::LoadAction::clear;
        pass.colorAttachment.clearColor = {0, 0, 0, 0};
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        bind(*encoder);
        encoder->setFragmentBytes(&block, sizeof block, 0);
        const std::array<float, 2> size = {float(target->width()), float(target->height())};
        encoder->setFragmentBytes(size.data(), sizeof size, 1);
        const RGBColor& tint = frame.settings->tint;
        // The slot receives 16 bytes: the three colour channels and a fourth float that is 0, not
        // an alpha.
        const std::array<float, 4> tintBytes = {tint.red, tint.green, tint.blue, 0.0f};
        encoder->setFragmentBytes(tintBytes.data(), sizeof tintBytes, 2);
        encoder->drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
        encoder->endEncoding();
        commandBuffer->commit();
        // The frame is complete before the next one touches the same resources and target, and
        // before the read-back after the loop.
        commandBuffer->waitUntilCompleted();
    }
    // With no frames the loop does nothing, and the target is read as it was handed in, without a
    // clear.
    return readPicture(*target);
}

} // namespace halcyonite::testing
