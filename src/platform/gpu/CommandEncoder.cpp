/*
 * Records bindings into a shared command buffer and remembers, per stage and index, which recorded
 * command set each one. Binding calls check that the encoder is open and the index in range, store
 * or retain the data, append a command, update the slot and tell the observer. bound() follows the
 * slots back to those commands to rebuild what a stage has bound. The command buffer stays marked
 * as encoding from construction until endEncoding or destruction.
 */
#include "platform/gpu/CommandEncoder.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

CommandEncoder::CommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer)
    : commandBuffer_(std::move(commandBuffer)), observer_(commandBuffer_->observer())
{
    // If this throws because another encoder is open, this destructor does not run, so that
    // encoder's open mark is left alone.
    commandBuffer_->beginEncoder();
}

CommandEncoder::~CommandEncoder()
{
    // A derived encoder's didEnd has already run in its own destructor.
    if (!ended_) {
        ended_ = true;
        commandBuffer_->endEncoder();
    }
}

void CommandEncoder::endEncoding()
{
    if (ended_)
        return;
    // Runs while the encoder still counts as open, so an override can still record; ended_ then
    // makes a second endEncoding do nothing.
    didEnd();
    ended_ = true;
    commandBuffer_->endEncoder();
}

void CommandEncoder::throwEnded(const char* call)
{
    throw std::logic_error(std::string(call) + " on an encoder that has ended");
}

void CommandEncoder::throwIndexOutOfRange(Stage stage, uint32_t index, const char* what)
{
    throw Error(
        ErrorCode::invalidUsage,
        fmt::format("{} {} index {} is out of range (0 ... {})", stageName(stage), what, index, kMaxBindingIndex - 1));
}

CommandEncoder::Slots CommandEncoder::unsetSlots()
{
    Slots slots;
    // Zero cannot mean empty, because the first command recorded has place 0.
    for (auto& stage : slots)
        stage.fill(kUnset);
    return slots;
}

void CommandEncoder::bindTexture(Stage stage, const std::shared_ptr<Texture>& texture, uint32_t index)
{
    requireOpen("setTexture");
    checkIndex(stage, index, "texture");
    // A null texture is recorded as a command too, but its slot goes back to kUnset, so bound()
    // leaves that index out.
    const uint32_t recorded =
        commandBuffer_->record(command::SetTexture{stage, index, commandBuffer_->retain(texture)});
    textureSlots_[static_cast<size_t>(stage)][index] = texture ? recorded : kUnset;
    if (auto* watcher = observer())
        watcher->didBind(BindingEvent{stage, BindingKind::texture, index, 0});
}

void CommandEncoder::bindBuffer(Stage stage, const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index)
{
    requireOpen("setBuffer");
    checkIndex(stage, index, "buffer");
    if (buffer) {
        const uint32_t alignment = commandBuffer_->core().limits().storageBufferOffsetAlignment;
        // An offset equal to the length is refused, as is 48 with an alignment of 32 (remainder
        // 16). An alignment of 0 skips the modulo, which would divide by zero.
        if (offset >= buffer->length() || (alignment && offset % alignment != 0))
            throw Error(ErrorCode::invalidUsage,
                        fmt::format("buffer offset {} does not fit buffer '{}' of {} bytes (alignment {})", offset,
                                    buffer->label, buffer->length(), alignment));
    }
    const uint32_t recorded =
        commandBuffer_->record(command::SetBuffer{stage, index, commandBuffer_->retain(buffer), offset});
    bufferSlots_[static_cast<size_t>(stage)][index] = buffer ? recorded : kUnset;
    if (auto* watcher = observer())
        watcher->didBind(BindingEvent{stage, BindingKind::buffer, index, buffer ? buffer->length() : 0});
}

void CommandEncoder::bindBytes(Stage stage, const void* bytes, size_t length, uint32_t index)
{
    requireOpen("setBytes");
    checkIndex(stage, index, "bytes");
    if (!bytes || length == 0)
        throw Error(ErrorCode::invalidUsage, fmt::format("{} bytes {}: no bytes given", stageName(stage), index));
    const size_t offset = commandBuffer_->storeBytes(bytes, length);
    bufferSlots_[static_cast<size_t>(stage)][index] =
        commandBuffer_->record(command::SetBytes{stage, index, offset, length});
    if (auto* watcher = observer())
        watcher->didBind(BindingEvent{stage, BindingKind::bytes, index, length});
}

BoundResources CommandEncoder::bound(Stage stage) const
{
    BoundResources resources;
    const auto s = static_cast<size_t>(stage);
    for (uint32_t index = 0; index < kMaxBindingIndex; ++index) {
        if (const uint32_t at = textureSlots_[s][index]; at != kUnset)
            resources.textures[index] =
                commandBuffer_->retained(std::get<command::SetTexture>(commandBuffer_->recorded(at)).texture);
        const uint32_t at = bufferSlots_[s][index];
        if (at == kUnset)
            continue;
        const command::Command& set = commandBuffer_->recorded(at);
        if (const auto* buffer = std::get_if<command::SetBuffer>(&set)) {
            resources.buffers[index] = {commandBuffer_->retained(buffer->buffer), buffer->offset};
        } else {
            const auto& bytes = std::get<command::SetBytes>(set);
            // Copied out because the arena may move as it grows and is emptied on completion,
            // while an event can outlive both.
            const std::byte* start = commandBuffer_->storedBytes(bytes.arenaOffset);
            resources.bytes[index] = std::vector<std::byte>(start, start + bytes.length);
        }
    }
    return resources;
}

} // namespace halcyonite::gpu
