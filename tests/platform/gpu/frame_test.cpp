// One frame end to end on a real GL context: a kernel writes an r16Float
// field, a render pass samples it into a bgra8 drawable, the layer hands the
// drawable to its consumer, and the read-back holds what the shaders
// computed - with row 0 at the top at every step.

#include <optional>
#include <vector>

#include "GpuTestSupport.h"

namespace halcyonite::gpu::testing {
namespace {

const char* kShaders = R"(// shaders of the frame test
//@compute write_pattern local_size(8, 8)
layout(binding = HL_TEXTURE(0), r16f) uniform writeonly image2D field;
void main() {
    if (HL_THREAD_OUTSIDE_GRID) return;
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    imageStore(field, cell, vec4(float(cell.x + 8 * cell.y) / 64.0));
}

//@vertex fullscreen_vertex
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}

//@fragment show_field
layout(binding = HL_TEXTURE(0)) uniform sampler2D field;
layout(std140, binding = HL_BUFFER(1)) uniform DrawableSize { vec2 size; };
layout(location = 0) out vec4 color;
void main() {
    float value = texture(field, gl_FragCoord.xy / size).r;
    color = vec4(value, gl_FragCoord.y / size.y, 0.25, 1.0);
}

//@vertex top_half_vertex
void main() {
    const vec2 corners[6] = vec2[](vec2(-1, 0), vec2(1, 0), vec2(-1, 1), vec2(1, 0), vec2(1, 1), vec2(-1, 1));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}

//@fragment solid
layout(std430, binding = HL_BUFFER(0)) readonly buffer Solid { vec4 solidColor; };
layout(location = 0) out vec4 color;
void main() { color = solidColor; }
)";

constexpr uint32_t kWidth = 5; // not a multiple of the 8 x 8 groups
constexpr uint32_t kHeight = 3;

class FrameTest : public GpuTest {};

TEST_F(FrameTest, KernelOutputSampledIntoDrawableReadsBackTopRowFirst)
{
    auto lib = library(kShaders);
    auto writePattern = computePipeline(lib, "write_pattern");
    auto showField = renderPipeline(lib, "fullscreen_vertex", "show_field");
    auto field = texture(PixelFormat::r16Float, kWidth, kHeight, TextureUsage::shaderRead | TextureUsage::shaderWrite);

    auto layer = device->makeDrawableLayer();
    layer->setDrawableSize(kWidth, kHeight);
    std::vector<Bgra> shown;
    int presents = 0;
    layer->setConsumer([&](std::shared_ptr<PresentedDrawable> frame) {
        ++presents;
        shown = readBgra(*frame->texture());
    });

    auto commandBuffer = queue->makeCommandBuffer();
    auto compute = commandBuffer->makeComputeCommandEncoder();
    compute->setComputePipelineState(writePattern);
    compute->setTexture(field, 0);
    compute->dispatchThreads(Size{kWidth, kHeight, 1}, Size{8, 8, 1});
    compute->endEncoding();

    auto drawable = layer->nextDrawable();
    ASSERT_TRUE(drawable);
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = drawable->texture();
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.clearColor = {0, 0, 0, 0};
    auto render = commandBuffer->makeRenderCommandEncoder(pass);
    ASSERT_TRUE(render);
    render->setRenderPipelineState(showField);
    render->setFragmentTexture(field, 0);
    const float size[2] = {float(kWidth), float(kHeight)};
    render->setFragmentBytes(size, sizeof size, 1);
    render->drawPrimitives(PrimitiveType::triangle, 0, 3);
    render->endEncoding();
    commandBuffer->present(drawable);
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();

    ASSERT_EQ(presents, 1);
    ASSERT_EQ(shown.size(), size_t{kWidth * kHeight});

    // The kernel's cells, read straight from the field: row 0 is y = 0.
    std::vector<uint16_t> halves(kWidth * kHeight);
    field->getBytes(halves.data(), kWidth * 2, Region::make2D(0, 0, kWidth, kHeight), 0);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            EXPECT_FLOAT_EQ(halfToFloat(halves[y * kWidth + x]), float(x + 8 * y) / 64.0f) << x << "," << y;

    // The drawable: red is the sampled field, green the fragment's row from
    // the top, blue the constant; BGRA byte order in memory.
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const Bgra pixel = shown[y * kWidth + x];
            EXPECT_TRUE(near(pixel.r, (x + 8.0 * y) / 64.0)) << x << "," << y << " " << pixel;
            EXPECT_TRUE(near(pixel.g, (y + 0.5) / kHeight)) << x << "," << y << " " << pixel;
            EXPECT_TRUE(near(pixel.b, 0.25)) << pixel;
            EXPECT_EQ(pixel.a, 255);
        }
    }
}

