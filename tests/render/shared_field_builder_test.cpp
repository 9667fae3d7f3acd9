// The field builder's bookkeeping: the kernels it insists on, the resources
// it makes (all zero, the right sizes), how it follows the display list, how
// it starts over, and the passes it encodes for each mode of the frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <regex>

#include "FieldTestSupport.h"
#include "render/RenderingError.h"

namespace halcyonite::testing {
namespace {

using ::testing::ElementsAre;

// The six single passes and the three fused steps. A kernel dropped from the builder's set-up must
// leave this list too, or the test below fails for it.
const char* const kFieldKernels[] = {"clear_decay",   "build_window_sdf",   "build_cursor_influence",
                                     "inject_forces", "autopilot_forces",   "integrate_field",
                                     "step_field",    "step_field_windows", "step_field_autopilot"};

// The engine's own shader files with one kernel renamed away.
std::vector<gpu::ShaderSource> shadersWithout(const std::string& kernel)
{
    auto sources = gpu::Library::readFolder(":/shaders");
    // The name must be followed by a space or an end, so removing step_field leaves
    // step_field_windows and step_field_autopilot alone. $1 puts back whatever was matched after
    // the name.
    const std::regex marker("//@compute " + kernel + "( |$)");
    for (auto& source : sources)
        source.text = std::regex_replace(source.text, marker, "//@compute " + kernel + "_gone$1");
    return sources;
}

TEST(SharedFieldBuilderSetUp, AMissingKernelFailsWithItsName)
{
    auto device = gpu::Device::makeNull();
    for (const char* kernel : kFieldKernels) {
        SCOPED_TRACE(kernel);
        // Just one kernel is missing from each library, so the name in the error can be compared
        // exactly.
        auto library = device->makeLibrary(shadersWithout(kernel));
        try {
            SharedFieldBuilder builder(device, library);
            // This does not throw, so the loop goes on and the remaining kernels are still tried.
            ADD_FAILURE() << "set-up succeeded without " << kernel;
        } catch (const RenderingError& error) {
            EXPECT_EQ(error.code(), -1);
            EXPECT_EQ(error.description(), QStringLiteral("Missing OpenGL shader function: ") + QString::fromLatin1(kernel));
            EXPECT_STREQ(RenderingError::domain, "Halcyonite");
        }
    }
}

// What the system log writes to standard error while it lives.
class StandardErrorCapture {
public:
    // Redirects the file descriptor, not the C stream, so text written straight to descriptor 2 is
    // caught as well. The flush comes first so that text already waiting in the buffer goes to the
    // real standard error, and the duplicate is what restore() later puts back.
    StandardErrorCapture()
    {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    // Covers a test that returns early on a failed assertion and never calls lines(). Restoring
    // twice is harmless.
    ~StandardErrorCapture()
    {
        restore();
        std::fclose(file_);
    }

    // Ends the capture: standard error is put back first, and nothing written afterwards is
    // caught. A line longer than 511 characters would come back in several pieces, because that is
    // what the buffer holds besides its terminator.
    std::vector<std::string> lines()
    {
        restore();
        // The duplicated descriptor shares its position with the file, which stands at the end
        // after the writes, so reading has to start over from the top.
        std::rewind(file_);
        std::vector<std::string> result;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, file_)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            result.push_back(line);
        }
        return result;
    }

private:
    void restore()
    {
        // A negative descriptor marks the capture as already ended.
        if (saved_ < 0)
            return;
        // Must happen while descriptor 2 still points at the file, or buffered log text would
        // escape to the real standard error and be missing from lines().
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

class SharedFieldBookkeeping : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = gpu::Device::makeNull();
        builder = std::make_unique<SharedFieldBuilder>(device, device->makeDefaultLibrary());
    }

    // A display with just an id and a grid; the other members keep their defaults.
    static DisplayContext display(std::uint32_t id, GridSize grid)
    {
        DisplayContext context;
        context.id = id;
        context.gridSize = grid;
        return context;
    }

