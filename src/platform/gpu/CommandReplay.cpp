#include "platform/gpu/CommandReplay.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <iterator>
#include <vector>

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

// Bindings are not made as the commands set them but at each dispatch and
// draw, and only as what that program declares (its pipeline's list of
// points): a buffer index as a storage or a uniform block, a compute texture
// as a sampler or an image. What GL already has bound at a point since the
// start of this replay is not bound again. (Names are not trusted across
// replays: GL reuses the name of a deleted object.)
class GlReplay {
public:
    GlReplay(DeviceCore& core, uint32_t bytesBuffer)
        : core_(core),
          bytesBuffer_(bytesBuffer),
          maxUniformBlockSize_(core.limits().maxUniformBlockSize),
          uniformAlignment_(core.limits().uniformBufferOffsetAlignment),
          // Not std::has_single_bit: built for any x86-64, that is a call
          // to the compiler's software popcount, each replay.
          uniformAlignmentIsPowerOfTwo_(uniformAlignment_ != 0 && (uniformAlignment_ & (uniformAlignment_ - 1)) == 0)
    {}

    void operator()(const BeginRenderPass& pass)
    {
        core_.setFixedRenderState();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pass.target->renderFramebuffer());
        if (core_.notePassViewport(pass.target->width(), pass.target->height()))
            glViewportIndexedf(0, 0.0f, 0.0f, static_cast<GLfloat>(pass.target->width()),
                               static_cast<GLfloat>(pass.target->height()));
        if (viewportDepthChanged_) {
            glDepthRangeIndexed(0, 0.0, 1.0);
            viewportDepthChanged_ = false;
        }
        if (pass.loadAction == LoadAction::clear) {
            const GLfloat color[4] = {
                static_cast<GLfloat>(pass.clearColor.red), static_cast<GLfloat>(pass.clearColor.green),
                static_cast<GLfloat>(pass.clearColor.blue), static_cast<GLfloat>(pass.clearColor.alpha)};
            setColorMask(0xf);
            // The pass's framebuffer is the bound one: the named clear would
            // look it up and bind it again.
            glClearBufferfv(GL_COLOR, 0, color);
        }
    }

    void operator()(const EndRenderPass&) {}

    void operator()(const SetComputePipeline& set) { compute_ = set.pipeline; }

    void operator()(const SetRenderPipeline& set)
    {
        render_ = set.pipeline;
        const auto& color = set.pipeline->colorAttachment();
        if (color.blendingEnabled) {
            if (blending_ != 1)
                glEnablei(GL_BLEND, 0);
            glBlendFuncSeparatei(
                0, toGlBlendFactor(color.sourceRGBBlendFactor), toGlBlendFactor(color.destinationRGBBlendFactor),
                toGlBlendFactor(color.sourceAlphaBlendFactor), toGlBlendFactor(color.destinationAlphaBlendFactor));
            glBlendEquationSeparatei(0, toGlBlendEquation(color.rgbBlendOperation),
                                     toGlBlendEquation(color.alphaBlendOperation));
            blending_ = 1;
        } else if (blending_ != 0) {
            glDisablei(GL_BLEND, 0);
            blending_ = 0;
        }
        setColorMask(static_cast<int>(color.writeMask));
    }

    void operator()(const SetTexture& set) { set_[static_cast<size_t>(set.stage)].textures[set.index] = set.texture; }

    void operator()(const SetBuffer& set)
    {
        BufferRange& range = set_[static_cast<size_t>(set.stage)].buffers[set.index];
        if (!set.buffer || set.offset >= set.buffer->length())
            range = BufferRange{};
        else
            range = BufferRange{set.buffer->glName(), set.offset, set.buffer->length() - set.offset};
    }

    void operator()(const SetBytes& set)
    {
        set_[static_cast<size_t>(set.stage)].buffers[set.index] =
            BufferRange{bytesBuffer_, set.arenaOffset, set.length};
    }

    void operator()(const Dispatch& dispatch)
    {
        if (!compute_)
            return;
        if (program_ != compute_->glProgram() || pipelineBound_) {
            if (pipelineBound_)
                glBindProgramPipeline(0);
            glUseProgram(compute_->glProgram());
            program_ = compute_->glProgram();
            pipelineBound_ = false;
        }
        bindDeclared(compute_->declaredPoints());
        if (compute_->threadGridLocation() >= 0)
            glProgramUniform3ui(compute_->glProgram(), compute_->threadGridLocation(), dispatch.threads.width,
                                dispatch.threads.height, dispatch.threads.depth);
        glDispatchCompute(dispatch.glThreadgroups.width, dispatch.glThreadgroups.height, dispatch.glThreadgroups.depth);
        glMemoryBarrier(kAfterShaderWrites);
    }

    void operator()(const Draw& draw)
    {
        if (draw.vertexCount == 0 || draw.instanceCount == 0 || !render_)
            return;
        if (program_ != render_->glProgramPipeline() || !pipelineBound_) {
            if (!pipelineBound_)
                glUseProgram(0);
            glBindProgramPipeline(render_->glProgramPipeline());
            program_ = render_->glProgramPipeline();
            pipelineBound_ = true;
        }
        bindDeclared(render_->declaredPoints());
        glDrawArraysInstancedBaseInstance(glPrimitive(draw.primitiveType), static_cast<GLint>(draw.vertexStart),
                                          static_cast<GLsizei>(draw.vertexCount),
                                          static_cast<GLsizei>(draw.instanceCount), draw.baseInstance);
    }

    void operator()(const SetViewport& set)
    {
        glViewportIndexedf(0, static_cast<GLfloat>(set.viewport.originX), static_cast<GLfloat>(set.viewport.originY),
                           static_cast<GLfloat>(set.viewport.width), static_cast<GLfloat>(set.viewport.height));
        glDepthRangeIndexed(0, set.viewport.znear, set.viewport.zfar);
        viewportDepthChanged_ = true;
        core_.forgetPassViewport();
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
                                  static_cast<GLsizeiptr>(fill.length), GL_RED_INTEGER, GL_UNSIGNED_BYTE, &fill.value);
    }

    void finish()
    {
        // The fixed state stays as every pass wants it; a viewport command's
        // depth range does not outlive its command buffer. The program stays
        // bound: the next replay binds its own before its first dispatch or
        // draw whatever GL has, and nothing else on this context draws.
        if (viewportDepthChanged_)
            glDepthRangeIndexed(0, 0.0, 1.0);
    }

