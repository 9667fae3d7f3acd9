// The weather engine as the renderer sees it: its pipelines and their errors,
// which kernels a frame encodes with what bound, the cloud throttle per
// surface, and the rain and snow draws. Encoding is checked on the device
// that records without a GPU; the pipelines are also built for real.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "platform/gpu/GpuTestSupport.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "support/ThemeTestSupport.h"
#include "themes/ThemeEngineError.h"
#include "themes/WeatherTheme.h"

namespace halcyonite {
namespace {

using gpu::CommandCounter;
using gpu::DispatchEvent;
using gpu::DrawEvent;

// The two sides differ, so a dispatch that swapped columns and rows would fail the thread checks,
// which expect 40 by 24 by 1.
constexpr GridSize kGrid{40, 24};

using testing::shippedShadersWithout;

// What one call of encodeSimulation encoded, in order.
struct Encoded {
    // A copy of the counter's list, so it stays as it was when a later encode resets the counter.
    std::vector<DispatchEvent> dispatches;

    std::vector<std::string> kernels() const
    {
        std::vector<std::string> names;
        for (const auto& dispatch : dispatches)
            names.push_back(dispatch.pipeline->functionName());
        return names;
    }

    // Returns the first dispatch of that kernel, or null if the call did not encode it. The
    // pointer leads into dispatches, so it must not be used after this Encoded is gone; on a
    // temporary it may only be tested within the same expression.
    const DispatchEvent* find(std::string_view kernel) const
    {
        for (const auto& dispatch : dispatches)
            if (dispatch.pipeline->functionName() == kernel)
                return &dispatch;
        return nullptr;
    }
};

// The default weather block: every effect on, the budget of the defaults.
SimulationUniforms weatherBlock()
{
    SimulationUniforms block{};
    block.gridSize = {kGrid.columns, kGrid.rows};
    // The cloud test multiplies this step by the stride: at a stride of 3 the fog kernel must
    // receive 3/60, or 0.05.
    block.dt = 1.0f / 60.0f;
    block.time = 3.0f;
    block.displaySize = {1280.0f, 720.0f};
    block.weatherRainEnabled = 1;
    block.weatherSnowEnabled = 1;
    block.weatherFogEnabled = 1;
    block.weatherLightningEnabled = 1;
    // Unequal to the snow count, so a check can tell which of the two a thread count or a bound
    // value came from.
    block.weatherRainCount = 256;
    block.weatherSnowCount = 191;
    block.weatherFogSpeed = 0.3f;
    return block;
}

// GoogleTest builds a new fixture for each test, so neither recorded events nor cloud phases carry
// over from one test to the next. Within a test the one theme serves every case, which is why the
// cloud tests make new resources whenever they need a cycle that starts at zero.
class WeatherEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = gpu::Device::makeNull();
        // The device gets the address of the fixture's own counter; every dispatch and draw the
        // tests inspect is read back from there.
        device->setObserver(&counter);
        queue = device->makeCommandQueue();
        theme = std::make_unique<WeatherTheme>(device, device->makeDefaultLibrary(), gpu::PixelFormat::bgra8Unorm);
        builder = std::make_unique<SharedFieldBuilder>(device, device->makeDefaultLibrary());
        surface = *builder->makeResources(kGrid);
    }

    // Runs one complete compute pass and returns what it recorded. The resources are taken by
    // mutable reference because a call that moves the clouds also flips their source flag, so
    // passing the same object again continues its cycle, while passing a new one starts another.
    Encoded encode(SharedFieldResources& resources, const SimulationUniforms& block)
    {
        // Without this the dispatches of earlier calls would still be in the list, and the exact
        // comparison of kernel names would fail.
        counter.reset();
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeComputeCommandEncoder();
        theme->encodeSimulation(*encoder, resources, block, {}); // the drawable: not read by the weather
        encoder->endEncoding();
        commandBuffer->commit();
        // Read only after the commit, so the result is the same whether events are recorded while
        // encoding or when the buffer is committed.
        return {counter.dispatches};
    }

