#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/Command.h"
#include "platform/gpu/DeviceCore.h"

namespace halcyonite::gpu {

// Issues a committed command buffer's commands to GL, in order, on the
// render thread. `bytesBuffer` holds the buffer's setBytes arena from offset
// 0. GL tracks no hazards, so this is where the layer is conservative: a
// full glMemoryBarrier follows every dispatch, every render pass and every
// blit, so each step sees what the steps before it wrote (as in a serial
// Metal encoder), draws sample what kernels wrote and the CPU reads mapped
// buffers after completion.
//
// With validation on, GL's error flag is read after every command; the
// result names each failing command ("GL error 0x0502 after SetTexture"),
// empty when GL reported nothing.
std::string replayOnGl(DeviceCore& core, const std::vector<command::Command>& commands, uint32_t bytesBuffer);

// The null device issues no GL: blits copy its CPU-side storage, draws and
// dispatches do nothing.
void replayOnNull(const std::vector<command::Command>& commands);

} // namespace halcyonite::gpu