    // The ids come in the container's own iteration order, and ElementsAre compares order as well
    // as content.
    std::vector<std::uint32_t> keys() const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& entry : builder->resourcesByDisplay)
            ids.push_back(entry.first);
        return ids;
    }

    std::shared_ptr<gpu::Device> device;
    std::unique_ptr<SharedFieldBuilder> builder;
};

TEST_F(SharedFieldBookkeeping, UnchangedDisplaysKeepTheirFieldAndResizedOnesStartOver)
{
    const std::vector<DisplayContext> first{display(1, {480, 270}), display(2, {320, 180})};
    builder->prepareResources(first);
    ASSERT_THAT(keys(), ElementsAre(1u, 2u));
    // Holding these pointers keeps the old textures alive, so a new texture cannot be given the
    // same address and make the inequality below fail by chance.
    const auto keptField = builder->resources(1)->scalarTextureA;
    const auto oldSecond = builder->resources(2)->scalarTextureA;

    // Display 1 comes back unchanged, while display 2 goes from 320 x 180 to 240 x 135, so one
    // call has to keep one field and replace the other.
    const std::vector<DisplayContext> second{display(1, {480, 270}), display(2, {240, 135})};
    builder->prepareResources(second);
    // The same texture object, not merely one of the same size, shows that the running field was
    // carried over.
    EXPECT_EQ(builder->resources(1)->scalarTextureA, keptField);
    EXPECT_NE(builder->resources(2)->scalarTextureA, oldSecond);
    EXPECT_EQ(builder->resources(2)->gridSize, (GridSize{240, 135}));
    EXPECT_EQ(builder->resources(2)->scalarTextureA->width(), 240u);
}

TEST_F(SharedFieldBookkeeping, UnpluggedDisplaysLoseTheirFieldButPreservedOnesStay)
{
    const std::uint32_t preview = DisplayContext::previewDisplayID;
    const std::vector<DisplayContext> both{display(1, {48, 27}), display(2, {32, 18}), display(preview, {40, 30})};
    builder->prepareResources(both);
    builder->preservedDisplayIDs.insert(preview);

    const std::vector<DisplayContext> onlyFirst{display(1, {48, 27})};
    builder->prepareResources(onlyFirst);
    // Display 2 is gone and the preview stays, though neither is in the list; membership in
    // preservedDisplayIDs makes the difference.
    EXPECT_THAT(keys(), ElementsAre(1u, preview));

    // Protection lasts only while the id is in the set: the next prepareResources drops the
    // preview.
    builder->preservedDisplayIDs.clear();
    builder->prepareResources(onlyFirst);
    EXPECT_THAT(keys(), ElementsAre(1u));
    EXPECT_EQ(builder->resources(2), nullptr);
}

TEST_F(SharedFieldBookkeeping, FailedAllocationKeepsTheOldFieldAndIsLoggedEachTime)
{
    // Display 7 gets a working field first and display 8 never has one, so the failure below
    // covers both keeping an old field and having none to keep.
    const std::vector<DisplayContext> first{display(7, {64, 36})};
    builder->prepareResources(first);
    const auto oldField = builder->resources(7)->scalarTextureA;

    // A grid the GPU cannot make textures for.
    const std::vector<DisplayContext> broken{display(7, {0, 36}), display(8, {0, 0})};
    // The capture starts after the successful call, so the log is expected to hold nothing but the
    // failures.
    StandardErrorCapture log;
    builder->prepareResources(broken);
    // The second identical call shows that a failure is neither remembered nor silenced: two
    // displays in two calls give four lines, in the order of the display list.
    builder->prepareResources(broken);
    // Fatal, because the lines below go through this pointer.
    ASSERT_NE(builder->resources(7), nullptr);
    EXPECT_EQ(builder->resources(7)->scalarTextureA, oldField);
    EXPECT_EQ(builder->resources(7)->gridSize, (GridSize{64, 36}));
    EXPECT_EQ(builder->resources(8), nullptr);
    EXPECT_THAT(log.lines(),
                ElementsAre("SharedFieldBuilder: Failed to allocate shared field resources for grid 0x36",
                            "SharedFieldBuilder: Failed to allocate shared field resources for grid 0x0",
                            "SharedFieldBuilder: Failed to allocate shared field resources for grid 0x36",
                            "SharedFieldBuilder: Failed to allocate shared field resources for grid 0x0"));
}

