#pragma once

#include <atomic>
#include <cstdint>

namespace halcyonite::gpu {

class CommandBuffer;

// What a command buffer marks on a resource it keeps alive: the recording
// that last kept it. A frame names the field's textures in pass after pass;
// marked, each is kept (a reference taken, and let go at completion) once
// per recording instead of once per naming.
class Retainable {
protected:
    Retainable() = default;
    ~Retainable() = default;

private:
    friend class CommandBuffer;
    // Relaxed: only a recording reads back its own mark; a mark another
    // thread's recording wrote over merely makes this one keep it again.
    mutable std::atomic<uint64_t> keptBy_{0};
};

} // namespace halcyonite::gpu
