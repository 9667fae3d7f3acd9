/*
 * Copies an image's pixels into a new texture of the same size, converting them to one byte layout
 * first. An empty image, a failed conversion and a refused texture each end in null before any
 * upload.
 */
#include "themes/TextureUpload.h"

#include <QImage>

#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"

namespace halcyonite {

std::shared_ptr<gpu::Texture> makeRGBATexture(const QImage& image, gpu::Device& device)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return nullptr;
    // Premultiplied alpha last, bytes R, G, B, A: what the shaders blend with.
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return nullptr;
    const auto width = static_cast<std::uint32_t>(pixels.width());
    const auto height = static_cast<std::uint32_t>(pixels.height());
    auto texture = device.makeTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, width, height));
    if (!texture || !texture->isValid())
        return nullptr;
    // The stride is taken from the converted image, whose row layout may differ from the one
    // passed in.
    texture->replaceRegion(gpu::Region::make2D(0, 0, width, height), 0, pixels.constBits(),
                           static_cast<std::size_t>(pixels.bytesPerLine()));
    return texture;
}

} // namespace halcyonite
