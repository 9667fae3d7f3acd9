#include "platform/gpu/CommandReplay.h"

#include <epoxy/gl.h>

#include <cstring>
#include <iterator>

#include <fmt/format.h>

namespace halcyonite::gpu {

namespace {

using namespace command;

// Only a shader's own writes to images and storage buffers need a barrier:
// what a render pass draws, a copy or a fill is ordered with later commands
// by GL itself. After a dispatch, every way this layer reads memory again:
// sampled and image textures, storage and uniform blocks, copies and
// read-backs, the attachments of a later pass, and the persistently mapped
// buffers the CPU reads after the frame's fence. (On Mesa's CPU drivers each
// barrier waits for all queued work, so one after every pass and copy cost a
// wait each.)
constexpr GLbitfield kAfterShaderWrites = GL_TEXTURE_FETCH_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT
    | GL_SHADER_STORAGE_BARRIER_BIT | GL_UNIFORM_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT
    | GL_BUFFER_UPDATE_BARRIER_BIT | GL_PIXEL_BUFFER_BARRIER_BIT | GL_FRAMEBUFFER_BARRIER_BIT
    | GL_CLIENT_MAPPED_BUFFER_BARRIER_BIT;

GLenum glPrimitive(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::point: return GL_POINTS;
    case PrimitiveType::line: return GL_LINES;
    case PrimitiveType::lineStrip: return GL_LINE_STRIP;
    case PrimitiveType::triangle: return GL_TRIANGLES;
    case PrimitiveType::triangleStrip: return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

class GlReplay {
public:
    GlReplay(DeviceCore& core, uint32_t bytesBuffer) : core_(core), bytesBuffer_(bytesBuffer) {}

    void operator()(const BeginRenderPass& pass)
    {
        const auto& attachment = pass.descriptor.colorAttachment;
        const GLuint framebuffer = core_.drawFramebuffer();
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, attachment.texture->glName(), 0);
        glNamedFramebufferDrawBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, static_cast<GLsizei>(attachment.texture->width()),
                   static_cast<GLsizei>(attachment.texture->height()));
        glDepthRangef(0.0f, 1.0f);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FRAMEBUFFER_SRGB);
        // Row 0 of every texture is the top: with the upper-left origin, NDC
        // y = +1 and gl_FragCoord.y = 0.5 land in row 0, as kernels, uploads
        // and read-backs already have it. No flip anywhere else.
        glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        glBindVertexArray(core_.emptyVertexArray());
        glDisablei(GL_BLEND, 0);
        if (attachment.loadAction == LoadAction::clear) {
            const GLfloat color[4] = {static_cast<GLfloat>(attachment.clearColor.red),
                                      static_cast<GLfloat>(attachment.clearColor.green),
                                      static_cast<GLfloat>(attachment.clearColor.blue),
                                      static_cast<GLfloat>(attachment.clearColor.alpha)};
            glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, color);
        }
    }

    void operator()(const EndRenderPass&)
    {
        const GLuint framebuffer = core_.drawFramebuffer();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, 0, 0);
        glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        glBindProgramPipeline(0);
        glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisablei(GL_BLEND, 0);
    }

    void operator()(const SetComputePipeline& set)
    {
        glBindProgramPipeline(0);
        glUseProgram(set.pipeline->glProgram());
        compute_ = set.pipeline.get();
    }

    void operator()(const SetRenderPipeline& set)
    {
        const auto& color = set.pipeline->colorAttachment();
        glUseProgram(0);
        glBindProgramPipeline(set.pipeline->glProgramPipeline());
        if (color.blendingEnabled) {
            glEnablei(GL_BLEND, 0);
            glBlendFuncSeparatei(0, toGlBlendFactor(color.sourceRGBBlendFactor),
                                 toGlBlendFactor(color.destinationRGBBlendFactor),
                                 toGlBlendFactor(color.sourceAlphaBlendFactor),
                                 toGlBlendFactor(color.destinationAlphaBlendFactor));
            glBlendEquationSeparatei(0, toGlBlendEquation(color.rgbBlendOperation),
                                     toGlBlendEquation(color.alphaBlendOperation));
        } else {
            glDisablei(GL_BLEND, 0);
        }
        const auto mask = static_cast<uint32_t>(color.writeMask);
        glColorMaski(0, (mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    }

    void operator()(const SetTexture& set)
    {
        const GLuint unit = glTextureUnit(set.stage, set.index);
        const GLuint name = set.texture ? set.texture->glName() : 0;
        glBindTextureUnit(unit, name);
        if (set.stage != Stage::compute)
            return;
        if (!set.texture) {
            glBindImageTexture(unit, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R8);
            return;
        }
        const GLenum access = hasUsage(set.texture->usage(), TextureUsage::shaderWrite) ? GL_READ_WRITE : GL_READ_ONLY;
        glBindImageTexture(unit, name, 0, GL_FALSE, 0, access,
                           pixelFormatInfo(set.texture->pixelFormat()).internalFormat);
    }

    void operator()(const SetBuffer& set)
    {
        const GLuint binding = glBufferBinding(set.stage, set.index);
        if (!set.buffer || set.offset >= set.buffer->length()) {
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, 0);
            glBindBufferBase(GL_UNIFORM_BUFFER, binding, 0);
            return;
        }
        bindRange(binding, set.buffer->glName(), set.offset, set.buffer->length() - set.offset);
    }

    void operator()(const SetBytes& set)
    {
        bindRange(glBufferBinding(set.stage, set.index), bytesBuffer_, set.arenaOffset, set.length);
    }

    void operator()(const Dispatch& dispatch)
    {
        if (compute_ && compute_->threadGridLocation() >= 0)
            glProgramUniform3ui(compute_->glProgram(), compute_->threadGridLocation(), dispatch.threads.width,
                                dispatch.threads.height, dispatch.threads.depth);
        glDispatchCompute(dispatch.glThreadgroups.width, dispatch.glThreadgroups.height,
                          dispatch.glThreadgroups.depth);
        glMemoryBarrier(kAfterShaderWrites);
    }

    void operator()(const Draw& draw)
    {
        if (draw.vertexCount == 0 || draw.instanceCount == 0)
            return;
        glDrawArraysInstancedBaseInstance(glPrimitive(draw.primitiveType), static_cast<GLint>(draw.vertexStart),
                                          static_cast<GLsizei>(draw.vertexCount),
                                          static_cast<GLsizei>(draw.instanceCount), draw.baseInstance);
    }

    void operator()(const SetViewport& set)
    {
        glViewportIndexedf(0, static_cast<GLfloat>(set.viewport.originX), static_cast<GLfloat>(set.viewport.originY),
                           static_cast<GLfloat>(set.viewport.width), static_cast<GLfloat>(set.viewport.height));
        glDepthRangeIndexed(0, set.viewport.znear, set.viewport.zfar);
    }

    void operator()(const SetBlendColor& set) { glBlendColor(set.red, set.green, set.blue, set.alpha); }

    void operator()(const CopyTexture& copy)
    {
        glCopyImageSubData(copy.source->glName(), GL_TEXTURE_2D, static_cast<GLint>(copy.sourceLevel),
                           static_cast<GLint>(copy.sourceOrigin.x), static_cast<GLint>(copy.sourceOrigin.y), 0,
                           copy.destination->glName(), GL_TEXTURE_2D, static_cast<GLint>(copy.destinationLevel),
                           static_cast<GLint>(copy.destinationOrigin.x), static_cast<GLint>(copy.destinationOrigin.y),
                           0, static_cast<GLsizei>(copy.size.width), static_cast<GLsizei>(copy.size.height), 1);
    }

    void operator()(const CopyBuffer& copy)
    {
        glCopyNamedBufferSubData(copy.source->glName(), copy.destination->glName(),
                                 static_cast<GLintptr>(copy.sourceOffset),
                                 static_cast<GLintptr>(copy.destinationOffset), static_cast<GLsizeiptr>(copy.size));
    }

    void operator()(const FillBuffer& fill)
    {
        glClearNamedBufferSubData(fill.buffer->glName(), GL_R8UI, static_cast<GLintptr>(fill.offset),
                                  static_cast<GLsizeiptr>(fill.length), GL_RED_INTEGER, GL_UNSIGNED_BYTE,
                                  &fill.value);
    }

    void finish()
    {
        glUseProgram(0);
        glBindProgramPipeline(0);
    }

private:
    // Each buffer index is both a storage and a uniform binding; the uniform
    // one only where GL allows it (aligned offset, size within the limit).
    void bindRange(GLuint binding, GLuint buffer, size_t offset, size_t length)
    {
        glBindBufferRange(GL_SHADER_STORAGE_BUFFER, binding, buffer, static_cast<GLintptr>(offset),
                          static_cast<GLsizeiptr>(length));
        const auto& limits = core_.limits();
        if (length <= limits.maxUniformBlockSize && offset % limits.uniformBufferOffsetAlignment == 0)
            glBindBufferRange(GL_UNIFORM_BUFFER, binding, buffer, static_cast<GLintptr>(offset),
                              static_cast<GLsizeiptr>(length));
        else
            glBindBufferBase(GL_UNIFORM_BUFFER, binding, 0);
    }

    DeviceCore& core_;
    uint32_t bytesBuffer_;
    const ComputePipelineState* compute_ = nullptr;
};

