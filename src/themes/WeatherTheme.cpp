/*
 * Runs the weather simulation on the GPU and draws its particles. Per frame, updateResources picks
 * the composite variant, encodeSimulation encodes the kernels that the uniforms enable, and
 * encodeParticleDraws draws rain and snow from the buffers bound to the particle kernel. Clouds
 * alternate between two textures and may skip calls, so a counter is kept for each surface; the
 * direction flag lives in the surface's resources.
 */
#include "themes/WeatherTheme.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "render/SharedFieldBuilder.h"
#include "render/SharedFieldResources.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

namespace {

// Below these cloud speeds the clouds move on every third or second call.
constexpr float kSlowCloudSpeed = 0.14f;
// From 0.14 up to this speed the stride is 2; from here on the clouds move on each call.
constexpr float kMediumCloudSpeed = 0.24f;

// The lightning kernel's schedule (weather_common.glsl says the same).
constexpr float kSparseMeanGap = 14.0f;   // seconds between strikes at frequency 0
// That makes the mean 1.12 s at frequency 1.
constexpr float kStormyGapFactor = 0.08f; // mean at frequency 1 = 14 s x 0.08
// The longest wait is therefore 22.4 s at frequency 0 and about 1.8 s at frequency 1.
constexpr float kLongestGapFactor = 1.6f; // a wait is 0.4 to 1.6 times the mean
// Stands in for a frequency that is NaN or infinite.
constexpr float kDefaultFrequency = 0.6f;

// One row of threads as wide as the pipeline prefers; the floor of 1 keeps a reported width of 0
// from making an empty group.
gpu::Size oneDimensionalGroup(const gpu::ComputePipelineState& pipeline)
{
    return {std::max<std::uint32_t>(pipeline.threadExecutionWidth(), 1), 1, 1};
}

} // namespace

// Looks up every shader function up front, so a missing one fails here and not in the middle of a
// frame. The kernels go first, and with several missing the error names the first in this order.
WeatherTheme::WeatherTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                           gpu::PixelFormat pixelFormat)
    : device_(std::move(device)), library_(std::move(library)), pixelFormat_(pixelFormat)
{
    const ThemePipelineBuilder build(device_, library_, pixelFormat);
    const auto& computeMissing = themeEngineErrors::weatherComputeShader;
    updateParticles_ = build.computePipeline(updateParticlesFunction, computeMissing);
    updatePrecip_ = build.computePipeline(updatePrecipFunction, computeMissing);
    updateBottom_ = build.computePipeline(updateBottomFunction, computeMissing);
    updateFog_ = build.computePipeline(updateFogFunction, computeMissing);
    updateLightningState_ = build.computePipeline(updateLightningStateFunction, computeMissing);
    // Index: sun + 2 * snow.
    compositeFunctions_ = build.requireFunctions({compositeVertexFunction, compositeFragmentFunction,
                                                  compositeSunFragmentFunction, compositeSnowFragmentFunction,
                                                  compositeSunSnowFragmentFunction},
                                                 themeEngineErrors::weatherShaders);
    // Just the variant without sun and snow is built now; renderPipeline() builds the others when
    // they are first wanted.
    compositePipelines_[0] =
        build.renderPipeline(compositeFunctions_[0], compositeFunctions_[1], ThemeBlend::standard);
    // Rain is light: overlapping streaks and splashes add up.
    rainRenderPipeline_ = build.renderPipeline(rainVertexFunction, rainFragmentFunction, ThemeBlend::additiveColor,
                                               themeEngineErrors::weatherRainShaders);
    snowRenderPipeline_ = build.renderPipeline(snowVertexFunction, snowFragmentFunction, ThemeBlend::standard,
                                               themeEngineErrors::weatherSnowShaders);
}

WeatherTheme::~WeatherTheme() = default;

void WeatherTheme::updateResources(const SettingsSnapshot& settings)
{
    // Every other weather setting reaches the kernels and draws through the
    // simulation block.
    composite_ = std::size_t(settings.weather.sunEnabled) + 2 * std::size_t(settings.weather.snowEnabled);
}

// Gives the composite pipeline for the variant last picked by updateResources, building it on
// first use. The reference is to the cache slot, so the assignment stores the result for later
// calls; if the build throws, the slot stays empty and the next call tries again.
std::shared_ptr<gpu::RenderPipelineState> WeatherTheme::renderPipeline() const
{
    auto& pipeline = compositePipelines_[composite_];
    // Function 0 is the shared vertex function, so fragments start at 1: sun and snow together
    // give composite 3 and fragment function 4.
    if (!pipeline)
        pipeline = ThemePipelineBuilder(device_, library_, pixelFormat_)
                       .renderPipeline(compositeFunctions_[0], compositeFunctions_[1 + composite_], ThemeBlend::standard);
    return pipeline;
}

