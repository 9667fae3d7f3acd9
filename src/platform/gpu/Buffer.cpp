/*
 * Allocates immutable GL storage, maps it for shared buffers and makes sure it starts as zeros
 * when no bytes are given. On the null device a CPU vector stands behind contents() in either
 * storage mode.
 */
#include "platform/gpu/Buffer.h"

#include <epoxy/gl.h>

#include <cstring>

namespace halcyonite::gpu {

namespace {

constexpr GLbitfield kMapFlags = GL_MAP_READ_BIT | GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;

} // namespace

Buffer::Buffer(std::shared_ptr<DeviceCore> core, size_t length, StorageMode mode, const void* initial)
    : core_(std::move(core)), length_(length), mode_(mode)
{
    if (core_->isNull()) {
        nullStorage_.resize(length_);
        if (initial)
            std::memcpy(nullStorage_.data(), initial, length_);
        contents_ = nullStorage_.data();
        return;
    }
    GLuint name = 0;
    glCreateBuffers(1, &name);
    handle_ = GlHandle(core_, GlObjectKind::buffer, name);
    // Drains errors left by earlier calls, so the check after the allocation speaks for that call
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLbitfield storageFlags =
        mode_ == StorageMode::shared ? kMapFlags | GL_DYNAMIC_STORAGE_BIT : GL_DYNAMIC_STORAGE_BIT;
    glNamedBufferStorage(name, static_cast<GLsizeiptr>(length_), initial, storageFlags);
    if (glGetError() != GL_NO_ERROR) {
        // Failure does not throw: the empty handle makes isValid() false, which callers must
        // check.
        handle_.reset();
        return;
    }
    if (mode_ == StorageMode::shared) {
        contents_ = glMapNamedBufferRange(name, 0, static_cast<GLsizeiptr>(length_), kMapFlags);
        if (!contents_) {
            handle_.reset();
            return;
        }
        if (!initial)
            std::memset(contents_, 0, length_);
        // The core gets the address of contents_, so it can change the pointer when remapping. The
        // buffer must therefore stay at one address until forgetMapping.
        core_->addMapping(name, length_, kMapFlags, &contents_);
    } else if (!initial) {
        const uint8_t zero = 0;
        glClearNamedBufferData(name, GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, &zero);
    }
}

Buffer::~Buffer()
{
    // Deleting a mapped buffer unmaps it; the name goes through the core so
    // a buffer dropped off the render thread is deleted there later.
    if (mode_ == StorageMode::shared && handle_)
        core_->forgetMapping(&contents_);
    contents_ = nullptr;
}

} // namespace halcyonite::gpu