// The names of the kernels dispatched, in order.
std::vector<std::string> dispatchedKernels(const gpu::CommandCounter& counter)
{
    std::vector<std::string> names;
    for (const auto& dispatch : counter.dispatches)
        names.push_back(dispatch.pipeline->functionName());
    return names;
}

// Checks what the builder encodes without running it. A counter observes the command buffer, and
// the tests then look at the recorded pipelines and bindings.
class FieldPassEncoding : public SharedFieldBookkeeping {
protected:
    void encode(SharedFieldResources& resources, const SimulationUniforms& block,
                const std::shared_ptr<gpu::Buffer>& windows = nullptr, std::uint32_t count = 0)
    {
        // The counter holds one call's dispatches at a time, so references taken from it are good
        // only until the next encode().
        counter.reset();
        auto commandBuffer = device->makeCommandQueue()->makeCommandBuffer();
        commandBuffer->setObserver(&counter);
        auto encoder = commandBuffer->makeComputeCommandEncoder();
        builder->encodeFieldPasses(*encoder, resources, block, windows, count);
        // The command buffer is not committed, so the textures get no new content. The switch of
        // source field still happens, because it belongs to encoding.
        encoder->endEncoding();
    }

    gpu::CommandCounter counter;
};

TEST_F(FieldPassEncoding, ACursorFrameIsOneStepOverTheResourcesGrid)
{
    auto resources = *builder->makeResources({37, 23});
    SimulationUniforms block{};
    block.gridSize = {999, 999}; // the frame's grid; the passes use the resources' own
    block.damping = 2.5f;
    encode(resources, block);

    ASSERT_THAT(dispatchedKernels(counter), ElementsAre("step_field"));
    const auto& dispatch = counter.dispatches[0];
    // The size is counted in threads, one for each cell, and not in thread groups: 37 x 23 reaches
    // the dispatch without rounding.
    EXPECT_EQ(dispatch.threads, (gpu::Size{37, 23, 1}));
    EXPECT_EQ(dispatch.threadsPerThreadgroup, dispatch.pipeline->threadsPerThreadgroup());
    // Steps without windows take the block in slot 0; the window step has it in slot 2.
    const auto sent = dispatch.bound.bytesAs<SimulationUniforms>(0);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->gridSize.x, 37u);
    EXPECT_EQ(sent->gridSize.y, 23u);
    // Apart from the grid size, the caller's values must pass through; the damping stands for them
    // here.
    EXPECT_EQ(sent->damping, 2.5f);
    const auto& textures = dispatch.bound.textures;
    EXPECT_EQ(textures.at(0), resources.windowInfluenceTexture);
    EXPECT_EQ(textures.at(1), resources.cursorInfluenceTexture);
    EXPECT_EQ(textures.at(2), resources.forceTexture);
    // Slot 5 is where the window step binds the distance texture, so a plain cursor step must
    // leave it empty.
    EXPECT_FALSE(textures.contains(5));
}

TEST_F(FieldPassEncoding, AnAutopilotFrameStepsWithoutTheWindowPass)
{
    auto resources = *builder->makeResources({16, 9});
    SimulationUniforms block{};
    block.autoPilotEnabled = 1;
    block.windowInfluenceEnabled = 1; // no window pass under autopilot
    // A buffer and a count are supplied as well, so the autopilot flag is the sole reason for
    // leaving out the window pass.
    encode(resources, block, device->makeBuffer(32), 1);
    ASSERT_THAT(dispatchedKernels(counter), ElementsAre("step_field_autopilot"));
    EXPECT_TRUE(counter.dispatches[0].bound.bytesAs<SimulationUniforms>(0).has_value());
    EXPECT_EQ(counter.dispatches[0].bound.textures.at(2), resources.forceTexture);
}

