/*
 * Ties a slot's return to object lifetime: a drawable dropped unpresented abandons its slot, while
 * a presented frame releases it once, either on request or when destroyed.
 */
#include "platform/gpu/Drawable.h"

#include <epoxy/gl.h>

#include "platform/gpu/DrawableLayer.h"

namespace halcyonite::gpu {

Drawable::Drawable(std::shared_ptr<DrawableLayer> layer, int slot, std::shared_ptr<Texture> texture)
    : frame_(std::move(layer), slot, std::move(texture))
{}

Drawable::~Drawable()
{
    // Presented, the frame hands the slot back itself (unless its consumer
    // already did).
    if (!presented_)
        frame_.layer_->abandon(frame_.slot_);
}

PresentedDrawable::~PresentedDrawable()
{
    release();
}

void PresentedDrawable::waitOnCurrentContext() const
{
    if (fence_ && !released_)
        glWaitSync(reinterpret_cast<GLsync>(fence_.raw()), 0, GL_TIMEOUT_IGNORED);
}

void PresentedDrawable::noteShown()
{
    if (!released_)
        layer_->noteShown(slot_);
}

void PresentedDrawable::release(uintptr_t readerFence)
{
    // A second release must not free a slot that may already be lent for a newer frame.
    if (released_)
        return;
    released_ = true;
    layer_->releasePresented(slot_, readerFence);
    fence_.reset();
}

} // namespace halcyonite::gpu
