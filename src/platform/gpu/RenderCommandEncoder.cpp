/*
 * Records a render pass as a list of commands in the command buffer; no GL call is made here. The
 * constructor records the start of the pass, the setters and draws follow in call order, and
 * didEnd records its end. A pipeline must be set before the first draw, and its colour format must
 * match the target taken from the descriptor. The target and pipeline are plain pointers whose
 * lifetime rests on the command buffer having retained them.
 */
#include "platform/gpu/RenderCommandEncoder.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

// The parameter is moved into the base class and hides the accessor of the same name, so
// everything after that has to go through this->commandBuffer().
RenderCommandEncoder::RenderCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer,
                                           const RenderPassDescriptor& descriptor)
    : CommandEncoder(std::move(commandBuffer)),
      target_(this->commandBuffer().retain(descriptor.colorAttachment.texture))
{
    const auto& attachment = descriptor.colorAttachment;
    this->commandBuffer().record(command::BeginRenderPass{target_, attachment.loadAction, attachment.clearColor});
}

RenderCommandEncoder::~RenderCommandEncoder()
{
    // Ending has to happen in this destructor: once the base destructor runs, a virtual call no
    // longer reaches this class's didEnd.
    endEncoding();
}

void RenderCommandEncoder::didEnd()
{
    commandBuffer().record(command::EndRenderPass{});
}

void RenderCommandEncoder::setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& pipeline)
{
    requireOpen("setRenderPipelineState");
    if (!pipeline)
        throw Error(ErrorCode::invalidUsage, "setRenderPipelineState needs a pipeline");
    const PixelFormat format = pipeline->colorAttachment().pixelFormat;
    // Checked before anything is stored, so a refused pipeline leaves the previous one in use. A
    // pipeline for rgba16Float, for example, is refused on a bgra8Unorm target.
    if (format != target_->pixelFormat())
        throw Error(ErrorCode::invalidUsage,
                    fmt::format("pipeline '{}' draws {} but the pass target '{}' is {}", pipeline->label,
                                pixelFormatInfo(format).name, target_->label,
                                pixelFormatInfo(target_->pixelFormat()).name));
    pipeline_ = commandBuffer().retain(pipeline);
    commandBuffer().record(command::SetRenderPipeline{pipeline_});
}

void RenderCommandEncoder::setVertexBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index)
{
    // This setter and the five after it differ only in stage and kind of resource. Indices count
    // per stage, so vertex index 0 and fragment index 0 are separate bindings.
    bindBuffer(Stage::vertex, buffer, offset, index);
}

void RenderCommandEncoder::setVertexBytes(const void* bytes, size_t length, uint32_t index)
{
    bindBytes(Stage::vertex, bytes, length, index);
}

void RenderCommandEncoder::setVertexTexture(const std::shared_ptr<Texture>& texture, uint32_t index)
{
    bindTexture(Stage::vertex, texture, index);
}

void RenderCommandEncoder::setFragmentBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index)
{
    bindBuffer(Stage::fragment, buffer, offset, index);
}

void RenderCommandEncoder::setFragmentBytes(const void* bytes, size_t length, uint32_t index)
{
    bindBytes(Stage::fragment, bytes, length, index);
}

void RenderCommandEncoder::setFragmentTexture(const std::shared_ptr<Texture>& texture, uint32_t index)
{
    bindTexture(Stage::fragment, texture, index);
}

void RenderCommandEncoder::setViewport(const Viewport& viewport)
{
    requireOpen("setViewport");
    commandBuffer().record(command::SetViewport{viewport});
}

void RenderCommandEncoder::setBlendColor(float red, float green, float blue, float alpha)
{
    requireOpen("setBlendColor");
    commandBuffer().record(command::SetBlendColor{red, green, blue, alpha});
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount,
                                          uint32_t instanceCount, uint32_t baseInstance)
{
    requireOpen("drawPrimitives");
    // pipeline_ stays null until a pipeline has been accepted, so this also catches a draw that
    // follows only refused ones.
    if (!pipeline_)
        throw std::logic_error("drawPrimitives before setRenderPipelineState");
    commandBuffer().record(command::Draw{type, vertexStart, vertexCount, instanceCount, baseInstance});
    // The event is built only when somebody watches, and after the draw has been recorded. It
    // carries the bindings of both stages as they stand at this draw.
    if (auto* watcher = observer())
        watcher->didDraw(DrawEvent{commandBuffer().retained(pipeline_), commandBuffer().retained(target_), type,
                                   vertexStart, vertexCount, instanceCount, bound(Stage::vertex),
                                   bound(Stage::fragment)});
}

} // namespace halcyonite::gpu