TEST_F(FieldPassEncoding, WindowPassRunsOnlyWhenTheBlockAsksForItWithCountAndBlockAsBytes)
{
    auto resources = *builder->makeResources({16, 9});
    auto windows = device->makeBuffer(64);
    SimulationUniforms block{};
    // Three calls cover the condition: a buffer without the flag, the flag without a buffer, then
    // both. Only the last may choose the window kernel.
    encode(resources, block, windows, 2);
    EXPECT_THAT(dispatchedKernels(counter), ElementsAre("step_field"));

    block.windowInfluenceEnabled = 1;
    encode(resources, block, nullptr, 2);
    EXPECT_THAT(dispatchedKernels(counter), ElementsAre("step_field"));

    encode(resources, block, windows, 2);
    ASSERT_THAT(dispatchedKernels(counter), ElementsAre("step_field_windows"));
    const auto& bound = counter.dispatches[0].bound;
    EXPECT_EQ(bound.buffers.at(0).first, windows);
    // The count travels as bytes, not in a buffer. If nothing had been bound in slot 1, the empty
    // optional would not equal 2 and the check would fail.
    EXPECT_EQ(bound.bytesAs<std::uint32_t>(1), 2u);
    ASSERT_TRUE(bound.bytesAs<SimulationUniforms>(2).has_value());
    EXPECT_EQ(bound.textures.at(5), resources.sdfTexture);
    EXPECT_EQ(bound.textures.at(0), resources.windowInfluenceTexture);
}

TEST_F(FieldPassEncoding, IntegrationAlternatesBetweenTheTwoFieldTextures)
{
    auto resources = *builder->makeResources({16, 9});
    const SimulationUniforms block{};
    // The slots checked below assume that new resources start by reading texture A.
    ASSERT_TRUE(resources.useAAsSource);

    encode(resources, block);
    const auto& first = counter.dispatches.back().bound.textures;
    // Slot 3 is the field being read and slot 4 the one being written; the two must never be the
    // same texture.
    EXPECT_EQ(first.at(3), resources.scalarTextureA);
    EXPECT_EQ(first.at(4), resources.scalarTextureB);
    EXPECT_FALSE(resources.useAAsSource);
    EXPECT_EQ(resources.currentField(), resources.scalarTextureB);

    // Clears the counter that first refers into, which is why the first frame's checks all come
    // before this call.
    encode(resources, block);
    const auto& second = counter.dispatches.back().bound.textures;
    EXPECT_EQ(second.at(3), resources.scalarTextureB);
    EXPECT_EQ(second.at(4), resources.scalarTextureA);
    EXPECT_TRUE(resources.useAAsSource);
}

// On the real GPU: what a new or reset field holds.
class SharedFieldResourcesOnGpu : public FieldGpuTest {};

