#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/gpu/BindingSlots.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

namespace halcyonite::gpu::command {

// The recorded form of encoder calls (internal to the layer). Commands are
// plain data naming their resources by address: the command buffer holds a
// strong reference to each resource a command names (CommandBuffer::retain)
// until it completes, so none is freed while a recorded command still names
// it. Nothing reaches GL before commit, so a command buffer that is dropped
// uncommitted leaves no trace on the GPU.

struct BeginRenderPass {
    Texture* target;
    LoadAction loadAction;
    ClearColor clearColor;
};
struct EndRenderPass {};
struct SetComputePipeline {
    const ComputePipelineState* pipeline;
};
struct SetRenderPipeline {
    const RenderPipelineState* pipeline;
};
struct SetTexture {
    Stage stage;
    uint32_t index;
    const Texture* texture;
};
struct SetBuffer {
    Stage stage;
    uint32_t index;
    const Buffer* buffer;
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
    Texture* source;
    uint32_t sourceLevel;
    Origin sourceOrigin;
    Size size;
    Texture* destination;
    uint32_t destinationLevel;
    Origin destinationOrigin;
};
struct CopyBuffer {
    Buffer* source;
    size_t sourceOffset;
    Buffer* destination;
    size_t destinationOffset;
    size_t size;
};
struct FillBuffer {
    Buffer* buffer;
    size_t offset;
    size_t length;
    uint8_t value;
};

using Command =
    std::variant<BeginRenderPass, EndRenderPass, SetComputePipeline, SetRenderPipeline, SetTexture, SetBuffer, SetBytes,
                 Dispatch, Draw, SetViewport, SetBlendColor, CopyTexture, CopyBuffer, FillBuffer>;
// So a completed command buffer forgets its commands without a destructor
// call each.
static_assert(std::is_trivially_destructible_v<Command>);

} // namespace halcyonite::gpu::command
