#pragma once

#include <cstdint>
#include <string>

#include "platform/gpu/Geometry.h"

namespace halcyonite::gpu {

// What the current GL context can do, read once when the device is made.
// The null device reports generous made-up values so command-line tests can
// encode the same work as a real one.
struct DeviceLimits {
    std::string renderer; // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string version;  // GL_VERSION
    int majorVersion = 0;
    int minorVersion = 0;
    uint32_t maxTextureSize = 0;
    uint32_t maxThreadsPerThreadgroup = 0; // GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS
    Size maxThreadgroupSize;               // GL_MAX_COMPUTE_WORK_GROUP_SIZE
    Size maxThreadgroupCount;              // GL_MAX_COMPUTE_WORK_GROUP_COUNT
    uint32_t uniformBufferOffsetAlignment = 0;
    uint32_t storageBufferOffsetAlignment = 0;
    uint32_t maxUniformBlockSize = 0;
    uint64_t maxStorageBlockSize = 0;
    uint32_t maxStorageBufferBindings = 0;
    uint32_t maxUniformBufferBindings = 0;
    uint32_t maxImageUnits = 0;
    uint32_t maxCombinedTextureUnits = 0;
    uint32_t maxVertexStorageBlocks = 0;
};

} // namespace halcyonite::gpu
