#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Blending.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/PixelFormat.h"
#include "platform/gpu/Retainable.h"

namespace halcyonite::gpu {

// Colour attachment 0 of a render pipeline. The zero values are the usual
// GPU defaults: blending off, source one, destination zero, add, all
// channels written.
struct RenderPipelineColorAttachmentDescriptor {
    PixelFormat pixelFormat = PixelFormat::bgra8Unorm;
    bool blendingEnabled = false;
    BlendOperation rgbBlendOperation = BlendOperation::add;
    BlendOperation alphaBlendOperation = BlendOperation::add;
    BlendFactor sourceRGBBlendFactor = BlendFactor::one;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::one;
    BlendFactor destinationRGBBlendFactor = BlendFactor::zero;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::zero;
    ColorWriteMask writeMask = ColorWriteMask::all;
};

// A vertex and a fragment function and how the result lands in colour
// attachment 0. No vertex descriptor and no depth: vertex functions make
// their positions from gl_VertexID / gl_InstanceID and read buffers.
struct RenderPipelineDescriptor {
    std::shared_ptr<Function> vertexFunction;
    std::shared_ptr<Function> fragmentFunction;
    RenderPipelineColorAttachmentDescriptor colorAttachment;
    std::string label;
};

// A GL program pipeline of the two separable function programs, plus the
// blend state the encoder applies with it. Making it compiles both functions
// (once per function, shared by every pipeline that uses it) and checks that
// each input of the fragment function is an output of the vertex function;
// errors are thrown as Error(compileFailed / linkFailed). The program
// pipeline object is the context's own: after the render thread's context
// is renewed it is made again, of the same programs, on its next use.
class RenderPipelineState : public Retainable {
public:
    RenderPipelineState(std::shared_ptr<DeviceCore> core, const RenderPipelineDescriptor& descriptor);
    RenderPipelineState(const RenderPipelineState&) = delete;
    RenderPipelineState& operator=(const RenderPipelineState&) = delete;

    const std::string& vertexFunctionName() const { return descriptor_.vertexFunction->name(); }
    const std::string& fragmentFunctionName() const { return descriptor_.fragmentFunction->name(); }
    const RenderPipelineColorAttachmentDescriptor& colorAttachment() const { return descriptor_.colorAttachment; }
    // The program pipeline in the context current now (render thread).
    uint32_t glProgramPipeline() const;
    // What the vertex and the fragment program read together.
    const DeclaredBindings& declaredBindings() const { return declared_; }
    // The same, as the list of bindings a draw makes.
    const std::vector<DeclaredPoint>& declaredPoints() const { return points_; }

    std::string label;

private:
    void makeProgramPipeline() const;

    std::shared_ptr<DeviceCore> core_;
    RenderPipelineDescriptor descriptor_;
    mutable GlHandle pipeline_;
    DeclaredBindings declared_;
    std::vector<DeclaredPoint> points_;
};

} // namespace halcyonite::gpu
