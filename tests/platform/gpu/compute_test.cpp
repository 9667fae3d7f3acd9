// Compute passes on a real GL context: inline bytes, rounded-up dispatches,
// dependent dispatches, shared buffers, blits and command buffer life.

#include <array>
#include <numeric>

#include "GpuTestSupport.h"

namespace halcyonite::gpu::testing {
namespace {

// Runs small kernels on a real device and reads their results back on the CPU to pin down what
// encoders, command buffers and the queue promise. Most tests go through runCompute, which records
// one pass, commits it and waits, so results can be read as soon as it returns. Tests about
// lifetime and reuse drive command buffers by hand, because the moment of letting go is what they
// check. Kernels with groups larger than one thread return early when HL_THREAD_OUTSIDE_GRID
// holds, as dispatches are rounded up to whole groups.
const char* kKernels = R"(
//@compute copy_storage_bytes local_size(64)
layout(std430, binding = HL_BUFFER(0)) readonly buffer Bytes { uint words[]; };
layout(std430, binding = HL_BUFFER(1)) writeonly buffer Out { uint copied[]; };
void main() {
    if (HL_THREAD_OUTSIDE_GRID) return;
    copied[gl_GlobalInvocationID.x] = words[gl_GlobalInvocationID.x];
}

//@compute copy_uniform_bytes local_size(64)
layout(std140, binding = HL_BUFFER(0)) uniform Bytes { uvec4 block[90]; };
layout(std430, binding = HL_BUFFER(1)) writeonly buffer Out { uint copied[]; };
void main() {
    if (HL_THREAD_OUTSIDE_GRID) return;
    uint i = gl_GlobalInvocationID.x;
    copied[i] = block[i / 4u][i % 4u];
}

//@compute store_value local_size(1)
layout(std430, binding = HL_BUFFER(0)) readonly buffer Value { uint slot; uint value; };
layout(std430, binding = HL_BUFFER(1)) buffer Out { uint values[]; };
void main() { values[slot] = value; }

//@compute count_cells local_size(8, 8)
layout(binding = HL_TEXTURE(0), r32f) uniform image2D cells;
layout(std430, binding = HL_BUFFER(0)) buffer Counter { uint visited; };
void main() {
    if (HL_THREAD_OUTSIDE_GRID) return;
    atomicAdd(visited, 1u);
    imageStore(cells, ivec2(gl_GlobalInvocationID.xy), vec4(1.0));
}

//@compute write_ramp local_size(8, 8)
layout(binding = HL_TEXTURE(0), r16f) uniform writeonly image2D ramp;
void main() {
    if (HL_THREAD_OUTSIDE_GRID) return;
    imageStore(ramp, ivec2(gl_GlobalInvocationID.xy), vec4(float(gl_GlobalInvocationID.x + 1u)));
}

//@compute sum_ramp local_size(1)
layout(binding = HL_TEXTURE(0), r16f) uniform readonly image2D ramp;
layout(std430, binding = HL_BUFFER(0)) buffer Sum { float total; };
void main() {
    ivec2 size = imageSize(ramp);
    float sum = 0.0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            sum += imageLoad(ramp, ivec2(x, y)).r;
    total = sum;
}

//@compute double_values local_size(32)
layout(std430, binding = HL_BUFFER(0)) buffer Values { float values[]; };
void main() {
    if (HL_THREAD_OUTSIDE_GRID) return;
    values[gl_GlobalInvocationID.x] *= 2.0;
}
)";

class ComputeTest : public GpuTest {
protected:
    // The base set-up comes first, since library() needs the device it prepares.
    void SetUp() override
    {
        GpuTest::SetUp();
        kernels = library(kKernels);
    }

    void TearDown() override
    {
        kernels.reset(); // GL objects go before their context
        GpuTest::TearDown();
    }

    // One compute pass, committed and waited for.
    template <typename Encode>
    void runCompute(Encode encode)
    {
        // The callback gets an open encoder and must leave it open, as the pass is ended here.
        // Commit needs the pass closed, and the wait is what makes reading buffers right after
        // this call valid.
        auto commandBuffer = queue->makeCommandBuffer();
        auto compute = commandBuffer->makeComputeCommandEncoder();
        encode(*compute);
        compute->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
    }

