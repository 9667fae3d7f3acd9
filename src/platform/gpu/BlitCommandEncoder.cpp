/*
 * Checks copies and fills, then records them as commands in the command buffer; no GL call is made
 * here. Each operation first requires an open encoder, then validates its arguments and throws an
 * invalidUsage error on a bad one. Recording comes after the last check, so a rejected call adds
 * no command. An observer, if there is one, is told once the command is recorded, which says
 * nothing about it having run.
 */
#include "platform/gpu/BlitCommandEncoder.h"

#include <fmt/format.h>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

namespace {

// The level is tested first, so mipmapExtent is asked only about levels that exist. The sums are
// done in 64 bits: in 32 bits an x of 4294967295 plus a width of 2 would wrap to 1 and pass.
bool regionInside(const Texture& texture, uint32_t level, Origin origin, Size size)
{
    return level < texture.mipmapLevelCount() && origin.z == 0 && size.depth <= 1
        && origin.x + uint64_t{size.width} <= mipmapExtent(texture.width(), level)
        && origin.y + uint64_t{size.height} <= mipmapExtent(texture.height(), level);
}

void requireRange(const Buffer& buffer, size_t offset, size_t length, const char* what)
{
    // Comparing with the remaining bytes avoids a sum that could wrap. In a buffer of 100 bytes,
    // offset 90 leaves 10, so a length of 20 is refused. An empty range at offset 100 is accepted.
    if (offset > buffer.length() || length > buffer.length() - offset)
        throw Error(ErrorCode::invalidUsage,
                    fmt::format("{}: bytes {} ... {} lie outside buffer '{}' of {} bytes", what, offset,
                                offset + length, buffer.label, buffer.length()));
}

} // namespace

BlitCommandEncoder::BlitCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer)
    : CommandEncoder(std::move(commandBuffer))
{}

BlitCommandEncoder::~BlitCommandEncoder()
{
    // Destroying the encoder ends its encoding, so leaving the scope through an exception does so
    // too.
    endEncoding();
}

void BlitCommandEncoder::copyFromTexture(const std::shared_ptr<Texture>& source, uint32_t sourceSlice,
                                         uint32_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                                         const std::shared_ptr<Texture>& destination, uint32_t destinationSlice,
                                         uint32_t destinationLevel, Origin destinationOrigin)
{
    requireOpen("copyFromTexture");
    if (!source || !destination)
        throw Error(ErrorCode::invalidUsage, "copyFromTexture needs two textures");
    if (sourceSlice != 0 || destinationSlice != 0)
        throw Error(ErrorCode::invalidUsage, "copyFromTexture: textures have one slice");
    // Both sides are tested with sourceSize, since the copy never scales. The size must fit at
    // each texture's own mipmap level.
    if (!regionInside(*source, sourceLevel, sourceOrigin, sourceSize)
        || !regionInside(*destination, destinationLevel, destinationOrigin, sourceSize))
        throw Error(ErrorCode::invalidUsage,
                    fmt::format("copyFromTexture: region outside '{}' or '{}'", source->label, destination->label));
    // The formats themselves may differ: one four-byte format can be copied to another, but not to
    // an eight-byte one.
    if (pixelFormatInfo(source->pixelFormat()).bytesPerPixel
        != pixelFormatInfo(destination->pixelFormat()).bytesPerPixel)
        throw Error(ErrorCode::invalidUsage,
                    fmt::format("copyFromTexture: {} and {} differ in pixel size",
                                pixelFormatInfo(source->pixelFormat()).name,
                                pixelFormatInfo(destination->pixelFormat()).name));
    commandBuffer().record(command::CopyTexture{commandBuffer().retain(source), sourceLevel, sourceOrigin, sourceSize,
                                                commandBuffer().retain(destination), destinationLevel,
                                                destinationOrigin});
    if (auto* watcher = observer())
        watcher->didBlit(BlitEvent{BlitKind::copyTexture});
}

void BlitCommandEncoder::copyFromTexture(const std::shared_ptr<Texture>& source,
                                         const std::shared_ptr<Texture>& destination)
{
    // The source is tested here because its size is read on the next line; the full overload
    // checks the destination. A destination smaller than the source is refused there, while a
    // larger one is filled only from its origin corner.
    if (!source)
        throw Error(ErrorCode::invalidUsage, "copyFromTexture needs two textures");
    copyFromTexture(source, 0, 0, Origin{}, Size{source->width(), source->height(), 1}, destination, 0, 0, Origin{});
}

void BlitCommandEncoder::copyFromBuffer(const std::shared_ptr<Buffer>& source, size_t sourceOffset,
                                        const std::shared_ptr<Buffer>& destination, size_t destinationOffset,
                                        size_t size)
{
    requireOpen("copyFromBuffer");
    if (!source || !destination)
        throw Error(ErrorCode::invalidUsage, "copyFromBuffer needs two buffers");
    requireRange(*source, sourceOffset, size, "copyFromBuffer");
    requireRange(*destination, destinationOffset, size, "copyFromBuffer");
    // Ranges are half-open. With a size of 50 and the source at 0, a destination at 40 overlaps (0
    // < 90 and 40 < 50), but one at 50 only touches and is allowed. The sums cannot wrap, as both
    // ranges were checked above.
    if (source == destination && sourceOffset < destinationOffset + size && destinationOffset < sourceOffset + size)
        throw Error(ErrorCode::invalidUsage,
                    fmt::format("copyFromBuffer: overlapping ranges in buffer '{}'", source->label));
    commandBuffer().record(command::CopyBuffer{commandBuffer().retain(source), sourceOffset,
                                               commandBuffer().retain(destination), destinationOffset, size});
    if (auto* watcher = observer())
        watcher->didBlit(BlitEvent{BlitKind::copyBuffer});
}

void BlitCommandEncoder::fillBuffer(const std::shared_ptr<Buffer>& buffer, size_t offset, size_t length, uint8_t value)
{
    requireOpen("fillBuffer");
    if (!buffer)
        throw Error(ErrorCode::invalidUsage, "fillBuffer needs a buffer");
    // A zero length passes this test and is still recorded and reported.
    requireRange(*buffer, offset, length, "fillBuffer");
    commandBuffer().record(command::FillBuffer{commandBuffer().retain(buffer), offset, length, value});
    if (auto* watcher = observer())
        watcher->didBlit(BlitEvent{BlitKind::fillBuffer});
}

} // namespace halcyonite::gpu
