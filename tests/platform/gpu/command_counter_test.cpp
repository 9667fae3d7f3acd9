// The counting seam: what the encoders were asked to do, with the resources
// bound for each draw and dispatch - the same on the null device (no GPU,
// no context: any GL call here would abort) and on a real one.

#include "GpuTestSupport.h"

namespace halcyonite::gpu::testing {
namespace {

// Records one fixed frame through the encoders and compares what a CommandCounter saw with
// hand-counted totals, first on the null device and then on a real one. The same encodeFrame and
// expectFrameCounts serve both, so any change to the frame must be matched in the expected counts.
// The later tests cover which observer is told, what a binding replaces, and what the null device
// still carries out on the CPU. These shaders give the frame its function names and binding slots;
// the colours they produce are not checked.
const char* kShaders = R"(
//@compute clear_field local_size(8, 8)
layout(binding = HL_TEXTURE(0), r16f) uniform writeonly image2D field;
void main() { if (HL_THREAD_OUTSIDE_GRID) return; imageStore(field, ivec2(gl_GlobalInvocationID.xy), vec4(0.0)); }
//@vertex fullscreen_vertex
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
//@fragment helix_like
layout(binding = HL_TEXTURE(0)) uniform sampler2D field;
layout(std430, binding = HL_BUFFER(0)) readonly buffer Block { vec4 common_; vec4 instance; };
layout(location = 0) out vec4 color;
void main() { color = vec4(texture(field, vec2(0.5)).r) + common_ * 0.0 + instance * 0.1; }
)";

// CPU side of the shader's Block: two vec4 of 16 bytes each, 32 in all, with no padding in std430.
// The test reads recorded bytes back through this type, so both layouts must change together.
struct Block {
    float common[4];
    float instance[4];
};

// What a renderer-like frame records: two field passes, then three draws
// that differ only in the instance part of their block.
void encodeFrame(Device& device, CommandQueue& queue, const std::shared_ptr<Library>& lib)
{
    auto clear = device.makeComputePipelineState(lib->function("clear_field"));
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = lib->function("fullscreen_vertex");
    descriptor.fragmentFunction = lib->function("helix_like");
    auto draw = device.makeRenderPipelineState(descriptor);
    auto field = device.makeTexture(TextureDescriptor::texture2D(PixelFormat::r16Float, 13, 5,
                                                                 TextureUsage::shaderRead | TextureUsage::shaderWrite));
    auto target =
        device.makeTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, 4, 4, TextureUsage::renderTarget));
    // The label is how the check recognises the target, which is local to this function.
    target->label = "target";

    auto commandBuffer = queue.makeCommandBuffer();
    auto compute = commandBuffer->makeComputeCommandEncoder();
    compute->setComputePipelineState(clear);
    compute->setTexture(field, 0);
    // 13 x 5 threads in groups of 8 x 8 round up to 2 x 1 groups; the counter is expected to
    // report both the threads and the groups.
    compute->dispatchThreads(Size{13, 5, 1}, Size{8, 8, 1});
    // Asks for groups directly, so the thread count follows from them: 2 * 8 by 1 * 8 is 16 x 8.
    // The texture set above stays bound and is not counted again.
    compute->dispatchThreadgroups(Size{2, 1, 1}, Size{8, 8, 1});
    compute->endEncoding();

    RenderPassDescriptor pass;
    pass.colorAttachment.texture = target;
    pass.colorAttachment.loadAction = LoadAction::clear;
    auto render = commandBuffer->makeRenderCommandEncoder(pass);
    render->setRenderPipelineState(draw);
    // The second and last texture binding of the frame; all three draws share it.
    render->setFragmentTexture(field, 0);
    Block block{{1, 2, 3, 4}, {0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        block.instance[0] = float(i);
        // Set anew for each draw, which makes three bytes bindings. The same struct is reused, so
        // each draw event must hold its own copy to show a different instance value later.
        render->setFragmentBytes(&block, sizeof block, 0);
        render->drawPrimitives(PrimitiveType::triangle, 0, 3);
    }
    render->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
}

// Expects a counter that has watched exactly one encodeFrame and nothing else, as the totals are
// absolute.
void expectFrameCounts(const CommandCounter& counter)
{
    EXPECT_EQ(counter.dispatchCount, 2);
    EXPECT_EQ(counter.drawCount, 3);
    EXPECT_EQ(counter.textureBindings, 2);
    EXPECT_EQ(counter.bytesBindings, 3);
    EXPECT_EQ(counter.bufferBindings, 0);
    // The sum over all kinds: 2 textures + 3 bytes + 0 buffers.
    EXPECT_EQ(counter.bindings, 5);
    EXPECT_EQ(counter.commitCount, 1);

    // Fatal on purpose: the lines below index the vector. In a helper like this, ASSERT only
    // returns from the helper, not from the calling test.
    ASSERT_EQ(counter.dispatches.size(), 2u);
    EXPECT_EQ(counter.dispatches[0].pipeline->functionName(), "clear_field");
    EXPECT_EQ(counter.dispatches[0].threads, (Size{13, 5, 1}));
    EXPECT_EQ(counter.dispatches[0].glThreadgroups, (Size{2, 1, 1}));
    EXPECT_EQ(counter.dispatches[1].threads, (Size{16, 8, 1}));
    EXPECT_EQ(counter.dispatches[0].bound.textures.count(0), 1u);

    ASSERT_EQ(counter.draws.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const DrawEvent& draw = counter.draws[size_t(i)];
        EXPECT_EQ(draw.pipeline->fragmentFunctionName(), "helix_like");
        EXPECT_EQ(draw.target->label, "target");
        EXPECT_EQ(draw.vertexCount, 3u);
        // Checked before use, since the slot may hold no bytes to read as a Block.
        const auto block = draw.fragment.bytesAs<Block>(0);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->common[2], 3.0f);
        EXPECT_EQ(block->instance[0], float(i));
        EXPECT_EQ(draw.fragment.textures.count(0), 1u);
        // Fragment bytes must not show up under the vertex stage, although both use slot numbers
        // from 0.
        EXPECT_TRUE(draw.vertex.bytes.empty());
    }
}

