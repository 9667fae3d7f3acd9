#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/Texture.h"

namespace halcyonite::gpu {

class DrawableLayer;

// One of a layer's two textures, lent to the renderer for one frame. Hand
// it to CommandBuffer::present; a drawable dropped without being presented
// goes back to its layer unchanged.
class Drawable {
public:
    Drawable(std::shared_ptr<DrawableLayer> layer, int slot, std::shared_ptr<Texture> texture);
    ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    DrawableLayer& layer() { return *layer_; }
    int slot() const { return slot_; }
    bool isPresented() const { return presented_; }
    void markPresented() { presented_ = true; }

private:
    std::shared_ptr<DrawableLayer> layer_;
    int slot_;
    std::shared_ptr<Texture> texture_;
    bool presented_ = false;
};

// A finished frame as its consumer receives it. The consumer samples
// texture() after making its own context wait for fence() (waitOnCurrentContext
// does that without blocking the CPU), and lets the frame go - release() or
// dropping the last reference, from any thread - once it shows a newer one.
// Until then the texture's slot stays taken: with both slots taken the
// renderer gets no drawable and skips the frame rather than wait.
class PresentedDrawable {
public:
    PresentedDrawable(std::shared_ptr<DrawableLayer> layer, int slot, std::shared_ptr<Texture> texture,
                      std::shared_ptr<const GlHandle> fence, uint64_t sequence);
    ~PresentedDrawable();
    PresentedDrawable(const PresentedDrawable&) = delete;
    PresentedDrawable& operator=(const PresentedDrawable&) = delete;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    uint32_t glTexture() const { return texture_->glName(); }
    // The GLsync signalled when the frame's GPU work is done (0 on the null device).
    uintptr_t fence() const { return fence_ ? fence_->raw() : 0; }
    // Presents counted by the layer, from 1.
    uint64_t sequence() const { return sequence_; }
    // Makes the GPU of the calling thread's context wait for the frame
    // (glWaitSync). The context must share objects with the render thread's.
    void waitOnCurrentContext() const;
    // Hands the slot back. `readerFence`, a GLsync of the consumer's own last
    // read of the texture, makes the render thread's GPU wait for that read
    // before drawing into the texture again (0: nothing to wait for).
    void release(uintptr_t readerFence = 0);
    bool isReleased() const { return released_; }

private:
    std::shared_ptr<DrawableLayer> layer_;
    int slot_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<const GlHandle> fence_; // the command buffer's, shared
    uint64_t sequence_;
    bool released_ = false;
};

} // namespace halcyonite::gpu
