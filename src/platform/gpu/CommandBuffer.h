#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/Command.h"
#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/InlineBytesPool.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/SharedFence.h"

namespace halcyonite::gpu {

class BlitCommandEncoder;
class CommandObserver;
class CommandQueue;
class ComputeCommandEncoder;
class Drawable;
class RenderCommandEncoder;

// One frame's GPU work: compute, render and blit passes, each recorded by an
// encoder, then committed at once.
//
// Nothing reaches GL before commit(): the encoders record their calls (and a
// copy of every setBytes), so a command buffer dropped without commit leaves
// the GPU untouched, as the engine expects when a display has no drawable.
// commit() replays the commands on the render thread, sets a fence, flushes
// once, and presents the drawables handed to present() with that fence.
// Completed handlers run on the render thread once the fence has signalled,
// the next time the queue is polled (making a command buffer, committing,
// waitUntilCompleted or CommandQueue::poll), in commit order.
//
// One encoder at a time: end one (endEncoding, or let it go) before making
// the next.
class CommandBuffer : public std::enable_shared_from_this<CommandBuffer> {
public:
    enum class Status { notEnqueued, committed, completed };
    using CompletedHandler = std::function<void(CommandBuffer&)>;

    // What a command buffer records into. A completed one hands it back to
    // its queue, emptied but with its capacity, for the next one: a frame
    // then records without growing a vector.
    struct Storage {
        std::vector<command::Command> commands;
        std::vector<std::byte> arena;
        std::vector<std::pair<size_t, size_t>> stored;    // offset and length of each distinct setBytes
        std::vector<std::shared_ptr<void>> retained;      // every resource a command names
        std::vector<std::shared_ptr<Drawable>> drawables; // to present at commit
    };

    CommandBuffer(std::shared_ptr<DeviceCore> core, std::weak_ptr<CommandQueue> queue, Storage storage = {});
    ~CommandBuffer();
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    // Encoders are values: made where they are used, ended when let go.
    std::optional<ComputeCommandEncoder> makeComputeCommandEncoder();
    // Empty when the pass has no usable colour texture.
    std::optional<RenderCommandEncoder> makeRenderCommandEncoder(const RenderPassDescriptor& descriptor);
    std::optional<BlitCommandEncoder> makeBlitCommandEncoder();

    void addCompletedHandler(CompletedHandler handler);
    // Presents `drawable` when this command buffer is committed, after its work.
    void present(std::shared_ptr<Drawable> drawable);
    void commit();
    // Blocks until the GPU finished this command buffer (returns at once when
    // it was never committed), then runs the completed handlers due.
    void waitUntilCompleted();
    Status status() const { return status_; }

    // Copies `length` bytes from `bytes` for the setBytes calls to come and
    // takes the caller's word that the memory stays as it is until commit: a
    // setBytes of that same memory and length then binds this copy without
    // comparing it byte by byte again. For a block every pass of a frame sets
    // (the frame's uniforms, 1,440 bytes compared twice a frame otherwise).
    // One block is held at a time; holding another lets the first go. With
    // validation on, commit checks the word was kept.
    void holdBytes(const void* bytes, size_t length);

    // Overrides the device's observer for this command buffer.
    void setObserver(CommandObserver* observer) { observer_ = observer; }
    CommandObserver* observer() const { return observer_ ? observer_ : core_->observer(); }

    std::string label;

    // Internal: used by the encoders and the queue.
    // Returns the command's place, for recorded().
    template <typename Recorded>
    uint32_t record(Recorded&& command)
    {
        storage_.commands.emplace_back(std::forward<Recorded>(command));
        return static_cast<uint32_t>(storage_.commands.size() - 1);
    }
    const command::Command& recorded(uint32_t index) const { return storage_.commands[index]; }
    // Keeps `resource` alive until this command buffer completes (or is
    // dropped) and returns its address for a command to name. A resource
    // named again in the same recording is kept once.
    template <typename Resource>
    Resource* retain(const std::shared_ptr<Resource>& resource)
    {
        if (resource && resource->keptBy_.load(std::memory_order_relaxed) != recording_) {
            resource->keptBy_.store(recording_, std::memory_order_relaxed);
            storage_.retained.emplace_back(resource);
        }
        return resource.get();
    }
    // The owning reference to a resource retain() kept (null when it kept
    // none): for observers, which see resources as shared pointers.
    template <typename Resource>
    std::shared_ptr<Resource> retained(const Resource* resource) const
    {
        for (const auto& kept : storage_.retained)
            if (kept.get() == resource)
                return std::shared_ptr<Resource>(kept, const_cast<Resource*>(resource));
        return nullptr;
    }
    size_t storeBytes(const void* bytes, size_t length);
    const std::byte* storedBytes(size_t offset) const { return storage_.arena.data() + offset; }
    void beginEncoder();
    void endEncoder() { encoderOpen_ = false; }
    DeviceCore& core() { return *core_; }
    uintptr_t fence() const { return fence_.raw(); }
    void complete();
    // After complete(): the emptied storage, for the queue to hand on.
    Storage takeStorage() { return std::move(storage_); }
    // After complete(), when the queue alone holds it: the command buffer
    // becomes a new one, recording into its emptied storage.
    void startOver();

private:
    void presentDrawables();
    void checkHeldBytes() const;

    // This recording's number, unique in the process (a command buffer the
    // queue hands out again records anew): the mark retain() leaves.
    static uint64_t newRecording();

    std::shared_ptr<DeviceCore> core_;
    std::weak_ptr<CommandQueue> queue_;
    uint64_t recording_ = newRecording();
    CommandObserver* observer_ = nullptr;
    Storage storage_;
    std::vector<CompletedHandler> completedHandlers_;
    InlineBytesPool::Lease lease_;
    struct HeldBytes {
        const void* source = nullptr;
        size_t length = 0;
        size_t offset = 0;
    } held_;
    // Shared with the frames it presents: their consumers wait on it too.
    // After core_, which keeps the fence's record alive.
    SharedFence fence_;
    bool encoderOpen_ = false;
    Status status_ = Status::notEnqueued;
};

} // namespace halcyonite::gpu
