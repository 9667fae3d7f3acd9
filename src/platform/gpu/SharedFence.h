#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

namespace halcyonite::gpu {

class DeviceCore;

// A GLsync shared by the command buffer that set it and the frames it
// presented (internal to the layer): the queue polls it until the work is
// done, a consumer waits on it in its own context until it lets the frame
// go. Whoever drops the last reference deletes the sync - at once on the
// render thread, at the next collection point from any other thread.
//
// One is set every frame, so the counted records are not allocated each
// time: they live in the device's FenceRing and are reused once free.
class SharedFence {
public:
    struct Record {
        std::atomic<uint32_t> references{0};
        uintptr_t sync = 0;
        DeviceCore* core = nullptr;
    };

    SharedFence() = default;
    ~SharedFence() { reset(); }
    SharedFence(const SharedFence& other) noexcept : record_(other.record_) { retain(); }
    SharedFence(SharedFence&& other) noexcept : record_(other.record_) { other.record_ = nullptr; }
    SharedFence& operator=(const SharedFence& other) noexcept;
    SharedFence& operator=(SharedFence&& other) noexcept;

    uintptr_t raw() const { return record_ ? record_->sync : 0; }
    explicit operator bool() const { return record_ != nullptr; }
    void reset();

private:
    friend class FenceRing;
    explicit SharedFence(Record* adopted) : record_(adopted) {}
    void retain() const
    {
        if (record_)
            record_->references.fetch_add(1, std::memory_order_relaxed);
    }

    Record* record_ = nullptr;
};

// The records of a device's fences. Only the render thread takes one (where
// it sets the sync); any thread may drop the last reference to one, which
// makes it free again. A record stays where it is (a deque does not move its
// elements), so a reference held on another thread never dangles while the
// ring grows, and the ring grows only to the fences alive at once: the frames
// in flight and those the consumers still show.
class FenceRing {
public:
    FenceRing() = default;
    FenceRing(const FenceRing&) = delete;
    FenceRing& operator=(const FenceRing&) = delete;

    // Takes ownership of `sync` (0 gives an empty fence). Render thread.
    SharedFence adopt(DeviceCore& core, uintptr_t sync);
    size_t recordCount() const { return records_.size(); }

private:
    std::deque<SharedFence::Record> records_;
    size_t next_ = 0; // where the search for a free record starts
};

} // namespace halcyonite::gpu