class NullReplay {
public:
    void operator()(const CopyTexture& copy)
    {
        auto* source = copy.source->nullLevel(copy.sourceLevel);
        auto* destination = copy.destination->nullLevel(copy.destinationLevel);
        if (!source || !destination)
            return;
        const uint32_t bpp = pixelFormatInfo(copy.source->pixelFormat()).bytesPerPixel;
        const size_t sourcePitch = size_t{mipmapExtent(copy.source->width(), copy.sourceLevel)} * bpp;
        const size_t destinationPitch = size_t{mipmapExtent(copy.destination->width(), copy.destinationLevel)} * bpp;
        for (uint32_t row = 0; row < copy.size.height; ++row)
            std::memcpy(destination->data() + (copy.destinationOrigin.y + row) * destinationPitch
                            + size_t{copy.destinationOrigin.x} * bpp,
                        source->data() + (copy.sourceOrigin.y + row) * sourcePitch + size_t{copy.sourceOrigin.x} * bpp,
                        size_t{copy.size.width} * bpp);
    }

    void operator()(const CopyBuffer& copy)
    {
        std::memmove(static_cast<std::byte*>(copy.destination->contents()) + copy.destinationOffset,
                     static_cast<const std::byte*>(copy.source->contents()) + copy.sourceOffset, copy.size);
    }

