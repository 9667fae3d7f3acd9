// Each blend state, drawn over a known destination, gives the colour the
// blend equation gives: the factors and operations reach GL one for one.

#include "GpuTestSupport.h"

namespace halcyonite::gpu::testing {
namespace {

// Draws one flat colour over a cleared target, so that only the blend state under test decides
// what is stored. Vertex ids 0, 1 and 2 give corners (0,0), (2,0) and (0,2), which become clip
// positions (-1,-1), (3,-1) and (-1,3): one oversized triangle covers the whole target without a
// vertex buffer. The fragment function returns the vec4 in buffer 0 unchanged, and each table row
// supplies the attachment state and the colour to expect.
const char* kShaders = R"(
//@vertex fullscreen_vertex
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
//@fragment solid
layout(std430, binding = HL_BUFFER(0)) readonly buffer Solid { vec4 solidColor; };
layout(location = 0) out vec4 color;
void main() { color = solidColor; }
)";

// Source drawn over destination (the pass's clear colour).
constexpr float kSource[4] = {0.8f, 0.2f, 0.4f, 0.5f};
// Colour and alpha differ between source and destination except in alpha, where both are 0.5, so
// swapped colour factors show up in the rgb channels.
constexpr ClearColor kDestination{0.2, 0.4, 0.6, 0.5};

// One row of the table: the name becomes the test's suffix, color goes to the pipeline whole, and
// expected holds channel values from 0 to 1.
struct BlendCase {
    const char* name;
    RenderPipelineColorAttachmentDescriptor color;
    double expected[4]; // r, g, b, a
};

// Factors come in the order source rgb, destination rgb, source alpha, destination alpha; swapping
// two of them still compiles. Both operations default to add.
RenderPipelineColorAttachmentDescriptor blend(BlendFactor srcRGB, BlendFactor dstRGB, BlendFactor srcA,
                                              BlendFactor dstA, BlendOperation rgbOp = BlendOperation::add,
                                              BlendOperation alphaOp = BlendOperation::add)
{
    RenderPipelineColorAttachmentDescriptor color;
    color.blendingEnabled = true;
    color.sourceRGBBlendFactor = srcRGB;
    color.destinationRGBBlendFactor = dstRGB;
    color.sourceAlphaBlendFactor = srcA;
    color.destinationAlphaBlendFactor = dstA;
    color.rgbBlendOperation = rgbOp;
    color.alphaBlendOperation = alphaOp;
    return color;
}

// Leaves blending as the descriptor has it by default, so masked-out green and blue must keep the
// clear colour: 0.8, 0.4, 0.6.
RenderPipelineColorAttachmentDescriptor redAndAlphaOnly()
{
    RenderPipelineColorAttachmentDescriptor color;
    color.writeMask = ColorWriteMask::red | ColorWriteMask::alpha;
    return color;
}

using F = BlendFactor;
using Op = BlendOperation;

const BlendCase kCases[] = {
    {"off", {}, {0.8, 0.2, 0.4, 0.5}},
    {"theme_default",
     blend(F::sourceAlpha, F::oneMinusSourceAlpha, F::one, F::oneMinusSourceAlpha),
     {0.5, 0.3, 0.5, 0.75}},
    {"contour_source_alpha",
     blend(F::sourceAlpha, F::oneMinusSourceAlpha, F::sourceAlpha, F::oneMinusSourceAlpha),
     {0.5, 0.3, 0.5, 0.5}},
    {"rain_additive", blend(F::sourceAlpha, F::one, F::one, F::oneMinusSourceAlpha), {0.6, 0.5, 0.8, 0.75}},
    {"reverse_subtract",
     blend(F::one, F::one, F::one, F::one, Op::reverseSubtract, Op::reverseSubtract),
     {0.0, 0.2, 0.2, 0.0}},
    {"min", blend(F::one, F::one, F::one, F::one, Op::min, Op::min), {0.2, 0.2, 0.4, 0.5}},
    {"max_and_subtract", blend(F::one, F::one, F::one, F::one, Op::max, Op::subtract), {0.8, 0.4, 0.6, 0.0}},
    {"blend_color",
     blend(F::blendColor, F::oneMinusBlendColor, F::blendAlpha, F::oneMinusBlendAlpha),
     {0.35, 0.35, 0.55, 0.5}},
    {"destination_factors",
     blend(F::destinationColor, F::zero, F::destinationAlpha, F::zero),
     {0.16, 0.08, 0.24, 0.25}},
    {"one_minus_other",
     blend(F::oneMinusDestinationColor, F::oneMinusSourceColor, F::oneMinusDestinationAlpha, F::oneMinusSourceAlpha),
     {0.68, 0.44, 0.52, 0.5}},
    {"alpha_saturated",
     blend(F::sourceAlphaSaturated, F::zero, F::sourceAlphaSaturated, F::zero),
     {0.4, 0.1, 0.2, 0.5}},
    {"write_mask", redAndAlphaOnly(), {0.8, 0.4, 0.6, 0.5}},
};

class BlendingTest : public GpuTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendingTest, GivesTheBlendEquationsColour)
{
    const BlendCase& c = GetParam();
    auto lib = library(kShaders);
    auto pipeline = renderPipeline(lib, "fullscreen_vertex", "solid", c.color);
    auto target = texture(PixelFormat::bgra8Unorm, 2, 2, TextureUsage::renderTarget | TextureUsage::shaderRead);
    auto source = device->makeBuffer(kSource, sizeof kSource);

