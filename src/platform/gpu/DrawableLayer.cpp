/*
 * Hands two reusable textures round between a renderer and a consumer. A slot goes from free to
 * drawing in nextDrawable(), to presented in presentDrawable() and back to free through
 * releasePresented(), or straight back from drawing through abandon(). One mutex guards the slots,
 * the size and the handlers; the consumer and the freed handler are called after it is let go, so
 * they may call back into the layer. Drawables are allocated from a small static pool that falls
 * back to the heap.
 */
#include "platform/gpu/DrawableLayer.h"

#include <epoxy/gl.h>

#include <atomic>
#include <cstddef>
#include <new>

namespace halcyonite::gpu {

namespace {

// Where drawables are made: a drawable (with its frame) is made and let go
// every frame, so a few fixed blocks are handed round instead of asking the
// heap each time. Any thread may let one go (a consumer dropping its frame),
// so each block is claimed and freed with one atomic flag. The blocks are the
// program's, not a layer's: a frame may outlive its layer and its device.
// More drawables alive at once than blocks - many layers - come from the heap.
class DrawableBlocks {
public:
    // allocate_shared asks for the object and its reference count in one piece, so a block must
    // hold both; a larger request goes to the heap.
    static constexpr size_t kBlockSize = 192;
    static constexpr size_t kBlockCount = 16;

    static void* take(size_t size)
    {
        // The plain load skips taken blocks without writing to them. The exchange then settles
        // which thread gets a free one, and its acquire pairs with the release in giveBack().
        if (size <= kBlockSize)
            for (size_t i = 0; i < kBlockCount; ++i)
                if (!used_[i].load(std::memory_order_relaxed) && !used_[i].exchange(true, std::memory_order_acquire))
                    return blocks_[i].bytes;
        return ::operator new(size);
    }

    static void giveBack(void* pointer)
    {
        // The address alone tells where the memory came from: inside the array, an offset of 384
        // bytes over a 192-byte block is flag 2; outside, it is the heap's.
        const auto* first = reinterpret_cast<const std::byte*>(blocks_);
        const auto* at = static_cast<const std::byte*>(pointer);
        if (at >= first && at < first + sizeof blocks_)
            used_[static_cast<size_t>(at - first) / sizeof(Block)].store(false, std::memory_order_release);
        else
            ::operator delete(pointer);
    }

private:
    struct alignas(std::max_align_t) Block {
        std::byte bytes[kBlockSize];
    };
    static inline Block blocks_[kBlockCount];
    static inline std::atomic<bool> used_[kBlockCount]{};
};

template <typename T>
struct DrawableAllocator {
    using value_type = T;
    DrawableAllocator() = default;
    template <typename U>
    DrawableAllocator(const DrawableAllocator<U>&) noexcept
    {}
    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(DrawableBlocks::take(count * sizeof(T)));
    }
    void deallocate(T* pointer, size_t) noexcept { DrawableBlocks::giveBack(pointer); }
    template <typename U>
    bool operator==(const DrawableAllocator<U>&) const noexcept
    {
        // The blocks are static, so whatever one instance allocated any other may free.
        return true;
    }
};

} // namespace

DrawableLayer::DrawableLayer(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}

DrawableLayer::~DrawableLayer()
{
    for (Slot& slot : slots_)
        core_->release(GlObjectKind::sync, slot.readerFence);
}

void DrawableLayer::setDrawableSize(uint32_t width, uint32_t height)
{
    {
        std::lock_guard lock(mutex_);
        size_ = Size{width, height, 1};
    }
    if (width > 0 && height > 0)
        tellDrawableFreed();
}

Size DrawableLayer::drawableSize() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

void DrawableLayer::setConsumer(Consumer consumer, ConsumerPace pace)
{
    auto shared = consumer ? std::make_shared<const Consumer>(std::move(consumer)) : nullptr;
    std::lock_guard lock(mutex_);
    consumer_ = std::move(shared);
    consumerPace_ = pace;
}

void DrawableLayer::setOnDrawableFreed(std::function<void()> handler)
{
    auto shared = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
    std::lock_guard lock(mutex_);
    onDrawableFreed_ = std::move(shared);
}

void DrawableLayer::tellDrawableFreed()
{
    // The copied pointer keeps the handler alive for the call even if another thread replaces it
    // meanwhile.
    std::shared_ptr<const std::function<void()>> handler;
    {
        std::lock_guard lock(mutex_);
        handler = onDrawableFreed_;
    }
    if (handler)
        (*handler)();
}

bool DrawableLayer::hasFreeDrawable() const
{
    std::lock_guard lock(mutex_);
    return lendsDrawable();
}

