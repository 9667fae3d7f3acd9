#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gpu/DeviceLimits.h"
#include "platform/gpu/InlineBytesPool.h"
#include "platform/gpu/SharedFence.h"

namespace halcyonite::gpu {

class CommandObserver;

enum class GlObjectKind : uint8_t { buffer, texture, shader, program, programPipeline, framebuffer, vertexArray, sync };

// Program pipelines, framebuffers and vertex arrays belong to the context
// that made them, not to its share group: a context made anew has none of
// them, and the old names may come to name other objects of the new one.
constexpr bool isPerContext(GlObjectKind kind)
{
    return kind == GlObjectKind::programPipeline || kind == GlObjectKind::framebuffer
        || kind == GlObjectKind::vertexArray;
}

// State every GPU object shares with its device (internal to the layer). It
// outlives the Device facade: textures and buffers keep it alive, so a
// texture released after its device still finds the deletion queue.
//
// GL objects belong to the render thread, the thread that made the device
// (its context is current there). An object whose last reference drops on
// another thread - a drawable texture let go by the GUI thread, say - is not
// deleted there; its name waits here until the render thread next passes a
// collection point (new command buffer, commit, queue poll).
//
// The render thread's context may be replaced by a new one of the same share
// group (contextRenewed): what the group shares stays; what belonged to the
// old context went with it. Each per-context name is made in a context
// generation; one of an older generation is never deleted (the new context
// may have given its number to another object), and its owner makes it
// again, in the new context, on its next use.
class DeviceCore {
public:
    static std::shared_ptr<DeviceCore> makeForCurrentContext();
    static std::shared_ptr<DeviceCore> makeNull();
    ~DeviceCore();

    DeviceCore(const DeviceCore&) = delete;
    DeviceCore& operator=(const DeviceCore&) = delete;

    bool isNull() const { return null_; }
    const DeviceLimits& limits() const { return limits_; }
    bool onRenderThread() const { return std::this_thread::get_id() == renderThread_; }
    void adoptCurrentThread() { renderThread_ = std::this_thread::get_id(); }

    // `generation`: the context generation a per-context name was made in
    // (the share group's objects need none).
    void release(GlObjectKind kind, uintptr_t name, uint32_t generation = 0);
    void collectGarbage();

    // Which context the render thread has: counted up each time it is made
    // anew. Read on any thread.
    uint32_t contextGeneration() const { return contextGeneration_.load(std::memory_order_acquire); }
    // Render thread, the old context current and nothing in flight (the
    // queue idle): replaces the context by calling `makeNewCurrent`, which
    // makes a new one of the same share group current and destroys the old
    // one, or says false and makes the old one current again. Forgets the old
    // context's own objects and state, so the next pass sets them up again as
    // on a first pass. A buffer's mapping is the buffer's in GL, yet a driver
    // may keep it with the context that made it: none is left to outlive
    // that context. The mappings are let go before it goes and made again in
    // the new one (each shared buffer's contents() then points at the new
    // mapping, its bytes kept); the inline bytes blocks are let go and made
    // again as frames need them. Whether the context was renewed.
    bool renewContext(const std::function<bool()>& makeNewCurrent);

    // A shared buffer's persistent mapping, made again at a renewal: `contents`
    // is where its owner keeps the pointer. Any thread may forget one.
    void addMapping(uint32_t buffer, size_t length, uint32_t access, void** contents);
    void forgetMapping(void** contents);

    // Validation: glGetError after every replayed command; commit throws
    // what GL reported. Off by default (each check is a round trip on some
    // drivers); on in the layer's tests and with HALCYONITE_GPU_VALIDATION=1.
    bool validation() const { return validation_; }
    void setValidation(bool on) { validation_ = on; }

    CommandObserver* observer() const { return observer_; }
    void setObserver(CommandObserver* observer) { observer_ = observer; }

    // Shared helpers of the render thread, made on first use.
    uint32_t emptyVertexArray();
    // The state every render pass of the layer wants and nothing else on
    // this context changes: set on the first pass, then left alone.
    void setFixedRenderState();
    // The viewport a pass sets to its target's size: true when GL's differs
    // and must be set. A pass's own viewport command makes it unknown.
    bool notePassViewport(uint32_t width, uint32_t height)
    {
        if (passViewportKnown_ && passViewport_[0] == width && passViewport_[1] == height)
            return false;
        passViewport_ = {width, height};
        passViewportKnown_ = true;
        return true;
    }
    void forgetPassViewport() { passViewportKnown_ = false; }
    InlineBytesPool& bytesPool() { return bytesPool_; }
    // Owns `sync`, a GLsync just set, as a fence a command buffer shares
    // with the frames it presents (0: an empty fence). Render thread.
    SharedFence makeFence(uintptr_t sync) { return fences_.adopt(*this, sync); }
    size_t fenceRecordCount() const { return fences_.recordCount(); }

private:
    explicit DeviceCore(bool null);
    static void deleteNow(GlObjectKind kind, uintptr_t name);
    // Whether the name, made in `generation`, is still this context's to delete.
    bool isCurrentName(GlObjectKind kind, uint32_t generation) const
    {
        return !isPerContext(kind) || generation == contextGeneration();
    }

    struct Pending {
        GlObjectKind kind;
        uintptr_t name;
        uint32_t generation;
    };

    bool null_;
    std::thread::id renderThread_;
    DeviceLimits limits_;
    CommandObserver* observer_ = nullptr;
    bool validation_ = false;
    uint32_t emptyVertexArray_ = 0;
    bool fixedRenderStateSet_ = false;
    std::array<uint32_t, 2> passViewport_{};
    bool passViewportKnown_ = false;
    InlineBytesPool bytesPool_;
    FenceRing fences_;
    std::atomic<uint32_t> contextGeneration_ = 0;

    struct Mapping {
        uint32_t buffer;
        size_t length;
        uint32_t access;
        void** contents;
    };
    std::mutex mappingsMutex_;
    std::vector<Mapping> mappings_;

    std::mutex pendingMutex_;
    std::vector<Pending> pending_;
    // Set with each name queued, so a collection point with nothing to do
    // takes no lock.
    std::atomic<bool> hasPending_ = false;
};

// One GL name with its owner: deleted through the core when dropped.
class GlHandle {
public:
    GlHandle() = default;
    // Made in the context current now.
    GlHandle(std::shared_ptr<DeviceCore> core, GlObjectKind kind, uintptr_t name)
        : core_(std::move(core)), kind_(kind), name_(name), generation_(core_->contextGeneration())
    {}
    ~GlHandle() { reset(); }
    GlHandle(GlHandle&& other) noexcept { *this = std::move(other); }
    GlHandle& operator=(GlHandle&& other) noexcept;
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    uint32_t name() const { return static_cast<uint32_t>(name_); }
    uintptr_t raw() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    // Held and usable in the context current now: a per-context name made
    // before the context was renewed is not.
    bool isLive() const { return name_ != 0 && (!isPerContext(kind_) || generation_ == core_->contextGeneration()); }
    void reset();

private:
    std::shared_ptr<DeviceCore> core_;
    GlObjectKind kind_ = GlObjectKind::buffer;
    uintptr_t name_ = 0;
    uint32_t generation_ = 0;
};

} // namespace halcyonite::gpu