    auto commandBuffer = queue->makeCommandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = target;
    // The clear puts the destination colour in place; without it the blend would read undefined
    // contents.
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.clearColor = kDestination;
    auto render = commandBuffer->makeRenderCommandEncoder(pass);
    render->setRenderPipelineState(pipeline);
    // Only the blend_color row uses this constant: red is 0.8 * 0.25 + 0.2 * 0.75 = 0.35. The
    // other rows must not be affected by it.
    render->setBlendColor(0.25f, 0.25f, 0.25f, 0.25f);
    render->setFragmentBuffer(source, 0, 0);
    render->drawPrimitives(PrimitiveType::triangle, 0, 3);
    render->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();

    // The destination was stored as 8-bit values, hence two steps of slack.
    const Bgra pixel = readBgra(*target)[3];
    // An alpha of 0.5 falls at 127.5 of 255, so it has no exact 8-bit value and an exact
    // comparison could fail on rounding alone.
    EXPECT_TRUE(near(pixel.r, c.expected[0], 2)) << pixel;
    EXPECT_TRUE(near(pixel.g, c.expected[1], 2)) << pixel;
    EXPECT_TRUE(near(pixel.b, c.expected[2], 2)) << pixel;
    EXPECT_TRUE(near(pixel.a, c.expected[3], 2)) << pixel;
}

INSTANTIATE_TEST_SUITE_P(Table, BlendingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BlendCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, so new rows have to keep to that.
                             return std::string(param.param.name);
                         });

TEST(BlendingPipelineTest, PipelineFormatMustMatchThePassTarget)
{
    auto device = Device::makeNull();
    auto lib = device->makeLibrary(std::vector<ShaderSource>{{"t.glsl", kShaders}});
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = lib->function("fullscreen_vertex");
    descriptor.fragmentFunction = lib->function("solid");
    // The pipeline itself is valid; the mismatch with the bgra8Unorm target can only be known once
    // both meet in a pass.
    descriptor.colorAttachment.pixelFormat = PixelFormat::rgba16Float;
    auto pipeline = device->makeRenderPipelineState(descriptor);
    auto target =
        device->makeTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, 2, 2, TextureUsage::renderTarget));
    auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = target;
    auto render = commandBuffer->makeRenderCommandEncoder(pass);
    // The error is due when the pipeline is set, before any draw, and on the null device too, so
    // the check needs no GL.
    EXPECT_THROW(render->setRenderPipelineState(pipeline), Error);
}

} // namespace
} // namespace halcyonite::gpu::testing