    // Shared by the whole test. It must be released in TearDown, because members are destroyed
    // only after TearDown has run.
    std::shared_ptr<Library> kernels;
};

// Sends the same 1440 bytes through a std430 array and a std140 block. 360 words are 90 uvec4, and
// a uvec4 array has a stride of 16 bytes in std140, so both kernels see the words in the same
// order.
TEST_F(ComputeTest, InlineBytesReachTheKernelAsStorageAndAsUniformBlock)
{
    // A block the size of the engine's uniform block, every word distinct.
    std::array<uint32_t, 360> block{};
    // Consecutive values make each word unique, so a shifted, swapped or truncated copy cannot
    // pass for the right one.
    std::iota(block.begin(), block.end(), 0x01020304u);
    for (const char* kernel : {"copy_storage_bytes", "copy_uniform_bytes"}) {
        SCOPED_TRACE(kernel);
        auto out = device->makeBuffer(sizeof block);
        auto pipeline = computePipeline(kernels, kernel);
        runCompute([&](ComputeCommandEncoder& compute) {
            compute.setComputePipelineState(pipeline);
            compute.setBytes(block.data(), sizeof block, 0);
            compute.setBuffer(out, 0, 1);
            // 360 threads in groups of 64 need 6 groups, or 384 invocations; the guard in the
            // kernel stops the last 24, which would index past the block.
            compute.dispatchThreads(Size{360, 1, 1}, Size{64, 1, 1});
        });
        EXPECT_EQ(std::memcmp(out->contents(), block.data(), sizeof block), 0);
    }
}

TEST_F(ComputeTest, EachDispatchSeesTheBytesSetBeforeIt)
{
    // setBytes copies at once: changing the CPU value afterwards, or setting
    // new bytes at the same index, must not alter earlier dispatches.
    auto pipeline = computePipeline(kernels, "store_value");
    auto out = device->makeBuffer(4 * sizeof(uint32_t));
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(pipeline);
        compute.setBuffer(out, 0, 1);
        for (uint32_t slot = 0; slot < 4; ++slot) {
            // The first word picks the output slot and the second is stored there, so each
            // dispatch leaves its own trace: slot 2 receives 102.
            uint32_t value[2] = {slot, 100 + slot};
            compute.setBytes(value, sizeof value, 0);
            // Overwrites the caller's memory between setBytes and the dispatch. If the bytes were
            // read later than setBytes, 999 would turn up in the output.
            value[1] = 999;
            compute.dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        }
    });
    const auto* values = static_cast<const uint32_t*>(out->contents());
    EXPECT_EQ((std::vector<uint32_t>(values, values + 4)), (std::vector<uint32_t>{100, 101, 102, 103}));
}

TEST_F(ComputeTest, RepeatedBytesAndBindingsStillReachEveryDispatch)
{
    // Equal bytes set again share one stored copy, a binding already made is
    // not made again, and a buffer whose GL name is reused by a new buffer
    // after the old one is gone is still bound anew in a later command buffer.
    auto pipeline = computePipeline(kernels, "store_value");
    const uint32_t first[2] = {0, 7};
    const uint32_t other[2] = {1, 8};
    auto out = device->makeBuffer(4 * sizeof(uint32_t));
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(pipeline);
        compute.setBuffer(out, 0, 1);
        // The third block repeats the first after a different one was bound. Sharing the stored
        // copy must still bring the right block back to slot 0.
        for (const uint32_t* value : {first, other, first}) {
            compute.setBytes(value, 2 * sizeof(uint32_t), 0);
            compute.dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        }
    });
    const auto* values = static_cast<const uint32_t*>(out->contents());
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[1], 8u);

    // Kept for the failure message only. Whether GL reuses the name is up to the driver, so the
    // test does not require it.
    const uint32_t oldName = out->glName();
    // The work that used this buffer has completed in runCompute, so this drops the caller's
    // reference and may free the GL name for the next buffer.
    out.reset();
    auto replacement = device->makeBuffer(4 * sizeof(uint32_t));
    const uint32_t again[2] = {2, 9};
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(pipeline);
        compute.setBuffer(replacement, 0, 1);
        compute.setBytes(again, sizeof again, 0);
        compute.dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
    });
    // Were the binding skipped because the name looks the same, the 9 would not reach the
    // replacement and this slot would keep its initial 0.
    EXPECT_EQ(static_cast<const uint32_t*>(replacement->contents())[2], 9u) << "old name " << oldName;
}

