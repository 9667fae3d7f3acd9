#pragma once

#include <cstddef>
#include <memory>

#include "platform/gpu/CommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"

namespace halcyonite::gpu {

// Records a compute pass. Dispatches run in order and each one sees what the
// ones before it wrote (the replay puts a memory barrier after each).
//
// Thread groups: GL fixes the group shape in the kernel (its local_size), so
// both dispatch calls cover the threads the caller asked for with groups of
// the kernel's own shape, rounded up. The kernel receives the exact thread
// grid as hl_ThreadGrid and must skip threads past it
// (HL_THREAD_OUTSIDE_GRID), as GL has no partial groups.
class ComputeCommandEncoder : public CommandEncoder {
public:
    explicit ComputeCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer);
    ~ComputeCommandEncoder() override;

    void setComputePipelineState(const std::shared_ptr<ComputePipelineState>& pipeline);
    void setTexture(const std::shared_ptr<Texture>& texture, uint32_t index);
    void setBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index);
    // Copies `length` bytes now; the kernel reads them at HL_BUFFER(index).
    void setBytes(const void* bytes, size_t length, uint32_t index);
    template <typename T>
    void setValue(const T& value, uint32_t index)
    {
        setBytes(&value, sizeof(T), index);
    }

    // threadgroups x threadsPerThreadgroup threads.
    void dispatchThreadgroups(Size threadgroups, Size threadsPerThreadgroup);
    // Exactly `threads` threads (the kernel skips the rounded-up rest).
    void dispatchThreads(Size threads, Size threadsPerThreadgroup);

private:
    void dispatch(Size threads, Size threadsPerThreadgroup);

    const ComputePipelineState* pipeline_ = nullptr; // kept by the command buffer
};

} // namespace halcyonite::gpu
