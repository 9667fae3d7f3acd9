#include "platform/gpu/DrawableLayer.h"

#include <epoxy/gl.h>

namespace halcyonite::gpu {

DrawableLayer::DrawableLayer(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}

DrawableLayer::~DrawableLayer()
{
    for (Slot& slot : slots_)
        core_->release(GlObjectKind::sync, slot.readerFence);
}

void DrawableLayer::setDrawableSize(uint32_t width, uint32_t height)
{
    std::lock_guard lock(mutex_);
    size_ = Size{width, height, 1};
}

Size DrawableLayer::drawableSize() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

void DrawableLayer::setConsumer(Consumer consumer)
{
    auto shared = consumer ? std::make_shared<const Consumer>(std::move(consumer)) : nullptr;
    std::lock_guard lock(mutex_);
    consumer_ = std::move(shared);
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
    if (size_.width == 0 || size_.height == 0)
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
    if (!slot.texture || slot.texture->width() != size_.width || slot.texture->height() != size_.height) {
        auto texture = std::make_shared<Texture>(
            core_, TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, size_.width, size_.height,
                                                TextureUsage::renderTarget | TextureUsage::shaderRead));
        if (!texture->isValid())
            return nullptr;
        texture->label = label.empty() ? "drawable" : label + " drawable";
        slot.texture = std::move(texture);
    }
    slot.state = SlotState::drawing;
    auto texture = slot.texture;
    lock.unlock();
    if (readerFence && !core_->isNull()) {
        // The consumer's last read of this texture must finish before the
        // new frame overwrites it; the GPU waits, not this thread.
        glWaitSync(reinterpret_cast<GLsync>(readerFence), 0, GL_TIMEOUT_IGNORED);
        core_->release(GlObjectKind::sync, readerFence);
    }
    return std::make_shared<Drawable>(shared_from_this(), chosen, std::move(texture));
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
        slots_[static_cast<size_t>(frame.slot_)].state = SlotState::presented;
        consumer = consumer_;
        frame.sequence_ = ++sequence_;
    }
    frame.fence_ = fence;
    frame.released_ = false;
    // The frame shares the drawable's allocation and its count: no second
    // object a frame.
    if (consumer)
        (*consumer)(std::shared_ptr<PresentedDrawable>(drawable, &frame));
}

void DrawableLayer::abandon(int slot)
{
    std::lock_guard lock(mutex_);
    slots_[static_cast<size_t>(slot)].state = SlotState::free;
}

void DrawableLayer::releasePresented(int slot, uintptr_t readerFence)
{
    std::lock_guard lock(mutex_);
    Slot& entry = slots_[static_cast<size_t>(slot)];
    if (entry.readerFence)
        core_->release(GlObjectKind::sync, entry.readerFence);
    entry.readerFence = readerFence;
    entry.state = SlotState::free;
}

} // namespace halcyonite::gpu
