#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gpu/CommandEncoder.h"

namespace halcyonite::gpu {

// Records copies and fills. Regions are checked when encoded; texture copies
// need formats of the same pixel size (GL copies the bits unchanged).
class BlitCommandEncoder : public CommandEncoder {
public:
    explicit BlitCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer);
    ~BlitCommandEncoder() override;

    void copyFromTexture(const std::shared_ptr<Texture>& source, uint32_t sourceSlice, uint32_t sourceLevel,
                         Origin sourceOrigin, Size sourceSize, const std::shared_ptr<Texture>& destination,
                         uint32_t destinationSlice, uint32_t destinationLevel, Origin destinationOrigin);
    // The whole of level 0 (both textures the same size).
    void copyFromTexture(const std::shared_ptr<Texture>& source, const std::shared_ptr<Texture>& destination);
    void copyFromBuffer(const std::shared_ptr<Buffer>& source, size_t sourceOffset,
                        const std::shared_ptr<Buffer>& destination, size_t destinationOffset, size_t size);
    void fillBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, size_t length, uint8_t value);
};

} // namespace halcyonite::gpu