private:
    // Plain values (no member initialisers), so the tables of what GL has
    // bound need no filling before a replay: BoundPoints knows which entries
    // hold something.
    struct BufferRange {
        GLuint buffer;
        size_t offset;
        size_t length;
        bool operator==(const BufferRange&) const = default;
    };
    // What the commands set for one stage, by the encoder's index.
    struct StageBindings {
        std::array<BufferRange, kMaxBindingIndex> buffers{};
        std::array<const Texture*, kMaxBindingIndex> textures{};
    };
    struct BoundImage {
        GLuint texture;
        GLenum access;
        GLenum format;
        bool operator==(const BoundImage&) const = default;
    };
    static constexpr size_t kPoints = 2 * kMaxBindingIndex; // compute and fragment share 0 ... 7
    // What GL has bound at each point, as far as this replay knows: only
    // what the replay itself bound (a point not bound yet is unknown).
    template <typename Value>
    class BoundPoints {
    public:
        // Notes `value` at `point`; false when GL already has it there.
        bool change(uint32_t point, const Value& value)
        {
            const uint32_t bit = 1u << point;
            if ((known_ & bit) != 0 && values_[point] == value)
                return false;
            values_[point] = value;
            known_ |= bit;
            return true;
        }

    private:
        std::array<Value, kPoints> values_;
        uint32_t known_ = 0;
    };

    // A uniform block or sampler the program declares but the pass did not
    // set is left as GL has it: the shader only reads it, and unbinding it
    // would make GL validate the stage's blocks or textures again at the
    // draw, and once more when a later pass binds it. (A std140 block counts
    // as declared even where the shader never reads it.) Storage blocks and
    // images are written, so one left unset is unbound rather than left
    // pointing at another pass's resource.
    void bindDeclared(const std::vector<DeclaredPoint>& points)
    {
        for (const DeclaredPoint& declared : points) {
            const StageBindings& set = set_[static_cast<size_t>(declared.stage)];
            switch (declared.kind) {
            case DeclaredPoint::Kind::storageBlock:
                bindBuffer(GL_SHADER_STORAGE_BUFFER, storage_, declared.point, set.buffers[declared.index]);
                break;
            case DeclaredPoint::Kind::uniformBlock: {
                const BufferRange& range = set.buffers[declared.index];
                if (range.buffer == 0)
                    break;
                const bool allowed = range.length <= maxUniformBlockSize_ && isUniformAligned(range.offset);
                bindBuffer(GL_UNIFORM_BUFFER, uniform_, declared.point, allowed ? range : BufferRange{});
                break;
            }
            case DeclaredPoint::Kind::sampler:
                if (const Texture* texture = set.textures[declared.index];
                    texture && samplers_.change(declared.point, texture->glName()))
                    glBindTextureUnit(declared.point, texture->glName());
                break;
            case DeclaredPoint::Kind::image: {
                const Texture* texture = set.textures[declared.index];
                BoundImage image{0, GL_READ_ONLY, GL_R8};
                if (texture)
                    image = {
                        texture->glName(),
                        GLenum(hasUsage(texture->usage(), TextureUsage::shaderWrite) ? GL_READ_WRITE : GL_READ_ONLY),
                        pixelFormatInfo(texture->pixelFormat()).internalFormat};
                if (images_.change(declared.point, image))
                    glBindImageTexture(declared.point, image.texture, 0, GL_FALSE, 0, image.access, image.format);
                break;
            }
            }
        }
    }

    static void bindBuffer(GLenum target, BoundPoints<BufferRange>& bound, GLuint point, const BufferRange& range)
    {
        if (!bound.change(point, range))
            return;
        if (range.buffer == 0)
            glBindBufferBase(target, point, 0);
        else
            glBindBufferRange(target, point, range.buffer, static_cast<GLintptr>(range.offset),
                              static_cast<GLsizeiptr>(range.length));
    }

    bool isUniformAligned(size_t offset) const
    {
        // A division each binding otherwise; every driver gives a power of two.
        return uniformAlignmentIsPowerOfTwo_ ? (offset & (uniformAlignment_ - 1)) == 0
                                             : offset % uniformAlignment_ == 0;
    }

    void setColorMask(int mask)
    {
        if (colorMask_ == mask)
            return;
        glColorMaski(0, (mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        colorMask_ = mask;
    }

    DeviceCore& core_;
    uint32_t bytesBuffer_;
    size_t maxUniformBlockSize_;
    size_t uniformAlignment_;
    bool uniformAlignmentIsPowerOfTwo_;
    const ComputePipelineState* compute_ = nullptr;
    const RenderPipelineState* render_ = nullptr;
    std::array<StageBindings, 3> set_{};
    BoundPoints<BufferRange> storage_;
    BoundPoints<BufferRange> uniform_;
    BoundPoints<GLuint> samplers_;
    BoundPoints<BoundImage> images_;
    GLuint program_ = 0;
    bool pipelineBound_ = false;
    int blending_ = -1;
    int colorMask_ = -1;
    bool viewportDepthChanged_ = false;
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
    void operator()(const Other&)
    {}
};

} // namespace

std::string replayOnGl(DeviceCore& core, const std::vector<Command>& commands, uint32_t bytesBuffer)
{
    static constexpr const char* kNames[] = {"BeginRenderPass",   "EndRenderPass", "SetComputePipeline",
                                             "SetRenderPipeline", "SetTexture",    "SetBuffer",
                                             "SetBytes",          "Dispatch",      "Draw",
                                             "SetViewport",       "SetBlendColor", "CopyTexture",
                                             "CopyBuffer",        "FillBuffer"};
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
