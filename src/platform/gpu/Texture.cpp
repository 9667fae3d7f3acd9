/*
 * Creates 2D textures and moves pixels in and out of them along two parallel paths: GL objects on
 * a real device, plain byte vectors per mipmap level on the null device. The constructor settles
 * which of the two a texture has, and the later calls follow the same choice. Uploads and
 * read-backs pass one shared check before they touch memory or GL, so both paths reject the same
 * regions and row strides.
 */
#include "platform/gpu/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

// Halves the extent once per level, rounding down but never below 1: an extent of 5 gives 5, 2, 1,
// 1 for levels 0 to 3.
uint32_t mipmapExtent(uint32_t extent, uint32_t level)
{
    return std::max<uint32_t>(1, extent >> level);
}

// Failure does not throw: an unusable descriptor or refused storage leaves both the handle and the
// CPU levels empty, which isValid() reports as false.
Texture::Texture(std::shared_ptr<DeviceCore> core, const TextureDescriptor& descriptor)
    : core_(std::move(core)), descriptor_(descriptor)
{
    const PixelFormatInfo& info = pixelFormatInfo(descriptor_.pixelFormat);
    if (info.bytesPerPixel == 0 || descriptor_.width == 0 || descriptor_.height == 0
        || descriptor_.mipmapLevelCount == 0)
        return;
    // Rows are packed without padding: 5 x 3 pixels of 4 bytes take 60 bytes at level 0 and 2 x 1
    // x 4 = 8 at level 1.
    if (core_->isNull()) {
        for (uint32_t level = 0; level < descriptor_.mipmapLevelCount; ++level)
            nullLevels_.emplace_back(size_t{mipmapExtent(descriptor_.width, level)}
                                     * mipmapExtent(descriptor_.height, level) * info.bytesPerPixel);
        return;
    }
    // Errors left by earlier GL calls are drained first, so the check after the storage call sees
    // only what this creation raised.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    handle_ = GlHandle(core_, GlObjectKind::texture, name);
    glTextureStorage2D(name, static_cast<GLsizei>(descriptor_.mipmapLevelCount), info.internalFormat,
                       static_cast<GLsizei>(descriptor_.width), static_cast<GLsizei>(descriptor_.height));
    if (glGetError() != GL_NO_ERROR) {
        handle_.reset();
        return;
    }
    const bool linear = descriptor_.filter == SamplerFilter::linear;
    const bool mipmapped = descriptor_.mipmapLevelCount > 1;
    glTextureParameteri(name, GL_TEXTURE_MIN_FILTER,
                        linear ? (mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                               : (mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST));
    // Magnification has no mipmap variants in GL, so the level count plays no part here.
    glTextureParameteri(name, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTextureParameteri(name, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(name, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Attaches level 0 only, so a pass draws into the full-size image. The named calls leave the
// context's current framebuffer binding alone.
uint32_t Texture::renderFramebuffer()
{
    if (!framebuffer_.isLive() && handle_) {
        // One made in an older context went with it: replaced, not deleted.
        GLuint framebuffer = 0;
        glCreateFramebuffers(1, &framebuffer);
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, handle_.name(), 0);
        glNamedFramebufferDrawBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
        framebuffer_ = GlHandle(core_, GlObjectKind::framebuffer, framebuffer);
    }
    return framebuffer_.name();
}

void Texture::checkRegion(const Region& region, uint32_t level, size_t bytesPerRow, const char* what) const
{
    const uint32_t bpp = pixelFormatInfo(descriptor_.pixelFormat).bytesPerPixel;
    // The level is tested first, so no extent is computed for a level the texture lacks. The sums
    // are 64-bit because in 32 bits 4294967295 + 2 would wrap to 1 and pass.
    const bool inside = level < descriptor_.mipmapLevelCount
        && region.origin.x + uint64_t{region.size.width} <= mipmapExtent(descriptor_.width, level)
        && region.origin.y + uint64_t{region.size.height} <= mipmapExtent(descriptor_.height, level)
        && region.origin.z == 0 && region.size.depth <= 1;
    if (!inside)
        throw Error(ErrorCode::invalidUsage, std::string(what) + ": region outside texture '" + label + "'");
    // GL takes the stride in whole pixels, hence the remainder test. For 3 pixels of 4 bytes, 12
    // and 16 pass while 8 and 14 throw.
    if (bpp == 0 || bytesPerRow % bpp != 0 || bytesPerRow < size_t{region.size.width} * bpp)
        throw Error(ErrorCode::invalidUsage,
                    std::string(what) + ": bytesPerRow " + std::to_string(bytesPerRow) + " does not fit "
                        + std::string(pixelFormatInfo(descriptor_.pixelFormat).name) + " rows of "
                        + std::to_string(region.size.width) + " pixels");
}

void Texture::replaceRegion(const Region& region, uint32_t level, const void* bytes, size_t bytesPerRow)
{
    checkRegion(region, level, bytesPerRow, "replaceRegion");
    if (region.size.width == 0 || region.size.height == 0)
        return;
    const PixelFormatInfo& info = pixelFormatInfo(descriptor_.pixelFormat);
    if (core_->isNull()) {
        auto& storage = nullLevels_[level];
        const size_t rowBytes = size_t{region.size.width} * info.bytesPerPixel;
        const size_t pitch = size_t{mipmapExtent(descriptor_.width, level)} * info.bytesPerPixel;
        // With 5 pixels of 4 bytes per stored row, a region at x 2, y 1 starts at byte 1 * 20 + 8
        // = 28.
        for (uint32_t row = 0; row < region.size.height; ++row)
            std::memcpy(storage.data() + (region.origin.y + row) * pitch + size_t{region.origin.x} * info.bytesPerPixel,
                        static_cast<const std::byte*>(bytes) + row * bytesPerRow, rowBytes);
        return;
    }
    if (!handle_)
        return;
    // With an unpack buffer bound, GL would take the pointer as an offset into that buffer.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / info.bytesPerPixel));
    glTextureSubImage2D(handle_.name(), static_cast<GLint>(level), static_cast<GLint>(region.origin.x),
                        static_cast<GLint>(region.origin.y), static_cast<GLsizei>(region.size.width),
                        static_cast<GLsizei>(region.size.height), info.transferFormat, info.transferType, bytes);
    // Pixel store settings belong to the context, so GL's defaults are put back for whatever
    // uploads next.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void Texture::getBytes(void* bytes, size_t bytesPerRow, const Region& region, uint32_t level) const
{
    checkRegion(region, level, bytesPerRow, "getBytes");
    if (region.size.width == 0 || region.size.height == 0)
        return;
    const PixelFormatInfo& info = pixelFormatInfo(descriptor_.pixelFormat);
    const size_t rowBytes = size_t{region.size.width} * info.bytesPerPixel;
    if (core_->isNull()) {
        const auto& storage = nullLevels_[level];
        const size_t pitch = size_t{mipmapExtent(descriptor_.width, level)} * info.bytesPerPixel;
        for (uint32_t row = 0; row < region.size.height; ++row)
            std::memcpy(static_cast<std::byte*>(bytes) + row * bytesPerRow,
                        storage.data() + (region.origin.y + row) * pitch + size_t{region.origin.x} * info.bytesPerPixel,
                        rowBytes);
        return;
    }
    if (!handle_)
        return;
    // The last row needs only its pixels, not a full stride: 3 rows of 12 bytes, 16 apart, make 16
    // * 2 + 12 = 44. The early return for empty regions keeps height - 1 from wrapping.
    const size_t total = bytesPerRow * (region.size.height - 1) + rowBytes;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / info.bytesPerPixel));
    glGetTextureSubImage(handle_.name(), static_cast<GLint>(level), static_cast<GLint>(region.origin.x),
                         static_cast<GLint>(region.origin.y), 0, static_cast<GLsizei>(region.size.width),
                         static_cast<GLsizei>(region.size.height), 1, info.transferFormat, info.transferType,
                         static_cast<GLsizei>(total), bytes);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

// Null for a level that does not exist, and for every level of a GL texture, which keeps no CPU
// copy.
std::vector<std::byte>* Texture::nullLevel(uint32_t level)
{
    return level < nullLevels_.size() ? &nullLevels_[level] : nullptr;
}

} // namespace halcyonite::gpu
