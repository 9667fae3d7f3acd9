#pragma once

#include <vector>

#include "platform/gpu/CommandObserver.h"

namespace halcyonite::gpu {

// Counts what the encoders were asked to do and keeps each draw and dispatch
// with the resources bound for it, so a test can say "three draws whose
// fragment bytes 0 differ only in the helix fields".
class CommandCounter : public CommandObserver {
public:
    int bindings = 0;
    int textureBindings = 0;
    int bufferBindings = 0;
    int bytesBindings = 0;
    int dispatchCount = 0;
    int drawCount = 0;
    int blitCount = 0;
    int presentCount = 0;
    int commitCount = 0;
    std::vector<DispatchEvent> dispatches;
    std::vector<DrawEvent> draws;

    void reset() { *this = CommandCounter(); }

    void didBind(const BindingEvent& event) override;
    void didDispatch(const DispatchEvent& event) override;
    void didDraw(const DrawEvent& event) override;
    void didBlit(const BlitEvent& event) override;
    void didPresent(const Texture& texture) override;
    void didCommit(const CommandBuffer& commandBuffer) override;
};

} // namespace halcyonite::gpu