void WeatherTheme::encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                    const SimulationUniforms& uniforms, gpu::Size)
{
    // A switched-off kind counts as 0 particles whatever its count says, and the passes below take
    // these values, not the raw counts.
    const std::uint32_t rain = uniforms.weatherRainEnabled != 0 ? uniforms.weatherRainCount : 0;
    const std::uint32_t snow = uniforms.weatherSnowEnabled != 0 ? uniforms.weatherSnowCount : 0;
    // Particles go first because the two snow passes bind the buffers this pass is given.
    if (uniforms.weatherRainEnabled != 0 || uniforms.weatherSnowEnabled != 0)
        encodeParticles(encoder, resources, uniforms, rain, snow);
    if (uniforms.weatherSnowEnabled != 0) {
        // With snow on but no flakes the veil is skipped, while the settled snow still gets its
        // pass with a count of 0.
        if (snow > 0)
            encodeSnowVeil(encoder, resources, uniforms, rain, snow);
        encodeSettledSnow(encoder, resources, uniforms, snow);
    }
    if (uniforms.weatherFogEnabled != 0)
        encodeClouds(encoder, resources, uniforms);
    // Lightning has no switch here: its state pass is encoded on each call.
    encodeLightning(encoder, resources, uniforms);
}

void WeatherTheme::encodeParticles(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                   const SimulationUniforms& uniforms, std::uint32_t rain, std::uint32_t snow) const
{
    encoder.setComputePipelineState(updateParticles_);
    encoder.setBuffer(resources.weatherRainBuffer, 0, 0);
    encoder.setBuffer(resources.weatherSnowBuffer, 0, 1);
    encoder.setValue(uniforms, 2);
    encoder.setValue(rain, 3);
    encoder.setValue(snow, 4);
    // One dispatch covers both kinds, sized by the larger: 3000 drops and 800 flakes take 3000
    // threads. Both counts are passed so the kernel can tell where each kind ends, and the floor
    // of 1 keeps the dispatch from being empty.
    const std::uint32_t threads = std::max({rain, snow, std::uint32_t{1}});
    encoder.dispatchThreads({threads, 1, 1}, oneDimensionalGroup(*updateParticles_));
}

void WeatherTheme::encodeSnowVeil(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                  const SimulationUniforms& uniforms, std::uint32_t rain, std::uint32_t snow) const
{
    encoder.setTexture(resources.weatherPrecipTexture, 0);
    encoder.setBuffer(resources.weatherRainBuffer, 0, 0);
    encoder.setBuffer(resources.weatherSnowBuffer, 0, 1);
    encoder.setValue(uniforms, 2);
    encoder.setValue(rain, 3);
    encoder.setValue(snow, 4);
    // The pipeline is handed to the dispatch helper together with the grid size, so it is not set
    // on the encoder here.
    SharedFieldBuilder::dispatchFieldThreads(encoder, updatePrecip_, resources.gridSize);
}

void WeatherTheme::encodeSettledSnow(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                     const SimulationUniforms& uniforms, std::uint32_t snow) const
{
    encoder.setTexture(resources.weatherSnowAccumTexture, 0);
    // No rain buffer is bound in this pass, so the snow buffer, uniforms and count each sit at a
    // lower index than in the veil pass.
    encoder.setBuffer(resources.weatherSnowBuffer, 0, 0);
    encoder.setValue(uniforms, 1);
    encoder.setValue(snow, 2);
    SharedFieldBuilder::dispatchFieldThreads(encoder, updateBottom_, resources.gridSize);
}

void WeatherTheme::encodeClouds(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                const SimulationUniforms& uniforms)
{
    const std::uint32_t stride = fogStride(uniforms.weatherFogSpeed);
    std::uint32_t& phase = fogPhaseFor(resources);
    // At stride 3 the phase runs 1, 2, 0 and the clouds move on the third call; at stride 1 it is
    // 0 each time. The remainder also brings a phase left by a longer stride back into range when
    // the speed changes.
    phase = (phase + 1) % stride;
    if (phase != 0)
        return;

    // The clouds catch up on the calls they skipped.
    SimulationUniforms block = uniforms;
    // At stride 3 a dt of 0.016 becomes 0.048. The change is made on a copy, as the lightning pass
    // still needs the frame's own dt.
    block.dt = uniforms.dt * static_cast<float>(stride);
    const bool fromA = resources.useAAsWeatherFogSource;
    encoder.setTexture(fromA ? resources.weatherFogTextureA : resources.weatherFogTextureB, 0);
    encoder.setTexture(fromA ? resources.weatherFogTextureB : resources.weatherFogTextureA, 1);
    encoder.setValue(block, 0);
    SharedFieldBuilder::dispatchFieldThreads(encoder, updateFog_, resources.gridSize);
    // The texture just written becomes the next source. Skipped calls return before this, so they
    // leave the direction alone.
    resources.useAAsWeatherFogSource = !fromA;
}