    void operator()(const FillBuffer& fill)
    {
        std::memset(static_cast<std::byte*>(fill.buffer->contents()) + fill.offset, fill.value, fill.length);
    }

    template <typename Other>
    void operator()(const Other&) {}
};

} // namespace

std::string replayOnGl(DeviceCore& core, const std::vector<Command>& commands, uint32_t bytesBuffer)
{
    static constexpr const char* kNames[] = {"BeginRenderPass", "EndRenderPass", "SetComputePipeline",
                                             "SetRenderPipeline", "SetTexture", "SetBuffer", "SetBytes",
                                             "Dispatch", "Draw", "SetViewport", "SetBlendColor", "CopyTexture",
                                             "CopyBuffer", "FillBuffer"};
    static_assert(std::size(kNames) == std::variant_size_v<Command>);
    const bool validate = core.validation();
    std::string errors;
    if (validate)
        while (glGetError() != GL_NO_ERROR) {
        }
    GlReplay replay(core, bytesBuffer);
    for (size_t i = 0; i < commands.size(); ++i) {
        std::visit(replay, commands[i]);
        if (!validate)
            continue;
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
            errors += fmt::format("{}GL error 0x{:04x} after {} (command {})", errors.empty() ? "" : "; ", error,
                                  kNames[commands[i].index()], i);
    }
    replay.finish();
    return errors;
}

void replayOnNull(const std::vector<Command>& commands)
{
    NullReplay replay;
    for (const Command& command : commands)
        std::visit(replay, command);
}

} // namespace halcyonite::gpu