TEST_F(FrameTest, TopOfClipSpaceIsRowZero)
{
    auto lib = library(kShaders);
    auto topHalf = renderPipeline(lib, "top_half_vertex", "solid");
    auto target = texture(PixelFormat::bgra8Unorm, 4, 4, TextureUsage::renderTarget | TextureUsage::shaderRead);
    const float white[4] = {1, 1, 1, 1};
    auto solid = device->makeBuffer(white, sizeof white);
    drawSixVertices(*queue, topHalf, target, solid);

    const auto pixels = readBgra(*target);
    for (uint32_t y = 0; y < 4; ++y) {
        const uint8_t expected = y < 2 ? 255 : 0;
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x], (Bgra{expected, expected, expected, 255})) << "row " << y;
    }
}

TEST_F(FrameTest, UploadedRowsKeepTheirOrderThroughSamplingAndCopy)
{
    // An image uploaded top row first, drawn into a drawable-sized target by
    // sampling, then copied by a blit: every step keeps the top row on top.
    auto lib = library(kShaders);
    auto show = renderPipeline(lib, "fullscreen_vertex", "show_field");
    auto source = texture(PixelFormat::r16Float, 2, 2, TextureUsage::shaderRead);
    const uint16_t quarter = 0x3400, half = 0x3800, zero = 0, one = 0x3c00;
    const uint16_t rows[4] = {quarter, half, zero, one}; // row 0: 0.25 0.5, row 1: 0 1
    source->replaceRegion(Region::make2D(0, 0, 2, 2), 0, rows, 4);
    auto target = texture(PixelFormat::bgra8Unorm, 2, 2, TextureUsage::renderTarget | TextureUsage::shaderRead);
    auto copy = texture(PixelFormat::bgra8Unorm, 2, 2, TextureUsage::shaderRead);

    auto commandBuffer = queue->makeCommandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = target;
    pass.colorAttachment.loadAction = LoadAction::clear;
    auto render = commandBuffer->makeRenderCommandEncoder(pass);
    render->setRenderPipelineState(show);
    render->setFragmentTexture(source, 0);
    const float size[2] = {2, 2};
    render->setFragmentBytes(size, sizeof size, 1);
    render->drawPrimitives(PrimitiveType::triangle, 0, 3);
    render->endEncoding();
    auto blit = commandBuffer->makeBlitCommandEncoder();
    blit->copyFromTexture(target, copy);
    blit->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();

    const auto pixels = readBgra(*copy);
    EXPECT_TRUE(near(pixels[0].r, 0.25)) << pixels[0];
    EXPECT_TRUE(near(pixels[1].r, 0.5)) << pixels[1];
    EXPECT_TRUE(near(pixels[2].r, 0.0)) << pixels[2];
    EXPECT_TRUE(near(pixels[3].r, 1.0)) << pixels[3];
}

