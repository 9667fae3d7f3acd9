#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandObserver.h"

namespace halcyonite::gpu {

// What the three encoders share: the command buffer they record into, the
// bindings by stage and index (buffers and bytes share one index space, so
// a shader names either by the same number), the checks on indices and offsets, and the
// observer calls. An encoder let go without endEncoding ends itself.
class CommandEncoder {
public:
    virtual ~CommandEncoder();
    CommandEncoder(const CommandEncoder&) = delete;
    CommandEncoder& operator=(const CommandEncoder&) = delete;

    void endEncoding();
    bool isEnded() const { return ended_; }

    std::string label;

protected:
    explicit CommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer);
    virtual void didEnd() {}

    void bindTexture(Stage stage, const std::shared_ptr<Texture>& texture, uint32_t index);
    void bindBuffer(Stage stage, const std::shared_ptr<Buffer>& buffer, size_t offset, uint32_t index);
    void bindBytes(Stage stage, const void* bytes, size_t length, uint32_t index);
    BoundResources bound(Stage stage) const;
    void requireOpen(const char* call) const
    {
        if (ended_)
            throwEnded(call);
    }

    CommandBuffer& commandBuffer() { return *commandBuffer_; }
    // The observer the command buffer had when this encoder was made.
    CommandObserver* observer() const { return observer_; }

private:
    // For each stage and index, the recorded command that set it (kUnset:
    // nothing there); bound() reads the resources from those commands, so a
    // binding costs one store whether or not anyone watches.
    static constexpr uint32_t kUnset = ~uint32_t{0};
    using Slots = std::array<std::array<uint32_t, kMaxBindingIndex>, 3>;
    static Slots unsetSlots();
    [[noreturn]] static void throwEnded(const char* call);
    static void checkIndex(Stage stage, uint32_t index, const char* what)
    {
        if (index >= kMaxBindingIndex) [[unlikely]]
            throwIndexOutOfRange(stage, index, what);
    }
    [[noreturn]] static void throwIndexOutOfRange(Stage stage, uint32_t index, const char* what);

    std::shared_ptr<CommandBuffer> commandBuffer_;
    CommandObserver* observer_;
    Slots textureSlots_ = unsetSlots();
    Slots bufferSlots_ = unsetSlots(); // buffers and bytes share an index
    bool ended_ = false;
};

} // namespace halcyonite::gpu
