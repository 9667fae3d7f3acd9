/*
 * Makes a 1 x 1 texture holding the given four bytes, and returns null, before touching it, when
 * the device gives none or an invalid one.
 */
#include "themes/FallbackTexture.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"

namespace halcyonite {

std::shared_ptr<gpu::Texture> makeFallbackTexture(gpu::Device& device, RGBAPixel pixel)
{
    auto texture = device.makeTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, 1, 1));
    if (!texture || !texture->isValid())
        return nullptr;
    texture->label = "theme fallback";
    texture->replaceRegion(gpu::Region::make2D(0, 0, 1, 1), 0, pixel.data(), pixel.size());
    return texture;
}

} // namespace halcyonite