TEST_F(ComputeTest, HeldBytesReachEveryPassThatSetsThemAndAreForgottenWithTheirCommandBuffer)
{
    // A held block is copied once and bound by every pass that sets the same
    // memory; once its command buffer is done, the same memory set again in
    // the next one (the same command buffer made new by the queue) is copied
    // anew.
    auto pipeline = computePipeline(kernels, "store_value");
    auto out = device->makeBuffer(4 * sizeof(uint32_t));
    uint32_t held[2] = {0, 7};
    const uint32_t other[2] = {1, 8};
    // Records one pass with a dispatch for each block. The encoder is not ended by hand; it goes
    // out of scope at the end of the lambda, which has to close the pass, since the next call
    // opens another on the same command buffer.
    auto storeWith = [&](CommandBuffer& commandBuffer, std::initializer_list<const uint32_t*> blocks) {
        auto compute = commandBuffer.makeComputeCommandEncoder();
        compute->setComputePipelineState(pipeline);
        compute->setBuffer(out, 0, 1);
        for (const uint32_t* block : blocks) {
            compute->setBytes(block, 2 * sizeof(uint32_t), 0);
            compute->dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        }
    };
    auto first = queue->makeCommandBuffer();
    // From here until the command buffer is done, this memory must not change; the next test shows
    // what a change leads to.
    first->holdBytes(held, sizeof held);
    // Slot 0 gets 7 from the held block and slot 1 gets 8 from the ordinary one, so held and
    // copied bytes are mixed in one pass.
    storeWith(*first, {held, other});
    storeWith(*first, {held}); // a second pass of the same frame
    first->commit();
    // Let go before it completes, as a frame is: the queue then hands the
    // same command buffer out again.
    const CommandBuffer* const firstMade = first.get();
    first.reset();
    // Only now has the command buffer completed, which both ends the promise on held and lets the
    // queue reuse it.
    queue->waitUntilIdle();
    const auto* values = static_cast<const uint32_t*>(out->contents());
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[1], 8u);

    // Allowed, since the work that relied on the held bytes is done. The address stays the same
    // while the contents change, which is what would fool a cache keyed on the address.
    held[0] = 2;
    held[1] = 9;
    const uint32_t before[2] = {3, 5};
    auto second = queue->makeCommandBuffer();
    // If the queue made a fresh object instead, the checks below would pass without testing reuse,
    // so the test stops here.
    ASSERT_EQ(second.get(), firstMade);
    // The second command buffer makes no holdBytes call, so held must be treated as ordinary bytes
    // and copied when set.
    storeWith(*second, {before, held});
    second->commit();
    second->waitUntilCompleted();
    // With the stale copy {0, 7} bound, slot 0 would be written again and slot 2 would keep its
    // initial 0.
    EXPECT_EQ(values[2], 9u) << "the last frame's held copy was bound";
    EXPECT_EQ(values[3], 5u);
}

TEST_F(ComputeTest, HeldBytesChangedBeforeCommitAreCaughtByValidation)
{
    auto pipeline = computePipeline(kernels, "store_value");
    auto out = device->makeBuffer(4 * sizeof(uint32_t));
    uint32_t held[2] = {0, 7};
    auto commandBuffer = queue->makeCommandBuffer();
    commandBuffer->holdBytes(held, sizeof held);
    {
        // The inner scope ends the encoder before the commit below. An open encoder makes commit
        // throw std::logic_error as well, and the test would then pass for the wrong reason.
        auto compute = commandBuffer->makeComputeCommandEncoder();
        compute->setComputePipelineState(pipeline);
        compute->setBuffer(out, 0, 1);
        compute->setBytes(held, sizeof held, 0);
        compute->dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
    }
    held[1] = 8; // the promise broken: the pass would read 7
    // The change is noticed at commit, the last moment before the work is handed over, and not at
    // the write itself.
    EXPECT_THROW(commandBuffer->commit(), std::logic_error);
}

TEST_F(ComputeTest, AWrittenBlockOrImageLeftUnsetIsNotLeftBoundToAnEarlierPasssResource)
{
    // GL keeps a binding until it is made again. A later pass whose kernel
    // writes a storage block or an image it was given nothing for must not
    // write into what an earlier command buffer bound there.
    auto storeValue = computePipeline(kernels, "store_value");
    auto writeRamp = computePipeline(kernels, "write_ramp");
    auto out = device->makeBuffer(4 * sizeof(uint32_t));
    auto ramp = texture(PixelFormat::r16Float, 2, 2, TextureUsage::shaderRead | TextureUsage::shaderWrite);
    const uint32_t first[2] = {0, 7};
    // Gives both kernels all they need, leaving a buffer bound at slot 1 and an image at slot 0
    // for the second pass to find.
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(storeValue);
        compute.setBytes(first, sizeof first, 0);
        compute.setBuffer(out, 0, 1);
        compute.dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        compute.setComputePipelineState(writeRamp);
        compute.setTexture(ramp, 0);
        compute.dispatchThreads(Size{2, 2, 1}, Size{8, 8, 1});
    });
    std::array<uint16_t, 4> written{};
    // Rows are 4 bytes: 2 half floats of 2 bytes.
    ramp->getBytes(written.data(), 4, Region::make2D(0, 0, 2, 2), 0);
    // Proves the kernel can write this image. Otherwise the zeros expected at the end would say
    // nothing about the binding.
    ASSERT_NE(written, (std::array<uint16_t, 4>{})) << "the first pass wrote the ramp";
    const std::array<uint16_t, 4> zeros{};
    // Back to zero, so that any later write by the ramp kernel, which stores x + 1 and never 0,
    // becomes visible.
    ramp->replaceRegion(Region::make2D(0, 0, 2, 2), 0, zeros.data(), 4);

    const uint32_t second[2] = {0, 9};
    // Sets only the input bytes. The output buffer of store_value and the image of write_ramp are
    // left out on purpose, and both dispatches must run without failing.
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(storeValue);
        compute.setBytes(second, sizeof second, 0);
        compute.dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        compute.setComputePipelineState(writeRamp);
        compute.dispatchThreads(Size{2, 2, 1}, Size{8, 8, 1});
    });
    // A 9 here would mean the second pass wrote through the old binding.
    EXPECT_EQ(static_cast<const uint32_t*>(out->contents())[0], 7u);
    std::array<uint16_t, 4> after{};
    ramp->getBytes(after.data(), 4, Region::make2D(0, 0, 2, 2), 0);
    EXPECT_EQ(after, zeros);
}

