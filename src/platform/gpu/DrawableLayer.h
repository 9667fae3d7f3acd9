#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Geometry.h"
#include "platform/gpu/PixelFormat.h"
#include "platform/gpu/SharedFence.h"

namespace halcyonite::gpu {

// The surface a display (or the preview) is drawn into: a chain of two
// bgra8Unorm textures and the consumer that shows them.
//
//   render thread: nextDrawable() -> encode into drawable->texture() ->
//                  commandBuffer->present(drawable) -> commit()
//   at commit:     a fence follows the frame's GPU work, and the consumer is
//                  called with a PresentedDrawable (texture + fence); the
//                  call must return at once (queue the frame to the GUI
//                  thread, or read it back in a test).
//   consumer:      waits on the fence in its own context, samples the
//                  texture, releases the frame when a newer one replaces it.
//
// nextDrawable() returns null while both textures are taken (one being
// drawn or un-presented, one held by the consumer, or two held), and when
// the size is zero: the renderer then skips the frame; nothing ever blocks.
// Whoever draws need not try again and again: hasFreeDrawable() tells
// whether a texture is free, and the layer tells it (setOnDrawableFreed) when
// one may have become free. The textures are made on first use and again
// when the size changes.
//
// A consumer that shows frames later (a window, at its next repaint) says
// when it shows one (PresentedDrawable::noteShown). Until it does, the layer
// lends no drawable: a window not on screen yet, or not repainting, would
// otherwise take frame after frame, each replacing one it never showed, and
// every frame drawn would cost the GPU for nothing.
class DrawableLayer : public std::enable_shared_from_this<DrawableLayer> {
public:
    static constexpr int maximumDrawableCount = 2;
    using Consumer = std::function<void(std::shared_ptr<PresentedDrawable>)>;
    // How the consumer takes frames: as they are presented (it holds or lets
    // go of each at once), or shown later and told with noteShown.
    enum class ConsumerPace { asPresented, whenShown };

    explicit DrawableLayer(std::shared_ptr<DeviceCore> core);
    ~DrawableLayer();
    DrawableLayer(const DrawableLayer&) = delete;
    DrawableLayer& operator=(const DrawableLayer&) = delete;

    PixelFormat pixelFormat() const { return PixelFormat::bgra8Unorm; }
    void setDrawableSize(uint32_t width, uint32_t height);
    Size drawableSize() const;
    // Thread-safe. Without a consumer a presented frame is let go at once.
    void setConsumer(Consumer consumer, ConsumerPace pace = ConsumerPace::asPresented);
    // Called on whichever thread gave a texture back (the consumer's, or the
    // render thread for a drawable dropped unpresented), and when a size is
    // set: a drawable may be free now. It must return at once. Thread-safe.
    void setOnDrawableFreed(std::function<void()> handler);
    // Whether nextDrawable() would find a texture: a size is set, one is
    // neither being drawn nor held by the consumer, and no frame waits for
    // a consumer that shows frames later.
    bool hasFreeDrawable() const;

    // Render thread. Null when no texture is free or the size is zero.
    std::shared_ptr<Drawable> nextDrawable();
    // Textures now lent out or held by the consumer.
    int drawablesInUse() const;

    std::string label;

    // Internal: the command buffer presents, drawables and frames come back.
    // `fence` follows the frame's GPU work and is flushed (empty on the null device).
    void presentDrawable(const std::shared_ptr<Drawable>& drawable, const SharedFence& fence);
    void abandon(int slot);
    void releasePresented(int slot, uintptr_t readerFence);
    void noteShown(int slot);

private:
    void tellDrawableFreed();
    // Under the lock.
    bool lendsDrawable() const;

    enum class SlotState { free, drawing, presented };
    struct Slot {
        SlotState state = SlotState::free;
        std::shared_ptr<Texture> texture;
        uintptr_t readerFence = 0;
        // Presented to a consumer that shows frames later, not shown yet.
        bool awaitingShow = false;
    };

    std::shared_ptr<DeviceCore> core_;
    mutable std::mutex mutex_;
    std::array<Slot, maximumDrawableCount> slots_;
    Size size_{0, 0, 1};
    // Shared, so a present takes it from under the lock without copying the
    // function it holds.
    std::shared_ptr<const Consumer> consumer_;
    ConsumerPace consumerPace_ = ConsumerPace::asPresented;
    std::shared_ptr<const std::function<void()>> onDrawableFreed_;
    uint64_t sequence_ = 0;
};

} // namespace halcyonite::gpu
