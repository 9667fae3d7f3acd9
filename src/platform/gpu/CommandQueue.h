#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/DeviceCore.h"

namespace halcyonite::gpu {

// Hands out command buffers and keeps the committed ones until the GPU has
// finished them, then runs their completed handlers, in commit order, on the
// render thread. GL executes in order, so the queue only ever checks the
// oldest fence.
class CommandQueue : public std::enable_shared_from_this<CommandQueue> {
public:
    explicit CommandQueue(std::shared_ptr<DeviceCore> core);
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    std::shared_ptr<CommandBuffer> makeCommandBuffer();
    // Completes every command buffer whose fence has signalled (no waiting).
    void poll();
    // Waits for everything committed so far.
    void waitUntilIdle();
    size_t inFlightCount() const { return inFlight_.size(); }

    // Internal: called by commit and waitUntilCompleted.
    void track(std::shared_ptr<CommandBuffer> commandBuffer);
    void waitFor(const CommandBuffer& commandBuffer);

private:
    bool completeOldest(bool wait);

    std::shared_ptr<DeviceCore> core_;
    std::deque<std::shared_ptr<CommandBuffer>> inFlight_;
    std::vector<CommandBuffer::Storage> spareStorage_; // of completed command buffers
    // A completed command buffer that nothing else holds: the next one made
    // is this one started over (a frame then allocates no command buffer).
    std::shared_ptr<CommandBuffer> spareBuffer_;
    bool completing_ = false;
};

} // namespace halcyonite::gpu