TEST_F(ComputeTest, DispatchCoversExactlyTheRequestedThreads)
{
    // threads is the full grid that must be visited. byGroups chooses the call, and with it the
    // meaning of groupsOrPerGroup: a number of groups when true, a group size when false.
    struct Case {
        Size threads;
        bool byGroups;
        Size groupsOrPerGroup;
    };
    // 13 x 5 with 8 x 8 groups leaves most of the second column of groups
    // idle; groups of another shape than the kernel's still cover the same
    // threads.
    const Case cases[] = {{{13, 5, 1}, false, {8, 8, 1}},
                          {{13, 5, 1}, false, {16, 4, 1}},
                          {{1, 1, 1}, false, {8, 8, 1}},
                          {{32, 8, 1}, true, {2, 1, 1}}}; // 2 x 1 groups of 16 x 8
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threads.width << "x" << c.threads.height);
        const uint32_t width = c.threads.width, height = c.threads.height;
        auto cells =
            texture(PixelFormat::r32Float, width, height, TextureUsage::shaderRead | TextureUsage::shaderWrite);
        // Cleared by hand, so that a cell reading 1 later can only come from the kernel.
        const std::vector<float> zeros(width * height, 0.0f);
        cells->replaceRegion(Region::make2D(0, 0, width, height), 0, zeros.data(), width * 4);
        // Starts at zero, as new buffers do, so the kernel's atomic additions give the number of
        // threads that passed the guard.
        auto counter = device->makeBuffer(4);
        auto pipeline = computePipeline(kernels, "count_cells");
        runCompute([&](ComputeCommandEncoder& compute) {
            compute.setComputePipelineState(pipeline);
            compute.setTexture(cells, 0);
            compute.setBuffer(counter, 0, 0);
            // The group size given here, 16 x 8, differs from the kernel's own 8 x 8. The grid is
            // still 2 * 16 by 1 * 8 = 32 x 8 threads, which takes 4 x 1 of the kernel's groups.
            if (c.byGroups)
                compute.dispatchThreadgroups(c.groupsOrPerGroup, Size{16, 8, 1});
            else
                compute.dispatchThreads(c.threads, c.groupsOrPerGroup);
        });
        // The count and the cells work as a pair. The cells show that no thread is missing, and a
        // count of exactly width * height then rules out one that ran twice; for 13 x 5 that is
        // 65, out of 128 invocations in two groups.
        EXPECT_EQ(*static_cast<const uint32_t*>(counter->contents()), width * height);
        std::vector<float> written(width * height);
        cells->getBytes(written.data(), width * 4, Region::make2D(0, 0, width, height), 0);
        EXPECT_EQ(written, std::vector<float>(width * height, 1.0f));
    }
}

// Both dispatches sit in one pass with no call between them to order memory, so the encoder itself
// must see to it that image writes are visible to the next read.
TEST_F(ComputeTest, LaterDispatchReadsWhatAnEarlierOneWrote)
{
    auto writeRamp = computePipeline(kernels, "write_ramp");
    auto sumRamp = computePipeline(kernels, "sum_ramp");
    auto ramp = texture(PixelFormat::r16Float, 6, 4, TextureUsage::shaderRead | TextureUsage::shaderWrite);
    auto sum = device->makeBuffer(4);
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(writeRamp);
        compute.setTexture(ramp, 0);
        compute.dispatchThreads(Size{6, 4, 1}, Size{8, 8, 1});
        // Only the pipeline changes; the texture stays set at slot 0 and is now read instead of
        // written.
        compute.setComputePipelineState(sumRamp);
        compute.setBuffer(sum, 0, 0);
        compute.dispatchThreads(Size{1, 1, 1}, Size{1, 1, 1});
    });
    // Each of the 4 rows holds 1 to 6, which half floats store exactly, so the sum is 4 * 21 = 84.
    EXPECT_FLOAT_EQ(*static_cast<const float*>(sum->contents()), 4.0f * (1 + 2 + 3 + 4 + 5 + 6));
}

