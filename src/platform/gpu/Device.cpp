/*
 * Each factory hands the one shared DeviceCore to the object it builds, so whatever is made here
 * can outlive the Device that made it. Buffers and textures are checked twice: cheap size tests
 * run before construction, and isValid() afterwards turns a failed allocation into null. Libraries
 * and pipelines get no such check here; their failures surface as exceptions.
 */
#include "platform/gpu/Device.h"

namespace halcyonite::gpu {

std::shared_ptr<Device> Device::makeForCurrentContext()
{
    return std::make_shared<Device>(DeviceCore::makeForCurrentContext());
}

std::shared_ptr<Device> Device::makeNull()
{
    return std::make_shared<Device>(DeviceCore::makeNull());
}

std::shared_ptr<CommandQueue> Device::makeCommandQueue()
{
    return std::make_shared<CommandQueue>(core_);
}

std::shared_ptr<Buffer> Device::makeBuffer(size_t length, StorageMode mode)
{
    return makeBuffer(nullptr, length, mode);
}

// The other overload passes null bytes to this one, so both refuse a zero length in the same
// place, before any Buffer exists.
std::shared_ptr<Buffer> Device::makeBuffer(const void* bytes, size_t length, StorageMode mode)
{
    if (length == 0)
        return nullptr;
    auto buffer = std::make_shared<Buffer>(core_, length, mode, bytes);
    return buffer->isValid() ? buffer : nullptr;
}

std::shared_ptr<Texture> Device::makeTexture(const TextureDescriptor& descriptor)
{
    const auto& limits = core_->limits();
    // Only the upper bound is tested here, and the limit itself is allowed: with the null device's
    // 16384, a side of 16384 passes and 16385 gives null.
    if (descriptor.width > limits.maxTextureSize || descriptor.height > limits.maxTextureSize)
        return nullptr;
    auto texture = std::make_shared<Texture>(core_, descriptor);
    return texture->isValid() ? texture : nullptr;
}

std::shared_ptr<Library> Device::makeDefaultLibrary()
{
    return makeLibrary(std::string(":/shaders"));
}

std::shared_ptr<Library> Device::makeLibrary(const std::vector<ShaderSource>& sources)
{
    return std::make_shared<Library>(core_, sources);
}

// readFolder turns the folder into sources first, so default, folder and in-memory libraries are
// all built by the overload above.
std::shared_ptr<Library> Device::makeLibrary(const std::string& folder)
{
    return makeLibrary(Library::readFolder(folder));
}

std::shared_ptr<ComputePipelineState> Device::makeComputePipelineState(std::shared_ptr<Function> function)
{
    return std::make_shared<ComputePipelineState>(core_, std::move(function));
}

std::shared_ptr<RenderPipelineState> Device::makeRenderPipelineState(const RenderPipelineDescriptor& descriptor)
{
    return std::make_shared<RenderPipelineState>(core_, descriptor);
}

std::shared_ptr<DrawableLayer> Device::makeDrawableLayer()
{
    return std::make_shared<DrawableLayer>(core_);
}

} // namespace halcyonite::gpu
