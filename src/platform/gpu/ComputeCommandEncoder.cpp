/*
 * Checks compute calls and records them as commands; the replay turns them into GL calls after the
 * commit. Bindings go through the base encoder under the compute stage. Both public dispatch calls
 * meet in one private method, which needs a pipeline set earlier, counts groups by that pipeline's
 * own shape and then tells the observer, if there is one.
 */
#include "platform/gpu/ComputeCommandEncoder.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

namespace {

uint32_t groupsFor(uint64_t threads, uint32_t groupExtent)
{
    // Rounds up: 100 threads in groups of 8 give 107 / 8 = 13 groups, and 0 threads give 0. The
    // sum is 64-bit, so a grid near the 32-bit limit does not wrap.
    return static_cast<uint32_t>((threads + groupExtent - 1) / groupExtent);
}

} // namespace

ComputeCommandEncoder::ComputeCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer)
    : CommandEncoder(std::move(commandBuffer))
{}

ComputeCommandEncoder::~ComputeCommandEncoder()
{
    endEncoding();
}

void ComputeCommandEncoder::setComputePipelineState(const std::shared_ptr<ComputePipelineState>& pipeline)
{
    requireOpen("setComputePipelineState");
    if (!pipeline)
        throw Error(ErrorCode::invalidUsage, "setComputePipelineState needs a pipeline");
    // The command holds a plain pointer, so the command buffer must keep the pipeline alive until
    // the replay.
    pipeline_ = commandBuffer().retain(pipeline);
    commandBuffer().record(command::SetComputePipeline{pipeline_});
}

void ComputeCommandEncoder::setTexture(const std::shared_ptr<Texture>& texture, uint32_t index)
{
    bindTexture(Stage::compute, texture, index);
}

void ComputeCommandEncoder::setBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index)
{
    bindBuffer(Stage::compute, buffer, offset, index);
}

void ComputeCommandEncoder::setBytes(const void* bytes, size_t length, uint32_t index)
{
    bindBytes(Stage::compute, bytes, length, index);
}

void ComputeCommandEncoder::dispatchThreadgroups(Size threadgroups, Size threadsPerThreadgroup)
{
    const Size threads{threadgroups.width * threadsPerThreadgroup.width,
                       threadgroups.height * threadsPerThreadgroup.height,
                       threadgroups.depth * threadsPerThreadgroup.depth};
    dispatch(threads, threadsPerThreadgroup);
}

void ComputeCommandEncoder::dispatchThreads(Size threads, Size threadsPerThreadgroup)
{
    dispatch(threads, threadsPerThreadgroup);
}

void ComputeCommandEncoder::dispatch(Size threads, Size threadsPerThreadgroup)
{
    requireOpen("dispatch");
    if (!pipeline_)
        throw std::logic_error("dispatch before setComputePipelineState");
    // The caller's group shape only reaches the observer. A request for 4 groups of 8 threads is
    // 32 threads, which a kernel with groups of 16 covers in 2.
    const Size local = pipeline_->threadsPerThreadgroup();
    const Size groups{groupsFor(threads.width, local.width), groupsFor(threads.height, local.height),
                      groupsFor(threads.depth, local.depth)};
    const Size& most = commandBuffer().core().limits().maxThreadgroupCount;
    // Checked before recording, so a refused dispatch leaves no command behind.
    if (groups.width > most.width || groups.height > most.height || groups.depth > most.depth)
        throw Error(ErrorCode::invalidUsage,
                    fmt::format("dispatch of '{}' needs {} x {} x {} thread groups, more than GL allows",
                                pipeline_->functionName(), groups.width, groups.height, groups.depth));
    commandBuffer().record(command::Dispatch{groups, threads});
    if (auto* watcher = observer())
        watcher->didDispatch(DispatchEvent{commandBuffer().retained(pipeline_), threads, threadsPerThreadgroup, groups,
                                           bound(Stage::compute)});
}

} // namespace halcyonite::gpu
