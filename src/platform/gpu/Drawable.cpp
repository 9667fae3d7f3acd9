#include "platform/gpu/Drawable.h"

#include <epoxy/gl.h>

#include "platform/gpu/DrawableLayer.h"

namespace halcyonite::gpu {

Drawable::Drawable(std::shared_ptr<DrawableLayer> layer, int slot, std::shared_ptr<Texture> texture)
    : layer_(std::move(layer)), slot_(slot), texture_(std::move(texture))
{
}

Drawable::~Drawable()
{
    if (!presented_)
        layer_->abandon(slot_);
}

PresentedDrawable::PresentedDrawable(std::shared_ptr<DrawableLayer> layer, int slot, std::shared_ptr<Texture> texture,
                                     std::shared_ptr<const GlHandle> fence, uint64_t sequence)
    : layer_(std::move(layer)), slot_(slot), texture_(std::move(texture)), fence_(std::move(fence)), sequence_(sequence)
{
}

PresentedDrawable::~PresentedDrawable()
{
    release();
}

void PresentedDrawable::waitOnCurrentContext() const
{
    if (fence_ && !released_)
        glWaitSync(reinterpret_cast<GLsync>(fence_->raw()), 0, GL_TIMEOUT_IGNORED);
}

void PresentedDrawable::release(uintptr_t readerFence)
{
    if (released_)
        return;
    released_ = true;
    layer_->releasePresented(slot_, readerFence);
    fence_.reset();
}

} // namespace halcyonite::gpu