TEST_F(ComputeTest, SharedBufferWrittenByTheCpuIsReadAndRewrittenByTheKernel)
{
    auto values = device->makeBuffer(40 * sizeof(float));
    // This pointer is taken once and used again after the pass, so it has to stay valid and show
    // the kernel's writes without a copy back.
    auto* floats = static_cast<float*>(values->contents());
    for (int i = 0; i < 40; ++i)
        floats[i] = float(i);
    auto pipeline = computePipeline(kernels, "double_values");
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(pipeline);
        compute.setBuffer(values, 0, 0);
        // 40 threads in groups of 32 take 2 groups. The last 24 of the 64 invocations return early
        // instead of writing past the buffer.
        compute.dispatchThreads(Size{40, 1, 1}, Size{32, 1, 1});
    });
    for (int i = 0; i < 40; ++i)
        EXPECT_FLOAT_EQ(floats[i], 2.0f * float(i));
}

TEST_F(ComputeTest, NewBuffersStartZeroed)
{
    auto shared = device->makeBuffer(25600);
    const auto* bytes = static_cast<const uint8_t*>(shared->contents());
    EXPECT_TRUE(std::all_of(bytes, bytes + 25600, [](uint8_t b) { return b == 0; }));
    // A size of zero gives a null pointer rather than an empty buffer or an error, so callers with
    // computed sizes must check for it.
    EXPECT_EQ(device->makeBuffer(0), nullptr);
}

TEST_F(ComputeTest, BlitsFillAndCopyBuffersAndTextureRegions)
{
    auto a = device->makeBuffer(16);
    auto b = device->makeBuffer(16);
    auto source = texture(PixelFormat::rgba8Unorm, 4, 4, TextureUsage::shaderRead);
    auto destination = texture(PixelFormat::rgba8Unorm, 4, 4, TextureUsage::shaderRead);
    std::vector<uint32_t> texels(16);
    std::iota(texels.begin(), texels.end(), 1u);
    // Rows are 16 bytes: 4 texels of 4 bytes. Every texel has its own value from 1 to 16, so a
    // copy from the wrong place is noticed.
    source->replaceRegion(Region::make2D(0, 0, 4, 4), 0, texels.data(), 16);
    const std::vector<uint32_t> zeros(16, 0);
    destination->replaceRegion(Region::make2D(0, 0, 4, 4), 0, zeros.data(), 16);

    auto commandBuffer = queue->makeCommandBuffer();
    auto blit = commandBuffer->makeBlitCommandEncoder();
    // Fills bytes 4 to 11 of a and leaves the rest zero.
    blit->fillBuffer(a, 4, 8, 0xab);
    // Reads the result of the fill just before it, so blits in one encoder must run in order.
    // Bytes 0 to 11 of a land at 4 to 15 of b: four zeros, then the eight filled bytes.
    blit->copyFromBuffer(a, 0, b, 4, 12);
    // Texels (1, 2) and (2, 2) of the source land at (0, 0) and (1, 0).
    blit->copyFromTexture(source, 0, 0, Origin{1, 2, 0}, Size{2, 1, 1}, destination, 0, 0, Origin{0, 0, 0});
    blit->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();

    const auto* bBytes = static_cast<const uint8_t*>(b->contents());
    const std::vector<uint8_t> expectedB{0, 0, 0, 0, 0, 0, 0, 0, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab};
    EXPECT_EQ(std::vector<uint8_t>(bBytes, bBytes + 16), expectedB);
    std::vector<uint32_t> copied(16);
    destination->getBytes(copied.data(), 16, Region::make2D(0, 0, 4, 4), 0);
    // Row 2, column 1 of a texture 4 wide is index 9, which holds 10.
    EXPECT_EQ(copied[0], texels[2 * 4 + 1]);
    EXPECT_EQ(copied[1], texels[2 * 4 + 2]);
    // The neighbours to the right and below must keep their zeros, so the copy is no larger than 2
    // x 1.
    EXPECT_EQ(copied[2], 0u);
    EXPECT_EQ(copied[4], 0u);

    // Bad arguments have to throw while encoding. This command buffer is never committed, so the
    // errors cannot come from running it.
    auto again = queue->makeCommandBuffer();
    auto badBlit = again->makeBlitCommandEncoder();
    // Offset 10 plus 8 bytes ends at 18, past the 16 of the buffer.
    EXPECT_THROW(badBlit->fillBuffer(a, 10, 8, 0), Error);       // past the end
    // Source bytes 0 to 7 and destination bytes 4 to 11 of the same buffer share 4 to 7.
    EXPECT_THROW(badBlit->copyFromBuffer(a, 0, a, 4, 8), Error); // overlapping
    // Two texels from x = 3 would end at 5 in a texture 4 wide.
    EXPECT_THROW(badBlit->copyFromTexture(source, 0, 0, Origin{3, 3, 0}, Size{2, 1, 1}, destination, 0, 0, Origin{}),
                 Error);
}