bool DrawableLayer::lendsDrawable() const
{
    if (size_.width == 0 || size_.height == 0)
        return false;
    bool free = false;
    for (const Slot& slot : slots_) {
        if (slot.awaitingShow)
            return false;
        free = free || slot.state == SlotState::free;
    }
    return free;
}

int DrawableLayer::drawablesInUse() const
{
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Slot& slot : slots_)
        count += slot.state != SlotState::free ? 1 : 0;
    return count;
}

std::shared_ptr<Drawable> DrawableLayer::nextDrawable()
{
    std::unique_lock lock(mutex_);
    if (!lendsDrawable())
        return nullptr;
    int chosen = -1;
    for (int i = 0; i < maximumDrawableCount && chosen < 0; ++i)
        if (slots_[static_cast<size_t>(i)].state == SlotState::free)
            chosen = i;
    if (chosen < 0)
        return nullptr;
    Slot& slot = slots_[static_cast<size_t>(chosen)];
    const uintptr_t readerFence = slot.readerFence;
    slot.readerFence = 0;
    // After a resize a slot gets its new texture only when next lent. This drops just the slot's
    // reference, so a frame still holding the old texture keeps it.
    if (!slot.texture || slot.texture->width() != size_.width || slot.texture->height() != size_.height) {
        auto texture = std::make_shared<Texture>(
            core_,
            TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, size_.width, size_.height,
                                         TextureUsage::renderTarget | TextureUsage::shaderRead));
        if (!texture->isValid())
            return nullptr;
        texture->label = label.empty() ? "drawable" : label + " drawable";
        slot.texture = std::move(texture);
    }
    // Claimed before the lock goes, so another call cannot pick the same slot during the GL wait
    // below.
    slot.state = SlotState::drawing;
    auto texture = slot.texture;
    lock.unlock();
    if (readerFence && !core_->isNull()) {
        // The consumer's last read of this texture must finish before the
        // new frame overwrites it; the GPU waits, not this thread.
        glWaitSync(reinterpret_cast<GLsync>(readerFence), 0, GL_TIMEOUT_IGNORED);
        core_->release(GlObjectKind::sync, readerFence);
    }
    // The drawable holds a reference to the layer, so the layer must itself be owned by a
    // shared_ptr and lives until its slot is back.
    return std::allocate_shared<Drawable>(DrawableAllocator<Drawable>(), shared_from_this(), chosen,
                                          std::move(texture));
}

void DrawableLayer::presentDrawable(const std::shared_ptr<Drawable>& drawable, const SharedFence& fence)
{
    if (drawable->presented_)
        return;
    drawable->presented_ = true;
    PresentedDrawable& frame = drawable->frame_;
    std::shared_ptr<const Consumer> consumer;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[static_cast<size_t>(frame.slot_)];
        slot.state = SlotState::presented;
        consumer = consumer_;
        // Without a consumer nobody would call noteShown(), so the slot must not wait for it.
        slot.awaitingShow = consumer && consumerPace_ == ConsumerPace::whenShown;
        frame.sequence_ = ++sequence_;
    }
    // The fence and the flag are set before the consumer runs, since it may wait on or release the
    // frame at once. Without a consumer the slot comes back when the last reference to the
    // drawable goes.
    frame.fence_ = fence;
    frame.released_ = false;
    // The frame shares the drawable's allocation and its count: no second
    // object a frame.
    if (consumer)
        (*consumer)(std::shared_ptr<PresentedDrawable>(drawable, &frame));
}

void DrawableLayer::abandon(int slot)
{
    {
        std::lock_guard lock(mutex_);
        slots_[static_cast<size_t>(slot)].state = SlotState::free;
    }
    tellDrawableFreed();
}

void DrawableLayer::releasePresented(int slot, uintptr_t readerFence)
{
    {
        std::lock_guard lock(mutex_);
        Slot& entry = slots_[static_cast<size_t>(slot)];
        // Overwriting a fence still stored here would leak it.
        if (entry.readerFence)
            core_->release(GlObjectKind::sync, entry.readerFence);
        entry.readerFence = readerFence;
        entry.state = SlotState::free;
        // A frame let go without being shown must end the wait too, or the layer would lend
        // nothing more.
        entry.awaitingShow = false;
    }
    tellDrawableFreed();
}

void DrawableLayer::noteShown(int slot)
{
    {
        std::lock_guard lock(mutex_);
        Slot& entry = slots_[static_cast<size_t>(slot)];
        // A repeated call for the same frame stops here, so the handler is not told twice.
        if (!entry.awaitingShow)
            return;
        entry.awaitingShow = false;
        // With slot 1 just shown and slot 0 still held there is nothing to lend; the release of
        // slot 0 tells the handler instead.
        if (!lendsDrawable())
            return;
    }
    // The other texture was free all along: only now may it be drawn into.
    tellDrawableFreed();
}

} // namespace halcyonite::gpu