TEST_F(SharedFieldResourcesOnGpu, NewResourcesAreZeroedHalfFloatGridsAndZeroedBuffers)
{
    // Width and height differ, so a mix-up of the two would show, and neither is a multiple of the
    // 16 x 16 thread groups.
    const SharedFieldResources made = makeResources({37, 23});
    EXPECT_EQ(made.gridSize, (GridSize{37, 23}));
    EXPECT_TRUE(made.useAAsSource);
    EXPECT_TRUE(made.useAAsWeatherFogSource);
    const std::shared_ptr<gpu::Texture> textures[] = {
        made.sdfTexture,           made.windowInfluenceTexture,  made.cursorInfluenceTexture,
        made.forceTexture,         made.scalarTextureA,          made.scalarTextureB,
        made.weatherPrecipTexture, made.weatherSnowAccumTexture, made.weatherLightningTexture,
        made.weatherFogTextureA,   made.weatherFogTextureB};
    for (std::size_t i = 0; i < std::size(textures); ++i) {
        // The index is the position in the list above and tells which texture failed.
        SCOPED_TRACE(i);
        ASSERT_TRUE(textures[i]);
        EXPECT_EQ(textures[i]->pixelFormat(), gpu::PixelFormat::r16Float);
        EXPECT_EQ(textures[i]->width(), 37u);
        EXPECT_EQ(textures[i]->height(), 23u);
        EXPECT_TRUE(gpu::hasUsage(textures[i]->usage(), gpu::TextureUsage::shaderWrite));
        const std::vector<float> texels = readHalfTexture(*textures[i]);
        // maxAbs skips NaN, so a zero maximum alone would not prove a zeroed texture. The
        // finiteness check closes that gap.
        EXPECT_EQ(maxAbs(texels), 0.0f);
        EXPECT_TRUE(allFinite(texels));
    }
    const std::pair<std::shared_ptr<gpu::Buffer>, std::size_t> buffers[] = {
        {made.weatherRainBuffer, 25'600}, {made.weatherSnowBuffer, 20'480}, {made.weatherLightningStateBuffer, 32}};
    for (const auto& [buffer, length] : buffers) {
        ASSERT_TRUE(buffer);
        ASSERT_EQ(buffer->length(), length);
        const auto* bytes = static_cast<const std::byte*>(buffer->contents());
        // Counting the zero bytes and comparing with the full length covers the whole buffer.
        EXPECT_EQ(std::count(bytes, bytes + length, std::byte{0}), static_cast<std::ptrdiff_t>(length));
    }
}

TEST_F(SharedFieldResourcesOnGpu, ResetStartsEveryFieldAndWeatherStateOver)
{
    DisplayContext display;
    display.id = 3;
    display.gridSize = {40, 24};
    const std::vector<DisplayContext> displays{display};
    builder->prepareResources(displays);
    // Refers to the stored entry itself, so that the step and the edits below change what the
    // reset must clear.
    SharedFieldResources& field = builder->resourcesByDisplay.at(3);
    SimulationUniforms block = fieldBlock(400.0f, 240.0f);
    block.cursorPosition = {200.0f, 120.0f};
    block.cursorVelocity = {500.0f, 0.0f};
    step(field, block);
    // One field step touches neither the fog flag nor the rain buffer, so both are dirtied by
    // hand; otherwise their checks after the reset would pass on untouched state.
    field.useAAsWeatherFogSource = false;
    std::memset(field.weatherRainBuffer->contents(), 0xAB, 16);
    // Without a field that is really in motion, finding zeros after the reset would prove nothing.
    ASSERT_GT(maxAbs(readHalfTexture(*field.currentField())), 0.0f);

    builder->resetAllResources();
    // Looked up again instead of reusing field, since a reset may put new resources in the entry.
    const SharedFieldResources& fresh = builder->resourcesByDisplay.at(3);
    // The step had switched this to false, so true shows that the reset also restores which
    // texture is read first.
    EXPECT_TRUE(fresh.useAAsSource);
    EXPECT_TRUE(fresh.useAAsWeatherFogSource);
    EXPECT_EQ(fresh.gridSize, (GridSize{40, 24}));
    // Both textures are checked, since leftovers in the one not being read would go unnoticed
    // through currentField().
    EXPECT_EQ(maxAbs(readHalfTexture(*fresh.scalarTextureA)), 0.0f);
    EXPECT_EQ(maxAbs(readHalfTexture(*fresh.scalarTextureB)), 0.0f);
    const auto* rain = static_cast<const unsigned char*>(fresh.weatherRainBuffer->contents());
    // These are the 16 bytes that were filled with 0xAB above.
    EXPECT_EQ(std::count(rain, rain + 16, 0), 16);
}

} // namespace
} // namespace halcyonite::testing