TEST_F(ComputeTest, UncommittedCommandBufferLeavesTheGpuUntouched)
{
    auto pipeline = computePipeline(kernels, "double_values");
    auto values = device->makeBuffer(32 * sizeof(float));
    static_cast<float*>(values->contents())[0] = 21.0f;
    {
        // Records a complete, properly ended pass, so the missing commit is the only reason for it
        // not to run.
        auto dropped = queue->makeCommandBuffer();
        auto compute = dropped->makeComputeCommandEncoder();
        compute->setComputePipelineState(pipeline);
        compute->setBuffer(values, 0, 0);
        compute->dispatchThreads(Size{32, 1, 1}, Size{32, 1, 1});
        compute->endEncoding();
    }
    // A later committed buffer runs; the dropped work never does.
    runCompute([&](ComputeCommandEncoder& compute) {
        compute.setComputePipelineState(pipeline);
        compute.setBuffer(values, 0, 0);
        compute.dispatchThreads(Size{32, 1, 1}, Size{32, 1, 1});
    });
    // One doubling gives 42. A result of 84 would mean the dropped pass ran as well.
    EXPECT_FLOAT_EQ(static_cast<const float*>(values->contents())[0], 42.0f);
}

TEST_F(ComputeTest, ACommandBufferKeepsWhatItsCommandsNameUntilItIsDone)
{
    // The caller lets go of the pipeline and the input right after encoding:
    // the recorded commands still run with them, and they go only once the
    // command buffer has completed, or is dropped without commit.
    for (const bool commit : {true, false}) {
        // Both ways out must release the resources: completion in the first round, destruction of
        // the command buffer in the second.
        SCOPED_TRACE(commit ? "committed" : "dropped uncommitted");
        auto out = device->makeBuffer(4 * sizeof(uint32_t));
        auto pipeline = computePipeline(kernels, "store_value");
        auto input = device->makeBuffer(2 * sizeof(uint32_t));
        // The input doubles as slot and value: the kernel stores 77 in slot 3.
        static_cast<uint32_t*>(input->contents())[0] = 3;
        static_cast<uint32_t*>(input->contents())[1] = 77;
        // Weak pointers watch the objects without keeping them alive, so expiry shows when the
        // last owner lets go.
        const std::weak_ptr<ComputePipelineState> pipelineLeft = pipeline;
        const std::weak_ptr<Buffer> inputLeft = input;

        auto commandBuffer = queue->makeCommandBuffer();
        // The scope of the if closes the encoder, so from here on only the command buffer can be
        // what keeps the resources alive.
        if (auto compute = commandBuffer->makeComputeCommandEncoder()) {
            compute->setComputePipelineState(pipeline);
            compute->setBuffer(input, 0, 0);
            compute->setBuffer(out, 0, 1);
            compute->dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        }
        pipeline.reset();
        input.reset();
        EXPECT_FALSE(pipelineLeft.expired());
        EXPECT_FALSE(inputLeft.expired());
        if (commit) {
            commandBuffer->commit();
            EXPECT_FALSE(inputLeft.expired()) << "freed while the GPU may still read it";
            commandBuffer->waitUntilCompleted();
            // Also shows that the recorded commands ran with the released pipeline and input, not
            // just that these stayed in memory.
            EXPECT_EQ(static_cast<const uint32_t*>(out->contents())[3], 77u);
        } else {
            commandBuffer.reset();
        }
        // Checked while the committed buffer itself is still held: completion alone must release
        // the resources, without waiting for the command buffer to be destroyed.
        EXPECT_TRUE(pipelineLeft.expired());
        EXPECT_TRUE(inputLeft.expired());
    }
}