    std::shared_ptr<gpu::Device> device;
    CommandCounter counter;
    std::shared_ptr<gpu::CommandQueue> queue;
    std::unique_ptr<WeatherTheme> theme;
    std::unique_ptr<SharedFieldBuilder> builder;
    // Used by the particle draw test, which needs buffers to bind but does not depend on the cloud
    // cycle.
    SharedFieldResources surface;
};

// Removes one shader function at a time and expects the constructor to throw. The code names the
// group that failed: -81 a kernel, -82 the composite, -83 rain, -84 snow. Only the kernel errors
// also name the missing function; the others share one text per group.
TEST_F(WeatherEngineTest, MissingFunctionsFailWithTheirOwnCodeAndText)
{
    struct Case {
        std::string missing;
        int code;
        QString description;
    };
    // All four composites are listed, because the constructor must refuse a library that lacks any
    // of them, even one that the current settings would not select.
    const std::vector<Case> cases = {
        {"weather_update_particles", -81, "Missing weather compute shader: weather_update_particles"},
        {"weather_update_precip_texture", -81, "Missing weather compute shader: weather_update_precip_texture"},
        {"weather_update_bottom_accumulation", -81,
         "Missing weather compute shader: weather_update_bottom_accumulation"},
        {"weather_update_fog_field", -81, "Missing weather compute shader: weather_update_fog_field"},
        {"weather_update_Lightning_state", -81, "Missing weather compute shader: weather_update_Lightning_state"},
        {"weather_vertex", -82, "Missing weather render shaders"},
        {"weather_render_composite", -82, "Missing weather render shaders"},
        {"weather_render_composite_sun", -82, "Missing weather render shaders"},
        {"weather_render_composite_snow", -82, "Missing weather render shaders"},
        {"weather_render_composite_sun_snow", -82, "Missing weather render shaders"},
        {"weather_rain_vertex", -83, "Missing weather rain render shaders"},
        {"weather_rain_fragment", -83, "Missing weather rain render shaders"},
        {"weather_snow_vertex", -84, "Missing weather snow render shaders"},
        {"weather_snow_fragment", -84, "Missing weather snow render shaders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Built outside the try block: leaving a function out must not upset the library itself,
        // only the theme that asks for the function.
        auto library = device->makeLibrary(shippedShadersWithout(c.missing));
        try {
            WeatherTheme broken(device, library, gpu::PixelFormat::bgra8Unorm);
            // Reached only if the constructor accepted the incomplete library. The failure is not
            // fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error thrown";
        } catch (const ThemeEngineError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.description(), c.description);
        }
    }
}

TEST_F(WeatherEngineTest, KernelsAreBuiltBeforeTheRenderPipelines)
{
    // Both a kernel and the composite are missing: the kernel is reported.
    auto files = shippedShadersWithout("weather_render_composite");
    // Renames the kernel in its marker line, so the library no longer offers it under the expected
    // name. The space at the end of the pattern keeps a longer name with the same beginning from
    // matching, and files without the marker pass through unchanged.
    for (auto& file : files)
        file.text = std::regex_replace(file.text, std::regex("//@compute weather_update_Lightning_state "),
                                       "//@compute weather_update_lightning_gone ");
    try {
        WeatherTheme broken(device, device->makeLibrary(files), gpu::PixelFormat::bgra8Unorm);
        ADD_FAILURE() << "no error thrown";
    } catch (const ThemeEngineError& error) {
        // Looking up the composite first would give -82 here, so the code alone shows the order.
        EXPECT_EQ(error.code(), -81);
    }
}

