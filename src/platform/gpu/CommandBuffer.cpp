/*
 * Collects encoded commands and inline bytes in plain memory, then replays them in one go at
 * commit. Encoders append to storage_ while encoderOpen_ is set, and status_ moves from
 * notEnqueued to committed to completed, with startOver leading back to the beginning. On GL,
 * commit uploads the arena, replays, sets the fence and hands the buffer to its queue, which later
 * calls complete(); on the null device complete() runs inside commit.
 */
#include "platform/gpu/CommandBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/CommandObserver.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/CommandReplay.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/DrawableLayer.h"
#include "platform/gpu/Error.h"
#include "platform/gpu/RenderCommandEncoder.h"

namespace halcyonite::gpu {

CommandBuffer::CommandBuffer(std::shared_ptr<DeviceCore> core, std::weak_ptr<CommandQueue> queue, Storage storage)
    : core_(std::move(core)), queue_(std::move(queue)), storage_(std::move(storage))
{}

CommandBuffer::~CommandBuffer() = default;

uint64_t CommandBuffer::newRecording()
{
    // Counting starts at 1. Relaxed order is enough because only the uniqueness of the number
    // matters; no other data is published through it.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CommandBuffer::beginEncoder()
{
    if (status_ != Status::notEnqueued)
        throw std::logic_error("encoding into a command buffer that was committed");
    if (encoderOpen_)
        throw std::logic_error("a command buffer encodes one pass at a time: end the open encoder first");
    encoderOpen_ = true;
}

std::optional<ComputeCommandEncoder> CommandBuffer::makeComputeCommandEncoder()
{
    // Built in place because encoders can be neither copied nor moved; shared_from_this needs this
    // buffer to be owned by a shared_ptr.
    return std::optional<ComputeCommandEncoder>(std::in_place, shared_from_this());
}

std::optional<RenderCommandEncoder> CommandBuffer::makeRenderCommandEncoder(const RenderPassDescriptor& descriptor)
{
    const auto& texture = descriptor.colorAttachment.texture;
    // Returning before an encoder exists leaves encoderOpen_ clear, so the caller can skip this
    // pass and still encode others or commit.
    if (!texture || !texture->isValid())
        return std::nullopt;
    if (!hasUsage(texture->usage(), TextureUsage::renderTarget))
        throw Error(ErrorCode::invalidUsage, "texture '" + texture->label + "' was not made as a render target");
    return std::optional<RenderCommandEncoder>(std::in_place, shared_from_this(), descriptor);
}

std::optional<BlitCommandEncoder> CommandBuffer::makeBlitCommandEncoder()
{
    return std::optional<BlitCommandEncoder>(std::in_place, shared_from_this());
}

void CommandBuffer::addCompletedHandler(CompletedHandler handler)
{
    // complete() has already been through the list, so a late handler runs here, before this call
    // returns.
    if (status_ == Status::completed) {
        handler(*this);
        return;
    }
    completedHandlers_.push_back(std::move(handler));
}

void CommandBuffer::present(std::shared_ptr<Drawable> drawable)
{
    if (!drawable)
        return;
    if (auto* watcher = observer())
        watcher->didPresent(*drawable->texture());
    storage_.drawables.push_back(std::move(drawable));
}

void CommandBuffer::holdBytes(const void* bytes, size_t length)
{
    if (!bytes || length == 0)
        throw Error(ErrorCode::invalidUsage, "holdBytes: no bytes given");
    // Cleared first so storeBytes cannot take its shortcut: the same address and length may now
    // carry new contents, which must be compared or stored afresh.
    held_ = {};
    const size_t offset = storeBytes(bytes, length);
    held_ = {bytes, length, offset};
}

size_t CommandBuffer::storeBytes(const void* bytes, size_t length)
{
    if (bytes == held_.source && length == held_.length)
        return held_.offset;
    // A frame hands the same block to several kernels and its draw: stored
    // and uploaded once, it is also bound once while it stays at an index.
    auto& arena = storage_.arena;
    for (const auto& [offset, storedLength] : storage_.stored)
        if (storedLength == length && std::memcmp(arena.data() + offset, bytes, length) == 0)
            return offset;
    const auto& limits = core_->limits();
    const size_t alignment =
        std::max<size_t>({16, limits.uniformBufferOffsetAlignment, limits.storageBufferOffsetAlignment});
    // Rounds the arena's end up to the alignment: with 256 and an arena of 1,440 bytes, (1440 +
    // 255) / 256 gives 6, so the block starts at 1536.
    const size_t offset = (arena.size() + alignment - 1) / alignment * alignment;
    // Only the padding is zeroed; the bytes are copied once.
    arena.resize(offset);
    const auto* first = static_cast<const std::byte*>(bytes);
    arena.insert(arena.end(), first, first + length);
    storage_.stored.emplace_back(offset, length);
    return offset;
}

void CommandBuffer::commit()
{
    if (status_ != Status::notEnqueued)
        throw std::logic_error("a command buffer is committed once");
    if (encoderOpen_)
        throw std::logic_error("commit while an encoder is still open");
    core_->collectGarbage();
    // Keeps this buffer alive through the handlers complete() may run, and is what the queue takes
    // over below.
    auto self = shared_from_this();
    if (core_->isNull()) {
        replayOnNull(storage_.commands);
        status_ = Status::committed;
        presentDrawables();
        if (auto* watcher = observer())
            watcher->didCommit(*this);
        complete();
        return;
    }
    // Checked before the upload and replay, so a broken promise throws with none of these commands
    // sent to GL.
    if (core_->validation())
        checkHeldBytes();
    uint32_t bytesBuffer = 0;
    if (const auto& arena = storage_.arena; !arena.empty()) {
        lease_ = core_->bytesPool().acquire(arena.size());
        if (!lease_)
            throw Error(ErrorCode::outOfMemory, "no GPU memory for the inline bytes of a command buffer");
        std::memcpy(lease_.mapped, arena.data(), arena.size());
        bytesBuffer = lease_.buffer;
    }
    const std::string glErrors = replayOnGl(*core_, storage_.commands, bytesBuffer);
    fence_ = core_->makeFence(reinterpret_cast<uintptr_t>(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)));
    glFlush(); // another context may wait on the fence only once it is flushed
    presentDrawables();
    status_ = Status::committed;
    if (auto* watcher = observer())
        watcher->didCommit(*this);
    // With the queue gone nobody would poll the fence, so this waits here and the handlers run
    // before commit returns.
    if (auto queue = queue_.lock())
        queue->track(std::move(self));
    else
        waitUntilCompleted();
    // Thrown last, when the buffer is already tracked or completed, so its lease and retained
    // resources still go back through complete().
    if (!glErrors.empty())
        throw Error(ErrorCode::invalidUsage, "Command buffer '" + label + "': " + glErrors);
}

void CommandBuffer::presentDrawables()
{
    for (const auto& drawable : storage_.drawables)
        drawable->layer().presentDrawable(drawable, fence_);
    // Presented, a drawable is its frame: from now on the consumer alone
    // decides when the slot goes back, so nothing here holds it.
    storage_.drawables.clear();
}

void CommandBuffer::waitUntilCompleted()
{
    if (status_ != Status::committed)
        return;
    // The queue completes in commit order, so older buffers finish and run their handlers first.
    if (auto queue = queue_.lock()) {
        queue->waitFor(*this);
        return;
    }
    const auto sync = reinterpret_cast<GLsync>(fence());
    // As long as it takes, in one call (see CommandQueue::completeOldest).
    while (sync && glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED) == GL_TIMEOUT_EXPIRED) {
    }
    complete();
}

void CommandBuffer::checkHeldBytes() const
{
    if (held_.source && std::memcmp(storedBytes(held_.offset), held_.source, held_.length) != 0)
        throw std::logic_error("bytes held for a command buffer changed before its commit");
}

void CommandBuffer::startOver()
{
    label.clear();
    // A fresh number makes the marks retain() left last time stale; with the old one, a resource
    // used again would be taken as kept although complete() dropped it.
    recording_ = newRecording();
    observer_ = nullptr;
    encoderOpen_ = false;
    status_ = Status::notEnqueued;
}

void CommandBuffer::complete()
{
    status_ = Status::completed;
    // The GPU may read the leased bytes until the fence signals, so they go back only here.
    if (lease_)
        core_->bytesPool().giveBack(lease_);
    lease_ = {};
    fence_.reset();
    storage_.commands.clear();
    storage_.arena.clear();
    storage_.stored.clear();
    held_ = {};
    storage_.retained.clear();
    storage_.drawables.clear();
    // Moved to a local so the member list is empty while handlers run, and what they captured is
    // let go when this call returns.
    auto handlers = std::move(completedHandlers_);
    completedHandlers_.clear();
    for (auto& handler : handlers)
        handler(*this);
}

} // namespace halcyonite::gpu
