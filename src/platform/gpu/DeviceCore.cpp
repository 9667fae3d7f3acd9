/*
 * Reads the context's limits at creation, then keeps the state shared by everything made from the
 * device: names waiting for deletion, persistent mappings, the context generation and cached
 * render state. GlHandle passes each dropped name to release(), which deletes it at once on the
 * render thread or queues it for collectGarbage(). Both compare generations at the moment of
 * deletion, so a renewal in between is noticed. The pending queue and the mappings have a mutex
 * each; the cached render state has none and belongs to the render thread.
 */
#include "platform/gpu/DeviceCore.h"

#include <epoxy/gl.h>

#include <QtGlobal>

#include "platform/gpu/DeviceRequirements.h"
#include "platform/gpu/Error.h"

namespace halcyonite::gpu {

namespace {

uint32_t getUnsigned(GLenum name)
{
    // GL leaves the variable untouched when it refuses an enum, so starting at 0 makes a limit
    // unknown to an older context read as 0. Negative values become 0 too, rather than wrapping to
    // huge unsigned ones.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

uint32_t getIndexed(GLenum name, GLuint index)
{
    GLint value = 0;
    glGetIntegeri_v(name, index, &value);
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

std::string getString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on error, and building a std::string from null is undefined.
    return text ? std::string(text) : std::string();
}

// Runs before the version is known to suffice, since the version is one of its results. Limits an
// older context lacks stay 0.
DeviceLimits queryLimits()
{
    DeviceLimits limits;
    limits.renderer = getString(GL_RENDERER);
    limits.version = getString(GL_VERSION);
    limits.majorVersion = static_cast<int>(getUnsigned(GL_MAJOR_VERSION));
    limits.minorVersion = static_cast<int>(getUnsigned(GL_MINOR_VERSION));
    limits.maxTextureSize = getUnsigned(GL_MAX_TEXTURE_SIZE);
    limits.maxThreadsPerThreadgroup = getUnsigned(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS);
    limits.maxThreadgroupSize =
        Size{getIndexed(GL_MAX_COMPUTE_WORK_GROUP_SIZE, 0), getIndexed(GL_MAX_COMPUTE_WORK_GROUP_SIZE, 1),
             getIndexed(GL_MAX_COMPUTE_WORK_GROUP_SIZE, 2)};
    limits.maxThreadgroupCount =
        Size{getIndexed(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 0), getIndexed(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 1),
             getIndexed(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 2)};
    limits.uniformBufferOffsetAlignment = getUnsigned(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT);
    limits.storageBufferOffsetAlignment = getUnsigned(GL_SHADER_STORAGE_BUFFER_OFFSET_ALIGNMENT);
    limits.maxUniformBlockSize = getUnsigned(GL_MAX_UNIFORM_BLOCK_SIZE);
    GLint64 storageBlock = 0;
    // Read as 64 bits because a driver may report a block size that does not fit in a GLint.
    glGetInteger64v(GL_MAX_SHADER_STORAGE_BLOCK_SIZE, &storageBlock);
    limits.maxStorageBlockSize = storageBlock > 0 ? static_cast<uint64_t>(storageBlock) : 0;
    limits.maxStorageBufferBindings = getUnsigned(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS);
    limits.maxUniformBufferBindings = getUnsigned(GL_MAX_UNIFORM_BUFFER_BINDINGS);
    limits.maxImageUnits = getUnsigned(GL_MAX_IMAGE_UNITS);
    limits.maxCombinedTextureUnits = getUnsigned(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    limits.maxVertexStorageBlocks = getUnsigned(GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS);
    return limits;
}

// These bypass requireLimits, but callers still meet them: Device::makeTexture refuses sides above
// 16384 on a null device as well. The storage block limit, 1 << 27, is 128 MiB.
DeviceLimits nullLimits()
{
    DeviceLimits limits;
    limits.renderer = "null";
    limits.version = "4.5 (null)";
    limits.majorVersion = 4;
    limits.minorVersion = 5;
    limits.maxTextureSize = 16384;
    limits.maxThreadsPerThreadgroup = 1024;
    limits.maxThreadgroupSize = Size{1024, 1024, 64};
    limits.maxThreadgroupCount = Size{65535, 65535, 65535};
    limits.uniformBufferOffsetAlignment = 256;
    limits.storageBufferOffsetAlignment = 256;
    limits.maxUniformBlockSize = 65536;
    limits.maxStorageBlockSize = uint64_t{1} << 27;
    limits.maxStorageBufferBindings = 16;
    limits.maxUniformBufferBindings = 72;
    limits.maxImageUnits = 8;
    limits.maxCombinedTextureUnits = 80;
    limits.maxVertexStorageBlocks = 8;
    return limits;
}

// What the binding table of BindingSlots.h needs from the context; the
// error's message is the shortfall as a person reads it.
void requireLimits(const DeviceLimits& limits)
{
    const std::string shortfall = contextShortfall(limits);
    if (!shortfall.empty())
        throw Error(ErrorCode::unsupported, shortfall);
}

} // namespace

DeviceCore::DeviceCore(bool null) : null_(null), renderThread_(std::this_thread::get_id()) {}

std::shared_ptr<DeviceCore> DeviceCore::makeForCurrentContext()
{
    // Tested before the version, because contextShortfall compares numbers only and cannot tell
    // OpenGL ES from desktop GL.
    if (!epoxy_is_desktop_gl())
        throw Error(ErrorCode::unsupported, notDesktopOpenGLShortfall());
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<DeviceCore> core(new DeviceCore(false));
    core->limits_ = queryLimits();
    requireLimits(core->limits_);
    // An unset or non-numeric variable reads as 0, which leaves validation off.
    core->validation_ = qEnvironmentVariableIntValue("HALCYONITE_GPU_VALIDATION") != 0;
    return core;
}

std::shared_ptr<DeviceCore> DeviceCore::makeNull()
{
    std::shared_ptr<DeviceCore> core(new DeviceCore(true));
    core->limits_ = nullLimits();
    return core;
}

DeviceCore::~DeviceCore()
{
    if (null_ || !onRenderThread())
        return; // no context here: the names die with the context
    // Last chance for names queued by other threads. Every non-empty GlHandle holds a reference to
    // the core, so none is left to release a name after this.
    collectGarbage();
    bytesPool_.destroy();
    if (emptyVertexArray_)
        glDeleteVertexArrays(1, &emptyVertexArray_);
}

void DeviceCore::deleteNow(GlObjectKind kind, uintptr_t name)
{
    // A sync is a pointer carried in the integer, so its case below uses the full `name`; this
    // 32-bit copy suits only the numbered objects.
    const auto glName = static_cast<GLuint>(name);
    switch (kind) {
    case GlObjectKind::buffer: glDeleteBuffers(1, &glName); break;
    case GlObjectKind::texture: glDeleteTextures(1, &glName); break;
    case GlObjectKind::shader: glDeleteShader(glName); break;
    case GlObjectKind::program: glDeleteProgram(glName); break;
    case GlObjectKind::programPipeline: glDeleteProgramPipelines(1, &glName); break;
    case GlObjectKind::framebuffer: glDeleteFramebuffers(1, &glName); break;
    case GlObjectKind::vertexArray: glDeleteVertexArrays(1, &glName); break;
    case GlObjectKind::sync: glDeleteSync(reinterpret_cast<GLsync>(name)); break;
    }
}

// Callable from any thread. A per-context name from an older generation is dropped without a GL
// call: a framebuffer made in generation 0 and released in generation 1 is simply forgotten.
void DeviceCore::release(GlObjectKind kind, uintptr_t name, uint32_t generation)
{
    if (name == 0 || null_)
        return;
    if (onRenderThread()) {
        if (isCurrentName(kind, generation))
            deleteNow(kind, name);
        return;
    }
    // The generation is compared when the name is deleted, on the render
    // thread: the context may be renewed between now and then.
    std::lock_guard lock(pendingMutex_);
    pending_.push_back(Pending{kind, name, generation});
    // Stored after the push and under the lock, so a collector that sees true and then takes the
    // lock finds the name.
    hasPending_.store(true, std::memory_order_release);
}

void DeviceCore::collectGarbage()
{
    // The atomic is read first so that an empty queue costs no lock. Calls from other threads
    // return with the queue intact.
    if (null_ || !hasPending_.load(std::memory_order_acquire) || !onRenderThread())
        return;
    std::vector<Pending> pending;
    {
        std::lock_guard lock(pendingMutex_);
        // Swapping the list out keeps the GL calls outside the lock, so a thread releasing a name
        // never waits for the driver.
        pending.swap(pending_);
        // Cleared while the lock is held: done after unlocking, it could wipe the flag of a name
        // just pushed, which would then sit unseen until another release set it again.
        hasPending_.store(false, std::memory_order_relaxed);
    }
    for (const Pending& entry : pending)
        if (isCurrentName(entry.kind, entry.generation))
            deleteNow(entry.kind, entry.name);
}

// The order matters: unmapping and emptying the bytes pool need the old context, while remapping
// needs whichever context is current afterwards. The remapping also runs when makeNewCurrent says
// false, since the mappings were already let go. The callback must not call addMapping or
// forgetMapping, because the mutex held here is not recursive.
bool DeviceCore::renewContext(const std::function<bool()>& makeNewCurrent)
{
    if (null_)
        return makeNewCurrent();
    // Held throughout, so a buffer let go on another thread meanwhile waits
    // for its mapping to be settled before it goes.
    std::lock_guard lock(mappingsMutex_);
    for (Mapping& mapping : mappings_) {
        glUnmapNamedBuffer(mapping.buffer);
        *mapping.contents = nullptr;
    }
    bytesPool_.destroy();
    const bool renewed = makeNewCurrent();
    if (renewed) {
        // From here every per-context handle of the old generation stops being live, so its later
        // release skips the delete. On failure the count stays, and the old names remain valid.
        contextGeneration_.fetch_add(1, std::memory_order_acq_rel);
        // The old context's vertex array and state went with it.
        emptyVertexArray_ = 0;
        fixedRenderStateSet_ = false;
        passViewportKnown_ = false;
    }
    // A buffer GL cannot map again keeps null contents, which its users
    // check, as when it could not be mapped at first.
    for (Mapping& mapping : mappings_)
        *mapping.contents = glMapNamedBufferRange(mapping.buffer, 0, static_cast<GLsizeiptr>(mapping.length),
                                                  static_cast<GLbitfield>(mapping.access));
    return renewed;
}

// The address `contents` is both where renewContext writes the new pointer and the key
// forgetMapping looks for, so it must stay valid and unmoved until forgotten.
void DeviceCore::addMapping(uint32_t buffer, size_t length, uint32_t access, void** contents)
{
    std::lock_guard lock(mappingsMutex_);
    mappings_.push_back(Mapping{buffer, length, access, contents});
}

void DeviceCore::forgetMapping(void** contents)
{
    std::lock_guard lock(mappingsMutex_);
    // Waits while a renewal holds the lock, so the owner's pointer is not written after this
    // returns. An address not in the list changes nothing.
    std::erase_if(mappings_, [contents](const Mapping& mapping) { return mapping.contents == contents; });
}

// A core profile context refuses to draw without a vertex array bound, even when shaders fetch
// their own data. Renewal sets the name to 0, which makes the next call create a new one.
uint32_t DeviceCore::emptyVertexArray()
{
    if (!emptyVertexArray_)
        glCreateVertexArrays(1, &emptyVertexArray_);
    return emptyVertexArray_;
}

// Later calls return at once, so code that changes any of this state on the context would leave it
// changed for following passes. Only a renewal clears the flag.
void DeviceCore::setFixedRenderState()
{
    if (fixedRenderStateSet_)
        return;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    // With this off, colours are stored as the shader writes them, with no linear-to-sRGB
    // conversion even on an sRGB target.
    glDisable(GL_FRAMEBUFFER_SRGB);
    // Row 0 of every texture is the top: with the upper-left origin, NDC
    // y = +1 and gl_FragCoord.y = 0.5 land in row 0, as kernels, uploads
    // and read-backs already have it. No flip anywhere else.
    glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glBindVertexArray(emptyVertexArray());
    fixedRenderStateSet_ = true;
}

GlHandle& GlHandle::operator=(GlHandle&& other) noexcept
{
    if (this != &other) {
        // The name held so far is released before the new one is taken over. The move constructor
        // also comes through here, where the default members make this a no-op.
        reset();
        core_ = std::move(other.core_);
        kind_ = other.kind_;
        name_ = other.name_;
        generation_ = other.generation_;
        // The source would otherwise keep the number and still test as true.
        other.name_ = 0;
    }
    return *this;
}

void GlHandle::reset()
{
    // The name goes back before the core reference is dropped, since this handle may be the core's
    // last holder and then destroys it below. A second reset does nothing.
    if (name_ && core_)
        core_->release(kind_, name_, generation_);
    name_ = 0;
    core_.reset();
}

} // namespace halcyonite::gpu
