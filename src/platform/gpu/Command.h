#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/gpu/BindingSlots.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

namespace halcyonite::gpu::command {

// The recorded form of encoder calls (internal to the layer). A command
// buffer keeps them, with strong references to everything they use, until
// it completes; nothing reaches GL before commit, so a command buffer that
// is dropped uncommitted leaves no trace on the GPU.

struct BeginRenderPass {
    RenderPassDescriptor descriptor;
};
struct EndRenderPass {};
struct SetComputePipeline {
    std::shared_ptr<ComputePipelineState> pipeline;
};
struct SetRenderPipeline {
    std::shared_ptr<RenderPipelineState> pipeline;
};
struct SetTexture {
    Stage stage;
    uint32_t index;
    std::shared_ptr<Texture> texture;
};
struct SetBuffer {
    Stage stage;
    uint32_t index;
    std::shared_ptr<Buffer> buffer;
    size_t offset;
};
struct SetBytes {
    Stage stage;
    uint32_t index;
    size_t arenaOffset;
    size_t length;
};
struct Dispatch {
    Size glThreadgroups;
    Size threads;
};
struct Draw {
    PrimitiveType primitiveType;
    uint32_t vertexStart;
    uint32_t vertexCount;
    uint32_t instanceCount;
    uint32_t baseInstance;
};
struct SetViewport {
    Viewport viewport;
};
struct SetBlendColor {
    float red, green, blue, alpha;
};
struct CopyTexture {
    std::shared_ptr<Texture> source;
    uint32_t sourceLevel;
    Origin sourceOrigin;
    Size size;
    std::shared_ptr<Texture> destination;
    uint32_t destinationLevel;
    Origin destinationOrigin;
};
struct CopyBuffer {
    std::shared_ptr<Buffer> source;
    size_t sourceOffset;
    std::shared_ptr<Buffer> destination;
    size_t destinationOffset;
    size_t size;
};
struct FillBuffer {
    std::shared_ptr<Buffer> buffer;
    size_t offset;
    size_t length;
    uint8_t value;
};

using Command = std::variant<BeginRenderPass, EndRenderPass, SetComputePipeline, SetRenderPipeline, SetTexture,
                             SetBuffer, SetBytes, Dispatch, Draw, SetViewport, SetBlendColor, CopyTexture,
                             CopyBuffer, FillBuffer>;

} // namespace halcyonite::gpu::command
