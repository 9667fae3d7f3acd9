#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/Command.h"
#include "platform/gpu/DeviceCore.h"

namespace halcyonite::gpu {

// Issues a committed command buffer's commands to GL, in order, on the
// render thread. `bytesBuffer` holds the buffer's setBytes arena from offset
// 0. GL orders draws, copies and fills itself; after each dispatch a
// barrier makes what the kernel wrote visible to every later way of reading
// it (every encoder here runs its commands in order), including the CPU's reads of mapped
// buffers after completion. Buffers and textures are bound at each dispatch
// and draw, only as what its program declares.
//
// With validation on, GL's error flag is read after every command; the
// result names each failing command ("GL error 0x0502 after SetTexture"),
// empty when GL reported nothing.
std::string replayOnGl(DeviceCore& core, const std::vector<command::Command>& commands, uint32_t bytesBuffer);

// The null device issues no GL: blits copy its CPU-side storage, draws and
// dispatches do nothing.
void replayOnNull(const std::vector<command::Command>& commands);

} // namespace halcyonite::gpu