// No settings have been applied to the theme at this point, so renderPipeline must still be the
// plain composite, without sun or snow.
TEST_F(WeatherEngineTest, PipelinesCarryTheirFunctionsAndBlends)
{
    EXPECT_EQ(theme->updateParticlesPipeline()->functionName(), "weather_update_particles");
    EXPECT_EQ(theme->updatePrecipPipeline()->functionName(), "weather_update_precip_texture");
    EXPECT_EQ(theme->updateBottomPipeline()->functionName(), "weather_update_bottom_accumulation");
    EXPECT_EQ(theme->updateFogPipeline()->functionName(), "weather_update_fog_field");
    EXPECT_EQ(theme->updateLightningStatePipeline()->functionName(), "weather_update_Lightning_state");

    struct Case {
        std::shared_ptr<gpu::RenderPipelineState> pipeline;
        const char* vertex;
        const char* fragment;
        // Decides how much of the picture underneath survives. With a source alpha of 0.25,
        // oneMinusSourceAlpha keeps 0.75 of it, as for the composite and the snow; one keeps all
        // of it, so the rain only adds light.
        gpu::BlendFactor destinationRGB;
    };
    for (const Case& c :
         {Case{theme->renderPipeline(), "weather_vertex", "weather_render_composite",
               gpu::BlendFactor::oneMinusSourceAlpha},
          Case{theme->rainRenderPipeline(), "weather_rain_vertex", "weather_rain_fragment", gpu::BlendFactor::one},
          Case{theme->snowRenderPipeline(), "weather_snow_vertex", "weather_snow_fragment",
               gpu::BlendFactor::oneMinusSourceAlpha}}) {
        SCOPED_TRACE(c.fragment);
        EXPECT_EQ(c.pipeline->vertexFunctionName(), c.vertex);
        EXPECT_EQ(c.pipeline->fragmentFunctionName(), c.fragment);
        EXPECT_EQ(c.pipeline->colorAttachment().pixelFormat, gpu::PixelFormat::bgra8Unorm);
        EXPECT_EQ(c.pipeline->colorAttachment().destinationRGBBlendFactor, c.destinationRGB);
    }
}

