#include "platform/gpu/CommandQueue.h"

#include <epoxy/gl.h>

namespace halcyonite::gpu {

namespace {

constexpr size_t kSpareStorage = 4;
constexpr GLuint64 kWaitForever = GL_TIMEOUT_IGNORED;

} // namespace

CommandQueue::CommandQueue(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}

CommandQueue::~CommandQueue()
{
    if (core_->onRenderThread())
        waitUntilIdle();
}

std::shared_ptr<CommandBuffer> CommandQueue::makeCommandBuffer()
{
    core_->collectGarbage();
    poll();
    if (spareBuffer_ && spareBuffer_.use_count() == 1) {
        spareBuffer_->startOver();
        return std::move(spareBuffer_);
    }
    CommandBuffer::Storage storage;
    if (!spareStorage_.empty()) {
        storage = std::move(spareStorage_.back());
        spareStorage_.pop_back();
    }
    return std::make_shared<CommandBuffer>(core_, weak_from_this(), std::move(storage));
}

void CommandQueue::track(std::shared_ptr<CommandBuffer> commandBuffer)
{
    // The one just committed has only been handed to GL: asking its fence
    // now costs a call and finds it unsignalled. Only older ones may be done.
    poll();
    inFlight_.push_back(std::move(commandBuffer));
}

void CommandQueue::poll()
{
    while (!inFlight_.empty() && completeOldest(false)) {
    }
}

void CommandQueue::waitUntilIdle()
{
    while (!inFlight_.empty())
        completeOldest(true);
}

void CommandQueue::waitFor(const CommandBuffer& commandBuffer)
{
    while (commandBuffer.status() == CommandBuffer::Status::committed && !inFlight_.empty())
        completeOldest(true);
}

bool CommandQueue::completeOldest(bool wait)
{
    const auto sync = reinterpret_cast<GLsync>(inFlight_.front()->fence());
    if (sync) {
        // A wait is for as long as it takes: one call, woken once by the
        // fence (a timed wait would wake this thread again and again while a
        // slow CPU driver works through a heavy frame, only to wait again).
        GLenum result = glClientWaitSync(sync, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, wait ? kWaitForever : 0);
        while (wait && result == GL_TIMEOUT_EXPIRED)
            result = glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitForever);
        if (result == GL_TIMEOUT_EXPIRED)
            return false;
    }
    // Taken off the list before its handlers run, so a handler may commit.
    const std::shared_ptr<CommandBuffer> oldest = std::move(inFlight_.front());
    inFlight_.pop_front();
    oldest->complete();
    // Nothing else holds it: the next command buffer made is this one, its
    // storage and all. Otherwise its storage is worth keeping (a few frames
    // in flight at most: as many storages).
    if (oldest.use_count() == 1 && !spareBuffer_)
        spareBuffer_ = std::move(oldest);
    else if (spareStorage_.size() < kSpareStorage)
        spareStorage_.push_back(oldest->takeStorage());
    return true;
}

} // namespace halcyonite::gpu
