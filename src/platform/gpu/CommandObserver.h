#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gpu/BindingSlots.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

namespace halcyonite::gpu {

class CommandBuffer;

// What one stage had bound, by index, when a draw or dispatch was encoded.
struct BoundResources {
    std::map<uint32_t, std::vector<std::byte>> bytes;
    std::map<uint32_t, std::shared_ptr<Texture>> textures;
    std::map<uint32_t, std::pair<std::shared_ptr<Buffer>, size_t>> buffers; // buffer and offset

    // The bytes at `index` read back as a T, when exactly sizeof(T) were bound.
    template <typename T>
    std::optional<T> bytesAs(uint32_t index) const
    {
        const auto found = bytes.find(index);
        if (found == bytes.end() || found->second.size() != sizeof(T))
            return std::nullopt;
        T value;
        std::memcpy(&value, found->second.data(), sizeof(T));
        return value;
    }
};

enum class BindingKind { texture, buffer, bytes };

struct BindingEvent {
    Stage stage = Stage::compute;
    BindingKind kind = BindingKind::bytes;
    uint32_t index = 0;
    size_t length = 0; // bytes: their length; buffer: the buffer's length
};

struct DispatchEvent {
    std::shared_ptr<ComputePipelineState> pipeline;
    Size threads;               // the grid the kernel covers (hl_ThreadGrid)
    Size threadsPerThreadgroup; // as the caller asked
    Size glThreadgroups;        // what GL dispatches (rounded up)
    BoundResources bound;
};

struct DrawEvent {
    std::shared_ptr<RenderPipelineState> pipeline;
    std::shared_ptr<Texture> target;
    PrimitiveType primitiveType = PrimitiveType::triangle;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 1;
    BoundResources vertex;
    BoundResources fragment;
};

enum class BlitKind { copyTexture, copyBuffer, fillBuffer };

struct BlitEvent {
    BlitKind kind = BlitKind::copyTexture;
};

// The test seam: told about every binding, dispatch, draw, blit and commit
// as it is encoded, on the encoding thread. It watches; it changes nothing
// and works the same on the GL and the null device. Set it on the device
// (every command buffer) or on one command buffer. CommandCounter is the
// ready-made one.
class CommandObserver {
public:
    virtual ~CommandObserver() = default;
    virtual void didBind(const BindingEvent&) {}
    virtual void didDispatch(const DispatchEvent&) {}
    virtual void didDraw(const DrawEvent&) {}
    virtual void didBlit(const BlitEvent&) {}
    virtual void didPresent(const Texture&) {}
    virtual void didCommit(const CommandBuffer&) {}
};

} // namespace halcyonite::gpu
