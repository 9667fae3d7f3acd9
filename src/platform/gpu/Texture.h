#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/Geometry.h"
#include "platform/gpu/PixelFormat.h"
#include "platform/gpu/Retainable.h"

namespace halcyonite::gpu {

enum class TextureUsage : uint32_t {
    shaderRead = 1,   // sampled by draws or read by kernels
    shaderWrite = 2,  // written by kernels (bound as an image)
    renderTarget = 4, // colour attachment of a render pass
};

constexpr TextureUsage operator|(TextureUsage a, TextureUsage b)
{
    return static_cast<TextureUsage>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool hasUsage(TextureUsage set, TextureUsage flag)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// How draws sample the texture (GL keeps the sampler with the texture, so
// every draw reading it samples alike). Edges clamp.
enum class SamplerFilter { linear, nearest };

// A two-dimensional texture. The defaults make a 1 x 1 rgba8Unorm texture
// that shaders read.
struct TextureDescriptor {
    PixelFormat pixelFormat = PixelFormat::rgba8Unorm;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t mipmapLevelCount = 1;
    TextureUsage usage = TextureUsage::shaderRead;
    StorageMode storageMode =
        StorageMode::shared; // informative: GL textures are always reachable by replaceRegion/getBytes
    SamplerFilter filter = SamplerFilter::linear;

    static TextureDescriptor texture2D(PixelFormat format, uint32_t width, uint32_t height,
                                       TextureUsage usage = TextureUsage::shaderRead)
    {
        TextureDescriptor descriptor;
        descriptor.pixelFormat = format;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.usage = usage;
        return descriptor;
    }
};

// A 2D texture. Row 0 is the top row everywhere: in replaceRegion and
// getBytes, for a kernel's imageStore(ivec2(x, 0)), for texture(uv) with
// uv.y = 0, and for the top of a render pass (see RenderCommandEncoder.h).
//
// Uploads and read-backs run at once on the render thread (a region
// replaced or read on a shared texture). GL orders them after the
// work already committed in this context, so a read-back after commit sees
// the frame without an explicit wait.
class Texture : public Retainable {
public:
    Texture(std::shared_ptr<DeviceCore> core, const TextureDescriptor& descriptor);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint32_t width() const { return descriptor_.width; }
    uint32_t height() const { return descriptor_.height; }
    PixelFormat pixelFormat() const { return descriptor_.pixelFormat; }
    TextureUsage usage() const { return descriptor_.usage; }
    uint32_t mipmapLevelCount() const { return descriptor_.mipmapLevelCount; }
    const TextureDescriptor& descriptor() const { return descriptor_; }
    // The GL texture name (0 on the null device): what a consumer such as a
    // Qt Quick item wraps. Its rows are top-first, like an uploaded image.
    uint32_t glName() const { return handle_.name(); }
    // A framebuffer with this texture as its colour attachment, made on
    // first use (render thread; a render target's own, so a pass binds it
    // and attaches nothing) and again on the first use after the render
    // thread's context was renewed (a framebuffer is the context's own).
    uint32_t renderFramebuffer();
    bool isValid() const { return core_->isNull() ? !nullLevels_.empty() : static_cast<bool>(handle_); }

    // Writes `region` of `level` from `bytes`, whose rows are `bytesPerRow`
    // apart (a multiple of the pixel size, at least the region's row).
    void replaceRegion(const Region& region, uint32_t level, const void* bytes, size_t bytesPerRow);
    // Reads `region` of `level` into `bytes`, rows top to bottom.
    void getBytes(void* bytes, size_t bytesPerRow, const Region& region, uint32_t level) const;

    std::string label;

    // Internal: CPU storage of the null device, per level.
    std::vector<std::byte>* nullLevel(uint32_t level);

private:
    void checkRegion(const Region& region, uint32_t level, size_t bytesPerRow, const char* what) const;

    std::shared_ptr<DeviceCore> core_;
    TextureDescriptor descriptor_;
    GlHandle handle_;
    GlHandle framebuffer_;
    std::vector<std::vector<std::byte>> nullLevels_;
};

uint32_t mipmapExtent(uint32_t extent, uint32_t level);

} // namespace halcyonite::gpu