TEST_F(ComputeTest, WhatTheNextRecordingOfACommandBufferNamesIsKeptForItToo)
{
    // The queue hands a completed command buffer out again as the next
    // frame's. A resource its earlier recording kept, named again (in two
    // passes) by the new one and let go by the caller, must still be there
    // when the new recording runs.
    auto pipeline = computePipeline(kernels, "store_value");
    auto out = device->makeBuffer(4 * sizeof(uint32_t));
    auto input = device->makeBuffer(2 * sizeof(uint32_t));
    static_cast<uint32_t*>(input->contents())[0] = 3;
    static_cast<uint32_t*>(input->contents())[1] = 5;
    // Names the same input and pipeline in two passes of one recording. The assertion inside
    // returns from the lambda only, so a failed encoder does not end the test by itself.
    const auto encode = [&](CommandBuffer& commandBuffer) {
        for (int pass = 0; pass < 2; ++pass) {
            auto compute = commandBuffer.makeComputeCommandEncoder();
            ASSERT_TRUE(compute);
            compute->setComputePipelineState(pipeline);
            compute->setBuffer(input, 0, 0);
            compute->setBuffer(out, 0, 1);
            compute->dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        }
    };
    auto first = queue->makeCommandBuffer();
    encode(*first);
    first->commit();
    const CommandBuffer* firstAddress = first.get();
    // The queue reuses only what nobody else holds, so the caller's reference has to go before the
    // next one is made.
    first.reset();
    queue->waitUntilIdle();

    auto next = queue->makeCommandBuffer();
    ASSERT_EQ(next.get(), firstAddress) << "the queue made a new command buffer: nothing to check";
    // Changed from 5 to 9 so that the output of the new recording can be told from that of the
    // first, which wrote the same slot.
    static_cast<uint32_t*>(input->contents())[1] = 9;
    encode(*next);
    const std::weak_ptr<Buffer> inputLeft = input;
    const std::weak_ptr<ComputePipelineState> pipelineLeft = pipeline;
    // The caller's last references go after encoding, so only what the new recording kept can hold
    // these objects. Were they taken for already kept because of the earlier recording, they would
    // be gone here.
    input.reset();
    pipeline.reset();
    EXPECT_FALSE(inputLeft.expired()) << "let go with the earlier recording";
    EXPECT_FALSE(pipelineLeft.expired());
    next->commit();
    next->waitUntilCompleted();
    EXPECT_EQ(static_cast<const uint32_t*>(out->contents())[3], 9u);
    // Kept until completion and no longer: naming a resource in two passes and in two recordings
    // must not leave an extra reference behind.
    EXPECT_TRUE(inputLeft.expired());
    EXPECT_TRUE(pipelineLeft.expired());
}

TEST_F(ComputeTest, EveryCommandBufferMadeStartsNewAndOneStillHeldIsNotHandedOutAgain)
{
    CommandCounter watcher;
    auto held = queue->makeCommandBuffer();
    // The label and observer are marks: they must stay on this object and must not turn up on any
    // command buffer made later.
    held->label = "held";
    held->setObserver(&watcher);
    held->commit();
    auto dropped = queue->makeCommandBuffer();
    dropped->label = "dropped";
    dropped->setObserver(&watcher);
    dropped->commit();
    // Let go while marked, so after the wait the queue may reuse it, and the loop below checks
    // that the marks are gone.
    dropped.reset();
    queue->waitUntilIdle();

    auto pipeline = computePipeline(kernels, "store_value");
    auto out = device->makeBuffer(4 * sizeof(uint32_t));
    // Several rounds, since each one lets go of its command buffer and so offers it for reuse in
    // the next.
    for (int made = 0; made < 3; ++made) {
        SCOPED_TRACE(made);
        auto commandBuffer = queue->makeCommandBuffer();
        // The held one has completed too, but a caller still has it, so handing it out would reset
        // an object in use.
        EXPECT_NE(commandBuffer.get(), held.get());
        EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::notEnqueued);
        EXPECT_TRUE(commandBuffer->label.empty());
        EXPECT_EQ(commandBuffer->observer(), nullptr);
        if (auto compute = commandBuffer->makeComputeCommandEncoder()) {
            compute->setComputePipelineState(pipeline);
            // Round 0 writes 10 to slot 0, round 1 writes 11 to slot 1 and so on, so a recording
            // carried over or lost shows in the output.
            const uint32_t value[2] = {static_cast<uint32_t>(made), 10u + static_cast<uint32_t>(made)};
            compute->setBytes(value, sizeof value, 0);
            compute->setBuffer(out, 0, 1);
            compute->dispatchThreadgroups(Size{1, 1, 1}, Size{1, 1, 1});
        }
        commandBuffer->commit();
        commandBuffer.reset();
        queue->waitUntilIdle();
    }
    const auto* values = static_cast<const uint32_t*>(out->contents());
    EXPECT_EQ((std::vector<uint32_t>(values, values + 3)), (std::vector<uint32_t>{10, 11, 12}));
    EXPECT_EQ(held->status(), CommandBuffer::Status::completed);
    EXPECT_EQ(held->label, "held");
    EXPECT_EQ(held->observer(), &watcher);
    // Only the commits of held and dropped count. A higher number would mean a reused command
    // buffer still reported to the old observer.
    EXPECT_EQ(watcher.commitCount, 2);
}