TEST_F(FrameTest, EveryPassCoversItsWholeTargetWhateverViewportAPassBeforeItSet)
{
    // A pass sets its target's whole size as the viewport unless it sets its
    // own; GL keeps a viewport until it is set again, so one a pass set must
    // not shrink a later pass of the same size, in the same command buffer
    // or the next one, and a target of another size gets its own.
    struct Pass {
        uint32_t width, height;
        std::optional<Viewport> viewport; // covered: this region, else all
        bool newCommandBuffer;
    };
    struct Case {
        const char* name;
        std::vector<Pass> passes;
    };
    const Viewport leftHalf{0, 0, 2, 4, 0, 1};
    const Viewport corner{1, 1, 1, 1, 0, 1};
    const std::vector<Case> cases{
        {"after a viewport, same command buffer", {{4, 4, leftHalf, false}, {4, 4, {}, false}}},
        {"after a viewport, next command buffer", {{4, 4, leftHalf, false}, {4, 4, {}, true}}},
        {"after a viewport at the end of a pass, next command buffer",
         {{4, 4, {}, false}, {4, 4, corner, false}, {4, 4, {}, true}, {4, 4, {}, true}}},
        {"another size, then the first again", {{4, 4, {}, false}, {2, 6, {}, true}, {4, 4, {}, true}}},
        {"another size with its own viewport", {{2, 6, corner, false}, {4, 4, {}, false}, {2, 6, {}, true}}},
    };
    auto lib = library(kShaders);
    auto fullscreen = renderPipeline(lib, "fullscreen_vertex", "solid");
    const float white[4] = {1, 1, 1, 1};
    auto solid = device->makeBuffer(white, sizeof white);
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Texture>> targets;
        std::shared_ptr<CommandBuffer> commandBuffer;
        for (const Pass& step : c.passes) {
            if (!commandBuffer || step.newCommandBuffer) {
                if (commandBuffer) {
                    commandBuffer->commit();
                    commandBuffer->waitUntilCompleted();
                }
                commandBuffer = queue->makeCommandBuffer();
            }
            targets.push_back(texture(PixelFormat::bgra8Unorm, step.width, step.height,
                                      TextureUsage::renderTarget | TextureUsage::shaderRead));
            RenderPassDescriptor pass;
            pass.colorAttachment.texture = targets.back();
            pass.colorAttachment.loadAction = LoadAction::clear;
            pass.colorAttachment.clearColor = {0, 0, 0, 1};
            auto render = commandBuffer->makeRenderCommandEncoder(pass);
            render->setRenderPipelineState(fullscreen);
            render->setFragmentBuffer(solid, 0, 0);
            if (step.viewport)
                render->setViewport(*step.viewport);
            render->drawPrimitives(PrimitiveType::triangle, 0, 3);
            render->endEncoding();
        }
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        for (size_t i = 0; i < c.passes.size(); ++i) {
            const Pass& step = c.passes[i];
            const Viewport covered =
                step.viewport.value_or(Viewport{0, 0, double(step.width), double(step.height), 0, 1});
            const auto pixels = readBgra(*targets[i]);
            for (uint32_t y = 0; y < step.height; ++y) {
                for (uint32_t x = 0; x < step.width; ++x) {
                    const bool inside = x >= covered.originX && x < covered.originX + covered.width
                        && y >= covered.originY && y < covered.originY + covered.height;
                    const uint8_t expected = inside ? 255 : 0;
                    EXPECT_EQ(pixels[y * step.width + x], (Bgra{expected, expected, expected, 255}))
                        << c.name << ", pass " << i << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(FrameTest, ValidationNamesTheCommandGlRefused)
{
    // A viewport GL refuses passes every check of the encoder; validation
    // turns GL's silent error into a failed commit that names the command.
    auto target = texture(PixelFormat::bgra8Unorm, 2, 2, TextureUsage::renderTarget);
    auto commandBuffer = queue->makeCommandBuffer();
    commandBuffer->label = "bad viewport";
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = target;
    auto render = commandBuffer->makeRenderCommandEncoder(pass);
    render->setViewport(Viewport{0, 0, -1, -1, 0, 1});
    render->endEncoding();
    try {
        commandBuffer->commit();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("bad viewport"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("after SetViewport"));
    }
    // The command buffer was still committed and completes normally.
    commandBuffer->waitUntilCompleted();
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::completed);
}

} // namespace
} // namespace halcyonite::gpu::testing
