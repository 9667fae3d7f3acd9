#include "platform/gpu/SharedFence.h"

#include <utility>

#include "platform/gpu/DeviceCore.h"

namespace halcyonite::gpu {

SharedFence& SharedFence::operator=(const SharedFence& other) noexcept
{
    if (record_ != other.record_) {
        other.retain();
        reset();
        record_ = other.record_;
    }
    return *this;
}

SharedFence& SharedFence::operator=(SharedFence&& other) noexcept
{
    if (this != &other) {
        reset();
        record_ = std::exchange(other.record_, nullptr);
    }
    return *this;
}

void SharedFence::reset()
{
    Record* record = std::exchange(record_, nullptr);
    if (!record)
        return;
    // Read before letting go: once the count is zero the render thread may
    // hand the record out again with another sync.
    const uintptr_t sync = record->sync;
    DeviceCore* core = record->core;
    if (record->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        core->release(GlObjectKind::sync, sync);
}

SharedFence FenceRing::adopt(DeviceCore& core, uintptr_t sync)
{
    if (sync == 0)
        return {};
    SharedFence::Record* chosen = nullptr;
    for (size_t looked = 0; looked < records_.size() && !chosen; ++looked) {
        SharedFence::Record& record = records_[next_];
        next_ = (next_ + 1) % records_.size();
        // Acquire: the last holder's reads of the record come before our writes.
        if (record.references.load(std::memory_order_acquire) == 0)
            chosen = &record;
    }
    if (!chosen)
        chosen = &records_.emplace_back();
    chosen->sync = sync;
    chosen->core = &core;
    chosen->references.store(1, std::memory_order_relaxed);
    return SharedFence(chosen);
}

} // namespace halcyonite::gpu