// The sun and the snow each have a composite of their own, so a rasteriser
// that runs both sides of every branch draws neither while it is off; the
// composite follows the switches from frame to frame.
TEST_F(WeatherEngineTest, TheCompositeFollowsTheSunAndSnowSwitches)
{
    // The order matters, as one theme goes through all the rows. The last row repeats the second
    // after everything was switched off, which shows that a composite used before can be selected
    // again.
    const struct {
        bool sun, snow;
        const char* fragment;
    } cases[] = {
        {true, false, "weather_render_composite_sun"},   {false, true, "weather_render_composite_snow"},
        {true, true, "weather_render_composite_sun_snow"}, {false, false, "weather_render_composite"},
        {false, true, "weather_render_composite_snow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        SettingsSnapshot settings;
        settings.weather.sunEnabled = c.sun;
        settings.weather.snowEnabled = c.snow;
        // The composite is chosen from the settings given here, so this call has to come before
        // renderPipeline is asked for.
        theme->updateResources(settings);
        const auto pipeline = theme->renderPipeline();
        // Stops the test on a null pipeline, since the lines below dereference it.
        ASSERT_TRUE(pipeline);
        EXPECT_EQ(pipeline->vertexFunctionName(), "weather_vertex");
        EXPECT_EQ(pipeline->fragmentFunctionName(), c.fragment);
        EXPECT_EQ(pipeline->colorAttachment().destinationRGBBlendFactor, gpu::BlendFactor::oneMinusSourceAlpha);
    }
}

TEST_F(WeatherEngineTest, EachFrameEncodesOnlyThePassesWithWork)
{
    struct Case {
        const char* what;
        std::uint32_t rainOn, rainCount, snowOn, snowCount, fogOn;
        std::vector<std::string> kernels;
        std::uint32_t particleThreads; // 0: no particle pass
    };
    // The rows pin down when each pass runs. Particles need rain or snow switched on, even at a
    // count of zero; the precipitation texture needs an enabled effect with a count above zero;
    // the bottom accumulation needs snow on, with or without flakes; fog needs its own switch. The
    // lightning pass is in every row, with its switch left at 1 by weatherBlock.
    const std::vector<Case> cases = {
        {"everything on",
         1,
         256,
         1,
         191,
         1,
         {"weather_update_particles", "weather_update_precip_texture", "weather_update_bottom_accumulation",
          "weather_update_fog_field", "weather_update_Lightning_state"},
         256},
        {"rain on without drops, snow off",
         1,
         0,
         0,
         0,
         0,
         {"weather_update_particles", "weather_update_Lightning_state"},
         1},
        {"snow on without flakes",
         0,
         0,
         1,
         0,
         0,
         {"weather_update_particles", "weather_update_bottom_accumulation", "weather_update_Lightning_state"},
         1},
        {"more flakes than drops",
         1,
         83,
         1,
         512,
         0,
         {"weather_update_particles", "weather_update_precip_texture", "weather_update_bottom_accumulation",
          "weather_update_Lightning_state"},
         512},
        {"counts of switched-off effects are ignored",
         0,
         640,
         1,
         48,
         0,
         {"weather_update_particles", "weather_update_precip_texture", "weather_update_bottom_accumulation",
          "weather_update_Lightning_state"},
         48},
        {"rain and snow off, fog on",
         0,
         300,
         0,
         300,
         1,
         {"weather_update_fog_field", "weather_update_Lightning_state"},
         0},
        {"nothing on: lightning still fades", 0, 0, 0, 0, 0, {"weather_update_Lightning_state"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default cloud speed of 0.3 gives a stride of 1, so the fog kernel is due on the very
        // first call whenever fog is on.
        SimulationUniforms block = weatherBlock();
        block.weatherRainEnabled = c.rainOn;
        block.weatherRainCount = c.rainCount;
        block.weatherSnowEnabled = c.snowOn;
        block.weatherSnowCount = c.snowCount;
        block.weatherFogEnabled = c.fogOn;
        SharedFieldResources resources = *builder->makeResources(kGrid);
        const Encoded encoded = encode(resources, block);
        EXPECT_EQ(encoded.kernels(), c.kernels);

        // Skipping the checks when the pass is absent hides nothing, because the list comparison
        // above has already settled whether it should be there.
        if (const DispatchEvent* particles = encoded.find("weather_update_particles")) {
            // One pass updates both kinds of particle, so it spans the larger of the enabled
            // counts and at least one thread: 83 drops and 512 flakes give 512, rain off at 640
            // with 48 flakes gives 48, and an enabled effect with no particles gives 1.
            EXPECT_EQ(particles->threads, (gpu::Size{c.particleThreads, 1, 1}));
            EXPECT_EQ(particles->threadsPerThreadgroup.width, theme->updateParticlesPipeline()->threadExecutionWidth());
            EXPECT_EQ(particles->bound.buffers.at(0).first, resources.weatherRainBuffer);
            EXPECT_EQ(particles->bound.buffers.at(1).first, resources.weatherSnowBuffer);
            EXPECT_EQ(particles->bound.bytes.at(2).size(), sizeof(SimulationUniforms));
            // The kernel gets the effective counts rather than the raw settings: a switched-off
            // rain of 640 must arrive as 0. The uniform block still travels beside them in slot 2.
            EXPECT_EQ(particles->bound.bytesAs<std::uint32_t>(3), c.rainOn ? c.rainCount : 0u);
            EXPECT_EQ(particles->bound.bytesAs<std::uint32_t>(4), c.snowOn ? c.snowCount : 0u);
        }
        if (const DispatchEvent* veil = encoded.find("weather_update_precip_texture")) {
            EXPECT_EQ(veil->threads, (gpu::Size{kGrid.columns, kGrid.rows, 1}));
            EXPECT_EQ(veil->bound.textures.at(0), resources.weatherPrecipTexture);
            EXPECT_EQ(veil->bound.buffers.at(0).first, resources.weatherRainBuffer);
            EXPECT_EQ(veil->bound.buffers.at(1).first, resources.weatherSnowBuffer);
            // The raw count is the right expectation here because snow is on in every row that
            // runs this pass.
            EXPECT_EQ(veil->bound.bytesAs<std::uint32_t>(4), c.snowCount);
        }
        if (const DispatchEvent* settled = encoded.find("weather_update_bottom_accumulation")) {
            EXPECT_EQ(settled->threads, (gpu::Size{kGrid.columns, kGrid.rows, 1}));
            EXPECT_EQ(settled->bound.textures.at(0), resources.weatherSnowAccumTexture);
            EXPECT_EQ(settled->bound.buffers.at(0).first, resources.weatherSnowBuffer);
            EXPECT_EQ(settled->bound.bytes.at(1).size(), sizeof(SimulationUniforms));
            // May be 0: with snow on but no flakes the pass still runs and is told that there are
            // none.
            EXPECT_EQ(settled->bound.bytesAs<std::uint32_t>(2), c.snowCount);
        }
        const DispatchEvent* lightning = encoded.find("weather_update_Lightning_state");
        // Fatal, as the pass is expected in every row and the pointer is dereferenced next.
        ASSERT_TRUE(lightning);
        EXPECT_EQ(lightning->threads, (gpu::Size{1, 1, 1}));
        EXPECT_EQ(lightning->bound.buffers.at(0).first, resources.weatherLightningStateBuffer);
        EXPECT_EQ(lightning->bound.bytes.at(1).size(), sizeof(SimulationUniforms));
    }
}

// Whether this call moved the clouds, and with what step.
struct CloudCall {
    bool ran = false;
    float dt = 0.0f;
};

TEST_F(WeatherEngineTest, SlowCloudsMoveEverySecondOrThirdCallWithTheStepScaled)
{
    struct Case {
        float speed;
        std::uint32_t stride;
    };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // The speeds sit on both sides of the limits: 0.2399 still waits for every second call while
    // 0.24 already moves on each one, and the step from 3 to 2 lies between 0.1 and 0.14. A speed
    // that is not a number must count as the slowest.
    for (const Case& c : {Case{0.1f, 3}, Case{0.02f, 3}, Case{notANumber, 3}, Case{0.14f, 2}, Case{0.2f, 2},
                          Case{0.2399f, 2}, Case{0.24f, 1}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(WeatherTheme::fogStride(c.speed), c.stride);
        SharedFieldResources resources = *builder->makeResources(kGrid);
        SimulationUniforms block = weatherBlock();
        block.weatherFogSpeed = c.speed;
        // Three full cycles from new resources. At a stride of 3 that is nine calls, with the
        // clouds due on calls 3, 6 and 9, so the first call does not move them unless the stride
        // is 1.
        for (std::uint32_t call = 1; call <= 3 * c.stride; ++call) {
            // Taken before encoding, because the call itself may flip the flag and the texture
            // checks need the state it started from.
            const bool sourceWasA = resources.useAAsWeatherFogSource;
            const Encoded encoded = encode(resources, block);
            const DispatchEvent* fog = encoded.find("weather_update_fog_field");
            const bool due = call % c.stride == 0;
            ASSERT_EQ(fog != nullptr, due) << "call " << call;
            // The flag may flip only when the kernel ran. A flip on a skipped call would make the
            // older clouds the current ones.
            EXPECT_EQ(resources.useAAsWeatherFogSource, due ? !sourceWasA : sourceWasA);
            if (!fog)
                continue;
            // Reads the current clouds, writes the other texture, with the
            // frame step times the calls it stands for; nothing else changes.
            EXPECT_EQ(fog->bound.textures.at(0),
                      sourceWasA ? resources.weatherFogTextureA : resources.weatherFogTextureB);
            EXPECT_EQ(fog->bound.textures.at(1),
                      sourceWasA ? resources.weatherFogTextureB : resources.weatherFogTextureA);
            const auto sent = fog->bound.bytesAs<SimulationUniforms>(0);
            ASSERT_TRUE(sent);
            // The longer step makes up for the skipped calls, so the clouds cover the same time at
            // any stride: two calls at 1/60 become one step of 1/30.
            EXPECT_FLOAT_EQ(sent->dt, block.dt * static_cast<float>(c.stride));
            SimulationUniforms expected = block;
            // The step was checked above with a tolerance, so the sent value is copied over before
            // the exact byte comparison, which then covers the rest of the block.
            expected.dt = sent->dt;
            EXPECT_EQ(std::memcmp(&*sent, &expected, sizeof expected), 0);
            EXPECT_EQ(fog->threads, (gpu::Size{kGrid.columns, kGrid.rows, 1}));
        }
    }
}

TEST_F(WeatherEngineTest, EverySurfaceMovesItsCloudsOnItsOwnCycle)
{
    // Two displays (or a display and the preview) drawn one after the other
    // every frame: each must move its clouds on every second call of its
    // own, not leave one of them frozen.
    for (const float speed : {0.2f, 0.1f}) {
        SCOPED_TRACE(speed);
        const std::uint32_t stride = WeatherTheme::fogStride(speed);
        SharedFieldResources first = *builder->makeResources(kGrid);
        // Another grid size, as a preview might have, so the two surfaces share nothing but the
        // theme.
        SharedFieldResources second = *builder->makeResources({32, 18});
        SimulationUniforms block = weatherBlock();
        block.weatherFogSpeed = speed;
        int firstRuns = 0;
        int secondRuns = 0;
        // Six cycles at either stride: 12 frames at a stride of 2 and 18 at a stride of 3, hence
        // six moves for each surface.
        for (std::uint32_t frame = 1; frame <= 6 * stride; ++frame) {
            firstRuns += encode(first, block).find("weather_update_fog_field") ? 1 : 0;
            secondRuns += encode(second, block).find("weather_update_fog_field") ? 1 : 0;
            // The phase counts the calls since the surface last moved its clouds and returns to 0
            // when they move. With one count shared by both surfaces and a stride of 2, the first
            // would always take the odd call and never move, while the second would move every
            // frame.
            EXPECT_EQ(theme->fogUpdatePhase(first), frame % stride);
            EXPECT_EQ(theme->fogUpdatePhase(second), frame % stride);
        }
        EXPECT_EQ(firstRuns, 6);
        EXPECT_EQ(secondRuns, 6);
    }
}

TEST_F(WeatherEngineTest, ASurfaceMadeAnewStartsItsCloudCycleOver)
{
    SimulationUniforms block = weatherBlock();
    // A stride of 3, so the single call below leaves the cycle unfinished at phase 1.
    block.weatherFogSpeed = 0.1f;
    SharedFieldResources display = *builder->makeResources(kGrid);
    encode(display, block);
    EXPECT_EQ(theme->fogUpdatePhase(display), 1u);
    // A reset replaces the resources: the old textures are let go.
    display = *builder->makeResources(kGrid);
    // A surface that has not been encoded yet reports phase 0, and asking does not require an
    // earlier call.
    EXPECT_EQ(theme->fogUpdatePhase(display), 0u);
    encode(display, block);
    encode(display, block);
    // The third call on the new resources moves the clouds. Had the old phase of 1 been kept, they
    // would have moved on the second call and this one would be skipped.
    EXPECT_TRUE(encode(display, block).find("weather_update_fog_field"));
}

TEST_F(WeatherEngineTest, RainAndSnowDrawOneQuadPerParticleWhenOnAndPresent)
{
    // Has the pixel format the theme's pipelines were built for, and the same 64 by 36 size that
    // is passed to the draws.
    auto target = device->makeTexture(gpu::TextureDescriptor::texture2D(
        gpu::PixelFormat::bgra8Unorm, 64, 36, gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead));
    struct Case {
        const char* what;
        std::uint32_t rainOn, rainCount, snowOn, snowCount;
        std::vector<std::string> drawn;
    };
    // Each effect is drawn only if it is switched on and its count is above zero; either condition
    // alone is not enough.
    const std::vector<Case> cases = {
        {"both", 1, 320, 1, 200, {"weather_rain_fragment", "weather_snow_fragment"}},
        {"rain on without drops", 1, 0, 1, 48, {"weather_snow_fragment"}},
        {"rain off with a count", 0, 320, 0, 200, {}},
        {"snow only", 0, 0, 1, 512, {"weather_snow_fragment"}},
    };
    const UniformFloat2 size{64.0f, 36.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulationUniforms block = weatherBlock();
        block.weatherRainEnabled = c.rainOn;
        block.weatherRainCount = c.rainCount;
        block.weatherSnowEnabled = c.snowOn;
        block.weatherSnowCount = c.snowCount;
        counter.reset();
        gpu::RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        theme->encodeParticleDraws(*encoder, surface, block, size);
        encoder->endEncoding();
        commandBuffer->commit();

        std::vector<std::string> drawn;
        for (const DrawEvent& draw : counter.draws) {
            drawn.push_back(draw.pipeline->fragmentFunctionName());
            // Tells the two draws apart by pipeline, which then selects the expected count and
            // particle buffer.
            const bool rain = draw.pipeline == theme->rainRenderPipeline();
            // Two triangles make one quad, and each particle is an instance of it: 320 drops are a
            // single draw of 6 vertices and 320 instances.
            EXPECT_EQ(draw.vertexCount, 6u);
            EXPECT_EQ(draw.instanceCount, rain ? c.rainCount : c.snowCount);
            EXPECT_EQ(draw.vertex.buffers.at(0).first, rain ? surface.weatherRainBuffer : surface.weatherSnowBuffer);
            EXPECT_EQ(draw.vertex.bytes.at(1).size(), sizeof(SimulationUniforms));
            const auto sentSize = draw.vertex.bytesAs<UniformFloat2>(2);
            ASSERT_TRUE(sentSize);
            // Exact comparison is fine, since 64 and 36 have exact float values and are only
            // passed through.
            EXPECT_EQ(sentSize->x, 64.0f);
            EXPECT_EQ(sentSize->y, 36.0f);
            // The uniforms are bound for each stage separately, in slot 1 for the vertex function
            // and slot 0 for the fragment function.
            EXPECT_EQ(draw.fragment.bytes.at(0).size(), sizeof(SimulationUniforms));
        }
        // Catches missing and extra draws and fixes the order, rain before snow. When nothing
        // should be drawn the loop above has no turns, so this is the only check.
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST(WeatherLightningScheduleTest, LongestGapShrinksFromSparseToStormy)
{
    EXPECT_NEAR(WeatherTheme::longestLightningGap(0.0f), 22.4f, 1e-4f);
    // The gap at the stormy end is 0.08 times the one at the sparse end: 22.4 × 0.08 = 1.792.
    EXPECT_NEAR(WeatherTheme::longestLightningGap(1.0f), 1.792f, 1e-4f);
    EXPECT_LT(WeatherTheme::longestLightningGap(0.6f), WeatherTheme::longestLightningGap(0.3f));
    // Out of range or not a number: as the nearest end, or the default.
    EXPECT_EQ(WeatherTheme::longestLightningGap(-3.0f), WeatherTheme::longestLightningGap(0.0f));
    // Compared exactly, because an input beyond the range has to give the very same result as the
    // end it is held to.
    EXPECT_EQ(WeatherTheme::longestLightningGap(7.0f), WeatherTheme::longestLightningGap(1.0f));
    // A clamp alone does not dependably catch a value that is not a number, as ordered comparisons
    // with it are false; the expected result is that of 0.6.
    EXPECT_EQ(WeatherTheme::longestLightningGap(std::numeric_limits<float>::quiet_NaN()),
              WeatherTheme::longestLightningGap(0.6f));
}

class WeatherPipelinesOnGpuTest : public gpu::testing::GpuTest {};

// Builds the theme on the fixture's real device, where the shader sources go through the driver.
// An exception from the constructor fails the test before any handle is looked at.
TEST_F(WeatherPipelinesOnGpuTest, EveryWeatherFunctionCompilesAndLinks)
{
    WeatherTheme theme(device, device->makeDefaultLibrary(), gpu::PixelFormat::bgra8Unorm);
    // OpenGL uses 0 for no object, so a nonzero name shows that one was created. The compute
    // pipeline is checked through its program, the render pipelines through their program pipeline
    // objects.
    EXPECT_NE(theme.updateFogPipeline()->glProgram(), 0u);
    EXPECT_NE(theme.renderPipeline()->glProgramPipeline(), 0u);
    EXPECT_NE(theme.rainRenderPipeline()->glProgramPipeline(), 0u);
    EXPECT_NE(theme.snowRenderPipeline()->glProgramPipeline(), 0u);
}

} // namespace
} // namespace halcyonite
