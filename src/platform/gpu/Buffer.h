#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/Retainable.h"

namespace halcyonite::gpu {

enum class StorageMode {
    shared,  // CPU and GPU: contents() is a persistent, coherent mapping
    gpuOnly, // GPU only: contents() is null; fill it with a blit or a kernel
};

// A linear GPU buffer. A new buffer holds zero bytes unless made from bytes.
//
// Shared buffers are mapped once, persistently and coherently, for their
// whole life (mapped again, the bytes kept, when the render thread's context
// is made anew: read contents() when writing, never keep it across frames):
// the CPU writes through contents() and the next committed
// command buffer sees the bytes, with no upload call. As with any GPU the
// CPU must not write a range that a committed, unfinished command buffer
// still reads; after waitUntilCompleted (or a completed handler) the CPU
// reads what kernels wrote.
class Buffer : public Retainable {
public:
    Buffer(std::shared_ptr<DeviceCore> core, size_t length, StorageMode mode, const void* initial);
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer();

    size_t length() const { return length_; }
    StorageMode storageMode() const { return mode_; }
    void* contents() { return contents_; }
    const void* contents() const { return contents_; }
    // The GL buffer name (0 on the null device).
    uint32_t glName() const { return handle_.name(); }
    bool isValid() const { return core_->isNull() || static_cast<bool>(handle_); }

    std::string label;

private:
    std::shared_ptr<DeviceCore> core_;
    size_t length_;
    StorageMode mode_;
    GlHandle handle_;
    void* contents_ = nullptr;
    std::vector<std::byte> nullStorage_; // the null device keeps bytes on the CPU
};

} // namespace halcyonite::gpu