void WeatherTheme::encodeLightning(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                   const SimulationUniforms& uniforms) const
{
    encoder.setComputePipelineState(updateLightningState_);
    encoder.setBuffer(resources.weatherLightningStateBuffer, 0, 0);
    encoder.setValue(uniforms, 1);
    encoder.dispatchThreads({1, 1, 1}, oneDimensionalGroup(*updateLightningState_));
}

void WeatherTheme::encodeParticleDraws(gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources,
                                       const SimulationUniforms& uniforms, const UniformFloat2& drawableSize) const
{
    // Holds references to the pipelines and buffers, so an entry is valid just while the engine
    // and the resources are; the table does not outlive this call.
    struct ParticleDraw {
        std::uint32_t enabled;
        std::uint32_t count;
        const std::shared_ptr<gpu::RenderPipelineState>& pipeline;
        const std::shared_ptr<gpu::Buffer>& particles;
    };
    const ParticleDraw draws[] = {
        {uniforms.weatherRainEnabled, uniforms.weatherRainCount, rainRenderPipeline_, resources.weatherRainBuffer},
        {uniforms.weatherSnowEnabled, uniforms.weatherSnowCount, snowRenderPipeline_, resources.weatherSnowBuffer},
    };
    for (const ParticleDraw& draw : draws) {
        // Tests the raw uniforms, so a kind that is off or has no particles costs no state changes
        // and no draw.
        if (draw.enabled == 0 || draw.count == 0)
            continue;
        encoder.setRenderPipelineState(draw.pipeline);
        encoder.setVertexBuffer(draw.particles, 0, 0);
        encoder.setVertexValue(uniforms, 1);
        encoder.setVertexValue(drawableSize, 2);
        encoder.setFragmentValue(uniforms, 0);
        // Each particle is one instance of verticesPerParticle vertices.
        encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, verticesPerParticle, draw.count);
    }
}

std::uint32_t WeatherTheme::fogStride(float fogSpeed)
{
    // Written as a negated comparison so that NaN also gives 3. Speed 0.1 gives 3, 0.2 gives 2 and
    // 0.24 gives 1.
    if (!(fogSpeed >= kSlowCloudSpeed))
        return 3;
    return fogSpeed < kMediumCloudSpeed ? 2 : 1;
}

// Finds or adds the surface's counter, keyed by texture A whichever of the two is the current
// source. The result refers into the list, so it must be used before the next call, which may
// erase or add entries.
std::uint32_t& WeatherTheme::fogPhaseFor(const SharedFieldResources& resources)
{
    // Dropping entries whose texture is gone keeps the list from growing as surfaces come and go.
    std::erase_if(fogPhases_, [](const SurfaceFogPhase& entry) { return entry.fogTexture.expired(); });
    const auto& key = resources.weatherFogTextureA;
    for (SurfaceFogPhase& entry : fogPhases_) {
        // Neither side ordering before the other means both share one owner. Ownership is
        // compared, not the address, which a later texture could reuse.
        if (!entry.fogTexture.owner_before(key) && !key.owner_before(entry.fogTexture))
            return entry.phase;
    }
    fogPhases_.push_back({key, 0});
    return fogPhases_.back().phase;
}

// Reads the counter without adding or erasing entries. An unknown surface gives 0, the same value
// as one whose clouds have just moved.
std::uint32_t WeatherTheme::fogUpdatePhase(const SharedFieldResources& resources) const
{
    const auto& key = resources.weatherFogTextureA;
    for (const SurfaceFogPhase& entry : fogPhases_) {
        if (!entry.fogTexture.expired() && !entry.fogTexture.owner_before(key) && !key.owner_before(entry.fogTexture))
            return entry.phase;
    }
    return 0;
}

// The mean gap shrinks by a power of the frequency, not in a straight line: at 0.5 it is about
// 3.96 s, so the longest wait is about 6.3 s.
float WeatherTheme::longestLightningGap(float frequency)
{
    // std::clamp would let NaN through, so finiteness is tested first.
    const float f = std::isfinite(frequency) ? std::clamp(frequency, 0.0f, 1.0f) : kDefaultFrequency;
    return kSparseMeanGap * std::pow(kStormyGapFactor, f) * kLongestGapFactor;
}

} // namespace halcyonite
