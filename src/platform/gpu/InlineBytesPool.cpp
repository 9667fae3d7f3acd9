/*
 * Leases mapped GL buffers by first fit and makes a new one only when no free block is large
 * enough. A lease names its block by index, which stays good because blocks are only appended
 * until destroy() removes them all at once.
 */
#include "platform/gpu/InlineBytesPool.h"

#include <epoxy/gl.h>

namespace halcyonite::gpu {

namespace {

// The coherent bit lets later GL commands see writes through the mapping without an explicit
// flush.
constexpr GLbitfield kPersistentFlags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

} // namespace

InlineBytesPool::Lease InlineBytesPool::acquire(size_t size)
{
    for (size_t i = 0; i < blocks_.size(); ++i) {
        Block& block = blocks_[i];
        if (!block.inUse && block.capacity >= size) {
            block.inUse = true;
            return Lease{block.buffer, block.capacity, block.mapped, static_cast<int>(i)};
        }
    }
    Block block;
    // A request of 1000 bytes gets a 65536-byte block that later ones can reuse, while 100000
    // bytes get exactly that.
    block.capacity = size > kBlockSize ? size : kBlockSize;
    glCreateBuffers(1, &block.buffer);
    glNamedBufferStorage(block.buffer, static_cast<GLsizeiptr>(block.capacity), nullptr, kPersistentFlags);
    void* mapped = glMapNamedBufferRange(block.buffer, 0, static_cast<GLsizeiptr>(block.capacity), kPersistentFlags);
    if (!mapped) {
        glDeleteBuffers(1, &block.buffer);
        return {};
    }
    block.mapped = static_cast<std::byte*>(mapped);
    block.inUse = true;
    blocks_.push_back(block);
    return Lease{block.buffer, block.capacity, block.mapped, static_cast<int>(blocks_.size() - 1)};
}

void InlineBytesPool::giveBack(const Lease& lease)
{
    // An empty lease has block -1 and is ignored.
    if (lease.block >= 0 && static_cast<size_t>(lease.block) < blocks_.size())
        blocks_[static_cast<size_t>(lease.block)].inUse = false;
}

void InlineBytesPool::destroy()
{
    for (Block& block : blocks_) {
        glUnmapNamedBuffer(block.buffer);
        glDeleteBuffers(1, &block.buffer);
    }
    blocks_.clear();
}

} // namespace halcyonite::gpu
