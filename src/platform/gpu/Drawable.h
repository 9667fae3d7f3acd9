#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/SharedFence.h"
#include "platform/gpu/Texture.h"

namespace halcyonite::gpu {

class Drawable;
class DrawableLayer;

// A finished frame as its consumer receives it. The consumer samples
// texture() after making its own context wait for fence() (waitOnCurrentContext
// does that without blocking the CPU), and lets the frame go - release() or
// dropping the last reference, from any thread - once it shows a newer one.
// Until then the texture's slot stays taken: with both slots taken the
// renderer gets no drawable and skips the frame rather than wait.
//
// The frame lives inside the drawable it was drawn into (one allocation a
// frame, not two); the consumer's reference keeps that drawable. The command
// buffer lets its drawables go once it has presented them, so the consumer's
// references are then the only ones.
class PresentedDrawable {
public:
    ~PresentedDrawable();
    PresentedDrawable(const PresentedDrawable&) = delete;
    PresentedDrawable& operator=(const PresentedDrawable&) = delete;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    uint32_t glTexture() const { return texture_->glName(); }
    // The GLsync signalled when the frame's GPU work is done (0 on the null device).
    uintptr_t fence() const { return fence_.raw(); }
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
    // The consumer shows the frame now (a consumer that shows frames later,
    // DrawableLayer::ConsumerPace::whenShown): the layer may lend the other
    // drawable again.
    void noteShown();

private:
    friend class Drawable;
    friend class DrawableLayer;
    PresentedDrawable(std::shared_ptr<DrawableLayer> layer, int slot, std::shared_ptr<Texture> texture)
        : layer_(std::move(layer)), slot_(slot), texture_(std::move(texture))
    {}

    // Declared before the fence: the layer keeps the device core, and with it
    // the fence's record, alive until the fence has let go.
    std::shared_ptr<DrawableLayer> layer_;
    int slot_;
    std::shared_ptr<Texture> texture_;
    SharedFence fence_; // the command buffer's, shared
    uint64_t sequence_ = 0;
    bool released_ = true; // nothing to hand back until presented
};

// One of a layer's two textures, lent to the renderer for one frame. Hand
// it to CommandBuffer::present; a drawable dropped without being presented
// goes back to its layer unchanged.
class Drawable {
public:
    Drawable(std::shared_ptr<DrawableLayer> layer, int slot, std::shared_ptr<Texture> texture);
    ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    const std::shared_ptr<Texture>& texture() const { return frame_.texture_; }
    DrawableLayer& layer() { return *frame_.layer_; }
    int slot() const { return frame_.slot_; }
    bool isPresented() const { return presented_; }

private:
    friend class DrawableLayer;

    PresentedDrawable frame_; // what the consumer receives once presented
    bool presented_ = false;
};

} // namespace halcyonite::gpu
