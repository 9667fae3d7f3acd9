#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halcyonite::gpu {

// Where the bytes of setBytes calls live on the GPU (internal to the layer).
//
// A command buffer copies every setBytes call into its own CPU arena while it
// is encoded; at commit the arena goes, in one copy, into a persistently
// mapped GL buffer leased from this pool, and each call is bound by range
// into it. The lease returns when the command buffer has completed, so blocks
// are reused in completion order, like a ring, and nothing is allocated per
// frame once the frames in flight have their blocks.
class InlineBytesPool {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    struct Lease {
        uint32_t buffer = 0;
        size_t capacity = 0;
        std::byte* mapped = nullptr;
        int block = -1;
        explicit operator bool() const { return block >= 0; }
    };

    InlineBytesPool() = default;
    InlineBytesPool(const InlineBytesPool&) = delete;
    InlineBytesPool& operator=(const InlineBytesPool&) = delete;

    // A free block of at least `size` bytes (render thread, context current).
    // An empty lease when GL cannot allocate one.
    Lease acquire(size_t size);
    void giveBack(const Lease& lease);
    // Deletes every block (render thread).
    void destroy();
    size_t blockCount() const { return blocks_.size(); }

private:
    struct Block {
        uint32_t buffer = 0;
        size_t capacity = 0;
        std::byte* mapped = nullptr;
        bool inUse = false;
    };
    std::vector<Block> blocks_;
};

} // namespace halcyonite::gpu