TEST_F(ComputeTest, CompletedHandlersRunOnceInCommitOrder)
{
    std::vector<int> order;
    auto first = queue->makeCommandBuffer();
    auto second = queue->makeCommandBuffer();
    // The status is already completed when the handler runs, so a handler can rely on it.
    first->addCompletedHandler([&](CommandBuffer& buffer) {
        EXPECT_EQ(buffer.status(), CommandBuffer::Status::completed);
        order.push_back(1);
    });
    second->addCompletedHandler([&](CommandBuffer&) { order.push_back(2); });
    first->commit();
    second->commit();
    second->waitUntilCompleted(); // finishing the second finishes the first before it
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Both calls look for finished work again, and neither may run a handler a second time.
    queue->poll();
    queue->waitUntilIdle();
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(queue->inFlightCount(), 0u);
    // A command buffer can be committed once; a second try throws even after the first has
    // completed.
    EXPECT_THROW(first->commit(), std::logic_error);
}

TEST_F(ComputeTest, HandlerCanCommitMoreWork)
{
    // The snapshot road reads the copy inside a completed handler; a handler
    // that encodes and commits again must not upset the queue.
    auto values = device->makeBuffer(32 * sizeof(float));
    static_cast<float*>(values->contents())[0] = 1.0f;
    auto pipeline = computePipeline(kernels, "double_values");
    // Leaves the encoder to close as it goes out of scope, so the caller can commit right after
    // this returns.
    auto encodeDouble = [&](const std::shared_ptr<CommandBuffer>& commandBuffer) {
        auto compute = commandBuffer->makeComputeCommandEncoder();
        compute->setComputePipelineState(pipeline);
        compute->setBuffer(values, 0, 0);
        compute->dispatchThreads(Size{32, 1, 1}, Size{32, 1, 1});
    };
    auto first = queue->makeCommandBuffer();
    encodeDouble(first);
    bool nestedDone = false;
    // Captures locals by reference, which holds only because the test waits for the queue before
    // they go out of scope.
    first->addCompletedHandler([&](CommandBuffer&) {
        auto nested = queue->makeCommandBuffer();
        encodeDouble(nested);
        nested->addCompletedHandler([&](CommandBuffer&) { nestedDone = true; });
        nested->commit();
    });
    first->commit();
    // The handler commits new work while the queue is being drained. The second wait covers that
    // work even if the first only finished what was in flight when it began.
    queue->waitUntilIdle();
    queue->waitUntilIdle();
    EXPECT_TRUE(nestedDone);
    // Doubled once by the first command buffer and once by the nested one: 1, 2, 4.
    EXPECT_FLOAT_EQ(static_cast<const float*>(values->contents())[0], 4.0f);
}

TEST_F(ComputeTest, MisuseIsCaughtWhenEncoded)
{
    auto pipeline = computePipeline(kernels, "double_values");
    auto values = device->makeBuffer(64);
    auto commandBuffer = queue->makeCommandBuffer();
    auto compute = commandBuffer->makeComputeCommandEncoder();
    // Nothing may be dispatched before a pipeline is set. The encoder has to stay usable after
    // each error here, since the following lines go on with it.
    EXPECT_THROW(compute->dispatchThreads(Size{1, 1, 1}, Size{1, 1, 1}), std::logic_error); // no pipeline
    compute->setComputePipelineState(pipeline);
    // The limit is exclusive: the highest valid index is kMaxBindingIndex - 1.
    EXPECT_THROW(compute->setBuffer(values, 0, kMaxBindingIndex), Error);
    EXPECT_THROW(compute->setBuffer(values, 3, 0), Error);                   // unaligned offset
    // An offset equal to the size of 64 is already refused, as no byte is left to bind.
    EXPECT_THROW(compute->setBuffer(values, 64, 0), Error);                  // past the end
    EXPECT_THROW(commandBuffer->makeBlitCommandEncoder(), std::logic_error); // one pass at a time
    // The refused commit must not use up the command buffer, which is committed successfully once
    // the encoder has ended.
    EXPECT_THROW(commandBuffer->commit(), std::logic_error);                 // encoder still open
    compute->endEncoding();
    EXPECT_THROW(compute->setBuffer(values, 0, 0), std::logic_error); // ended
    EXPECT_NO_THROW(commandBuffer->commit());
}

} // namespace
} // namespace halcyonite::gpu::testing
