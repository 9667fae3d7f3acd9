/*
 * Tallies observer callbacks as they arrive; for draws and dispatches it also appends the event,
 * so lists and counts grow in step.
 */
#include "platform/gpu/CommandCounter.h"

namespace halcyonite::gpu {

void CommandCounter::didBind(const BindingEvent& event)
{
    ++bindings;
    switch (event.kind) {
    case BindingKind::texture: ++textureBindings; break;
    case BindingKind::buffer: ++bufferBindings; break;
    case BindingKind::bytes: ++bytesBindings; break;
    }
}

void CommandCounter::didDispatch(const DispatchEvent& event)
{
    ++dispatchCount;
    // The stored copy shares ownership of its pipeline and bound resources, keeping them alive
    // until reset().
    dispatches.push_back(event);
}

void CommandCounter::didDraw(const DrawEvent& event)
{
    ++drawCount;
    draws.push_back(event);
}

void CommandCounter::didBlit(const BlitEvent&)
{
    ++blitCount;
}

void CommandCounter::didPresent(const Texture&)
{
    ++presentCount;
}

void CommandCounter::didCommit(const CommandBuffer&)
{
    ++commitCount;
}

} // namespace halcyonite::gpu
