#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/DeviceLimits.h"
#include "platform/gpu/DrawableLayer.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

namespace halcyonite::gpu {

class CommandObserver;

// The GPU: makes buffers, textures, libraries, pipelines, command queues and
// drawable layers, and reports the context's limits.
//
// A device stands for the GL context current on the thread that makes it -
// the render thread. It does not care how that context was made: a
// HeadlessContext in tests and tools, the app's QOpenGLContext shared with
// Qt Quick. Every call that touches GL runs on that thread with the context
// current; objects released on other threads are deleted there later.
//
// GL objects must be let go before their context is destroyed (as with any
// GL code); the render thread is the one that made the device, or the one
// that called adoptCurrentThread() after the context moved there. The one
// exception: the context may be replaced by a new one of the same share
// group (renewContext()), which keeps every object the group shares and
// makes the context's own objects again as they are next used.
//
// makeNull() gives a device that records and observes everything but issues
// no GL, for command-line tests without a GPU: textures and buffers keep
// their bytes on the CPU, blits copy them, draws and dispatches do nothing,
// shaders are not compiled (a missing function is still missing).
class Device {
public:
    // Throws Error(unsupported) when no GL 4.5 core context is current.
    static std::shared_ptr<Device> makeForCurrentContext();
    static std::shared_ptr<Device> makeNull();

    const DeviceLimits& limits() const { return core_->limits(); }
    bool isNull() const { return core_->isNull(); }

    std::shared_ptr<CommandQueue> makeCommandQueue();
    // Null when GL cannot allocate it (or length is 0). Starts zeroed.
    std::shared_ptr<Buffer> makeBuffer(size_t length, StorageMode mode = StorageMode::shared);
    std::shared_ptr<Buffer> makeBuffer(const void* bytes, size_t length, StorageMode mode = StorageMode::shared);
    // Null when GL cannot allocate it or the descriptor is empty. New
    // textures hold undefined texels until written.
    std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor);

    // The shader files compiled into the binary (":/shaders/*.glsl"). Throws
    // Error(invalidSource) when they cannot be read or cut into functions.
    std::shared_ptr<Library> makeDefaultLibrary();
    std::shared_ptr<Library> makeLibrary(const std::vector<ShaderSource>& sources);
    std::shared_ptr<Library> makeLibrary(const std::string& folder);

    // Compile on first use of each function; GL errors are thrown as Error.
    std::shared_ptr<ComputePipelineState> makeComputePipelineState(std::shared_ptr<Function> function);
    std::shared_ptr<RenderPipelineState> makeRenderPipelineState(const RenderPipelineDescriptor& descriptor);

    std::shared_ptr<DrawableLayer> makeDrawableLayer();

    // The test seam for every command buffer of this device (null: none).
    void setObserver(CommandObserver* observer) { core_->setObserver(observer); }
    // Deletes GL objects let go on other threads (the queue also does this).
    void collectGarbage() { core_->collectGarbage(); }
    // Checks GL's error flag after every command at commit; commit then
    // throws Error(invalidUsage) naming the commands GL refused.
    void setValidation(bool on) { core_->setValidation(on); }
    bool validation() const { return core_->validation(); }
    // Makes the calling thread the render thread, after the context has been
    // made current here (the device may be made before the render thread
    // starts, while nothing else uses it).
    void adoptCurrentThread() { core_->adoptCurrentThread(); }
    // Render thread, nothing in flight: `makeNewCurrent` makes a new context
    // of the old one's share group current here and destroys the old one (or
    // says false, the old one current again). Program pipelines,
    // framebuffers and the vertex array are made again on their next use;
    // the old ones are never deleted by name in the new context. Shared
    // buffers are mapped again (contents() may move; the bytes stay).
    bool renewContext(const std::function<bool()>& makeNewCurrent) { return core_->renewContext(makeNewCurrent); }
    uint32_t contextGeneration() const { return core_->contextGeneration(); }

    explicit Device(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}

private:
    std::shared_ptr<DeviceCore> core_;
};

} // namespace halcyonite::gpu
