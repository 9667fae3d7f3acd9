// The renderer's answer to a capture request: a copy of the finished frame,
// made on the frame's own command buffer before it is presented, turned into
// an image once the GPU is done with it.

#include "engine/Renderer.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"

namespace halcyonite {

void Renderer::setPendingPreviewCapture(std::optional<PreviewCaptureRequest> request)
{
    std::optional<PreviewCaptureRequest> dropped;
    {
        const std::lock_guard lock(previewCaptureLock_);
        dropped = std::exchange(pendingPreviewCapture_, std::move(request));
    }
    // `dropped` goes out of scope here, outside the lock: its completion may
    // hold things whose release takes other locks.
}

bool Renderer::hasPendingPreviewCapture() const
{
    const std::lock_guard lock(previewCaptureLock_);
    return pendingPreviewCapture_.has_value();
}

void Renderer::fulfilPreviewCapture(gpu::CommandBuffer& commandBuffer,
                                    const std::shared_ptr<gpu::Texture>& drawableTexture, std::uint32_t displayID)
{
    std::optional<PreviewCaptureRequest> request;
    {
        const std::lock_guard lock(previewCaptureLock_);
        if (!pendingPreviewCapture_ || pendingPreviewCapture_->displayID != displayID)
            return;
        request = std::exchange(pendingPreviewCapture_, std::nullopt);
    }
    auto completion = std::move(request->completion);
    if (!completion)
        return;
    if (!drawableTexture || drawableTexture->width() < 1 || drawableTexture->height() < 1) {
        completion(QImage());
        return;
    }

    const std::uint32_t width = drawableTexture->width();
    const std::uint32_t height = drawableTexture->height();
    auto copy = device_->makeTexture(gpu::TextureDescriptor::texture2D(
        gpu::PixelFormat::bgra8Unorm, width, height, gpu::TextureUsage::shaderRead | gpu::TextureUsage::shaderWrite));
    if (!copy || !copy->isValid()) {
        completion(QImage());
        return;
    }
    auto blit = commandBuffer.makeBlitCommandEncoder();
    if (!blit) {
        completion(QImage());
        return;
    }
    blit->copyFromTexture(drawableTexture, 0, 0, gpu::Origin{0, 0, 0}, gpu::Size{width, height, 1}, copy, 0, 0,
                          gpu::Origin{0, 0, 0});
    blit->endEncoding();
    commandBuffer.addCompletedHandler([copy = std::move(copy), completion = std::move(completion)](
                                          gpu::CommandBuffer&) { completion(imageFromTexture(*copy)); });
}

QImage Renderer::imageFromTexture(const gpu::Texture& texture)
{
    if (texture.width() < 1 || texture.height() < 1 || texture.pixelFormat() != gpu::PixelFormat::bgra8Unorm)
        return {};
    // Bytes B, G, R, A with premultiplied alpha: a little-endian 32-bit ARGB
    // word each, which is Qt's premultiplied ARGB32. Both count rows from the top.
    QImage image(static_cast<int>(texture.width()), static_cast<int>(texture.height()),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    texture.getBytes(image.bits(), static_cast<std::size_t>(image.bytesPerLine()),
                     gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0);
    return image;
}

} // namespace halcyonite
