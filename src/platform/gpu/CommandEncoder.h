#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandObserver.h"

namespace halcyonite::gpu {

// What the three encoders share: the command buffer they record into, the
// bindings by stage and index (buffers and bytes share one index space, as
// on any Metal-like GPU), the checks on indices and offsets, and the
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
    void requireOpen(const char* call) const;

    CommandBuffer& commandBuffer() { return *commandBuffer_; }
    CommandObserver* observer() const { return commandBuffer_->observer(); }

private:
    struct StageTable {
        std::map<uint32_t, std::shared_ptr<Texture>> textures;
        std::map<uint32_t, std::pair<std::shared_ptr<Buffer>, size_t>> buffers;
        std::map<uint32_t, std::pair<size_t, size_t>> bytes; // arena offset, length
    };
    StageTable& table(Stage stage) { return tables_[static_cast<size_t>(stage)]; }
    const StageTable& table(Stage stage) const { return tables_[static_cast<size_t>(stage)]; }

    std::shared_ptr<CommandBuffer> commandBuffer_;
    std::array<StageTable, 3> tables_;
    bool ended_ = false;
};

} // namespace halcyonite::gpu