TEST(CommandCounterTest, NullDeviceCountsAFrameWithoutAnyGl)
{
    auto device = Device::makeNull();
    auto queue = device->makeCommandQueue();
    CommandCounter counter;
    device->setObserver(&counter);
    encodeFrame(*device, *queue, device->makeLibrary(std::vector<ShaderSource>{{"t.glsl", kShaders}}));
    expectFrameCounts(counter);
}

class CommandCounterGpuTest : public GpuTest {};

TEST_F(CommandCounterGpuTest, RealDeviceCountsTheSame)
{
    CommandCounter counter;
    device->setObserver(&counter);
    encodeFrame(*device, *queue, library(kShaders));
    // The counter is a local while the device belongs to the fixture, so the device must forget it
    // before it goes out of scope.
    device->setObserver(nullptr);
    expectFrameCounts(counter);
}

TEST(CommandCounterTest, CommandBufferObserverTakesPrecedenceAndBytesReplaceBuffers)
{
    auto device = Device::makeNull();
    auto queue = device->makeCommandQueue();
    CommandCounter deviceCounter;
    CommandCounter bufferCounter;
    device->setObserver(&deviceCounter);
    auto buffer = device->makeBuffer(64);
    auto commandBuffer = queue->makeCommandBuffer();
    // Set before any encoding, so every command of this buffer goes to bufferCounter and none to
    // the device's observer.
    commandBuffer->setObserver(&bufferCounter);
    auto lib = device->makeLibrary(std::vector<ShaderSource>{{"t.glsl", kShaders}});
    auto clear = device->makeComputePipelineState(lib->function("clear_field"));
    auto compute = commandBuffer->makeComputeCommandEncoder();
    compute->setComputePipelineState(clear);
    // The kernel declares no buffer at slot 1; the recording is checked here, not what the shader
    // reads.
    compute->setBuffer(buffer, 0, 1);
    const uint32_t count = 7;
    compute->setBytes(&count, sizeof count, 1); // same index: the bytes replace the buffer
    compute->dispatchThreads(Size{1, 1, 1}, Size{1, 1, 1});
    compute->endEncoding();
    commandBuffer->commit();

    EXPECT_EQ(deviceCounter.bindings, 0);
    // Both calls count, even though the second displaces the first: bindings tell what was asked
    // for, bound tells what is in force at the dispatch.
    EXPECT_EQ(bufferCounter.bindings, 2);
    ASSERT_EQ(bufferCounter.dispatches.size(), 1u);
    EXPECT_EQ(bufferCounter.dispatches[0].bound.buffers.count(1), 0u);
    EXPECT_EQ(bufferCounter.dispatches[0].bound.bytesAs<uint32_t>(1), 7u);
}

TEST(CommandCounterTest, NullDeviceKeepsBytesAndRunsBlitsOnTheCpu)
{
    auto device = Device::makeNull();
    auto queue = device->makeCommandQueue();
    auto source = device->makeTexture(TextureDescriptor::texture2D(PixelFormat::r32Float, 3, 2));
    auto destination = device->makeTexture(TextureDescriptor::texture2D(PixelFormat::r32Float, 3, 2));
    const float values[6] = {1, 2, 3, 4, 5, 6};
    // Rows are 12 bytes: 3 floats of 4 bytes.
    source->replaceRegion(Region::make2D(0, 0, 3, 2), 0, values, 12);
    auto buffer = device->makeBuffer(8);

    auto commandBuffer = queue->makeCommandBuffer();
    bool completed = false;
    commandBuffer->addCompletedHandler([&](CommandBuffer&) { completed = true; });
    auto blit = commandBuffer->makeBlitCommandEncoder();
    // Texel (1,1) of a texture 3 wide is values[1 * 3 + 1] = 5, and its right neighbour is 6.
    blit->copyFromTexture(source, 0, 0, Origin{1, 1, 0}, Size{2, 1, 1}, destination, 0, 0, Origin{0, 0, 0});
    // Offset 2 and length 4 touch bytes 2 to 5 only; the zeros on both sides catch a range that is
    // off by one.
    blit->fillBuffer(buffer, 2, 4, 0x7f);
    blit->endEncoding();
    commandBuffer->commit();

    // No wait comes before this: on the null device the handler has run by the time commit
    // returns.
    EXPECT_TRUE(completed);
    float copied[6] = {};
    destination->getBytes(copied, 12, Region::make2D(0, 0, 3, 2), 0);
    EXPECT_EQ(copied[0], 5.0f);
    EXPECT_EQ(copied[1], 6.0f);
    EXPECT_EQ(copied[2], 0.0f);
    const auto* bytes = static_cast<const uint8_t*>(buffer->contents());
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 8)), (std::vector<uint8_t>{0, 0, 0x7f, 0x7f, 0x7f, 0x7f, 0, 0}));
}

TEST(CommandCounterTest, NullLibraryStillReportsMissingFunctions)
{
    auto device = Device::makeNull();
    auto lib = device->makeLibrary(std::vector<ShaderSource>{{"t.glsl", kShaders}});
    // No shader here has this name. The null library must still read the function markers in the
    // source, so a misspelt name fails without a GPU.
    EXPECT_THROW(lib->function("integrate_field"), Error);
    EXPECT_NO_THROW(device->makeComputePipelineState(lib->function("clear_field")));
}

} // namespace
} // namespace halcyonite::gpu::testing
