#pragma once

#include <cstddef>
#include <memory>

#include "platform/gpu/CommandEncoder.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"

namespace halcyonite::gpu {

// Records a render pass into colour attachment 0 of its descriptor.
//
// Coordinates are those of the engine's shaders: NDC y = +1 is the top of
// the attachment, gl_FragCoord counts pixels from the top-left corner, and
// the top row lands in row 0 of the texture (the pass uses GL's upper-left
// clip origin). Vertex functions get no vertex attributes: they build
// positions from gl_VertexID and gl_InstanceID (which starts at 0 in every
// draw) and read buffers bound with setVertexBuffer.
class RenderCommandEncoder : public CommandEncoder {
public:
    RenderCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer, const RenderPassDescriptor& descriptor);
    ~RenderCommandEncoder() override;

    // Throws Error(invalidUsage) when the pipeline's colour format is not the
    // attachment's.
    void setRenderPipelineState(const std::shared_ptr<RenderPipelineState>& pipeline);

    void setVertexBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index);
    void setVertexBytes(const void* bytes, size_t length, uint32_t index);
    void setVertexTexture(const std::shared_ptr<Texture>& texture, uint32_t index);
    void setFragmentBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index);
    void setFragmentBytes(const void* bytes, size_t length, uint32_t index);
    void setFragmentTexture(const std::shared_ptr<Texture>& texture, uint32_t index);
    template <typename T>
    void setVertexValue(const T& value, uint32_t index)
    {
        setVertexBytes(&value, sizeof(T), index);
    }
    template <typename T>
    void setFragmentValue(const T& value, uint32_t index)
    {
        setFragmentBytes(&value, sizeof(T), index);
    }

    void setViewport(const Viewport& viewport);
    void setBlendColor(float red, float green, float blue, float alpha);

    void drawPrimitives(PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount, uint32_t instanceCount = 1,
                        uint32_t baseInstance = 0);

private:
    void didEnd() override;

    // Both kept by the command buffer.
    Texture* target_;
    const RenderPipelineState* pipeline_ = nullptr;
};

} // namespace halcyonite::gpu
