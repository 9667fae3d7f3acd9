#pragma once
// The weather theme: rain, snow, clouds, sun and lightning over the desktop.
//
// Its state lives on the GPU, one set per surface, in the weather members of
// the surface's field resources: the rain and snow particle buffers, the
// lightning state and the field-sized textures (snow veil, settled snow, the
// cloud ping-pong pair). Each frame encodeSimulation advances that state with
// up to five kernels, in this order and only when they have work:
//   1. particles      rain or snow on: drops and flakes move, land, splash
//   2. snow veil      snow on and flakes to simulate
//   3. settled snow   snow on: landed flakes pile up, patches melt
//   4. clouds         fog on: every call when the clouds drift fast, every
//                     second or third call (with the step scaled to match)
//                     when they drift slowly; this surface's cloud textures
//                     swap roles after each run
//   5. lightning      always: strikes come only while lightning is on, and a
//                     flash fades whatever the setting
// Then the renderer draws the composite (renderPipeline) and, over it, the
// rain and the snow as instanced quads (encodeParticleDraws).
//
// The composite has a fragment function for each of sun and snow on or off,
// because the software rasteriser works out both sides of every `if` for
// every pixel: one function for all drew the sun and the settled snow under
// every pixel while they were off. renderPipeline() is the composite of the
// sun and snow switches last passed to updateResources (both off until then,
// as the settings start); the others are built when first asked for, and a
// pipeline GL refuses throws the GPU layer's error from there (asked again,
// it tries again).
//
// The cloud pass is throttled per surface: each surface (a desktop display
// or the preview, told apart by its cloud textures) keeps its own phase, so
// with two displays, or a display and the preview, every surface moves its
// clouds at the same rate as a lone one would.
//
// Construction builds the five kernels first, in the order above; a missing
// kernel fails with -81 "Missing weather compute shader: <name>". Then the
// three render pipelines, each pair looked up just before it is built: -82
// "Missing weather render shaders" (any of the composite's functions), -83
// "... rain ...", -84 "... snow ...". A pipeline GL refuses passes the GPU layer's error on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gpu/PixelFormat.h"
#include "themes/ThemeEngine.h"

namespace halcyonite {

struct UniformFloat2;

namespace gpu {
class ComputePipelineState;
class Device;
class Function;
class Library;
class RenderCommandEncoder;
class RenderPipelineState;
class Texture;
} // namespace gpu

class WeatherTheme final : public ThemeEngine {
public:
    static constexpr std::string_view updateParticlesFunction = "weather_update_particles";
    static constexpr std::string_view updatePrecipFunction = "weather_update_precip_texture";
    static constexpr std::string_view updateBottomFunction = "weather_update_bottom_accumulation";
    static constexpr std::string_view updateFogFunction = "weather_update_fog_field";
    static constexpr std::string_view updateLightningStateFunction = "weather_update_Lightning_state";
    static constexpr std::string_view compositeVertexFunction = "weather_vertex";
    static constexpr std::string_view compositeFragmentFunction = "weather_render_composite";
    static constexpr std::string_view compositeSunFragmentFunction = "weather_render_composite_sun";
    static constexpr std::string_view compositeSnowFragmentFunction = "weather_render_composite_snow";
    static constexpr std::string_view compositeSunSnowFragmentFunction = "weather_render_composite_sun_snow";
    static constexpr std::string_view rainVertexFunction = "weather_rain_vertex";
    static constexpr std::string_view rainFragmentFunction = "weather_rain_fragment";
    static constexpr std::string_view snowVertexFunction = "weather_snow_vertex";
    static constexpr std::string_view snowFragmentFunction = "weather_snow_fragment";

    // Every drop and flake is one 40-byte record in its buffer; each draws as
    // one quad of two triangles.
    static constexpr std::uint32_t particleRecordBytes = 40;
    static constexpr std::uint32_t verticesPerParticle = 6;

    // Throws ThemeEngineError (-81 to -84) or the GPU layer's error; leaves
    // nothing half built.
    WeatherTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                 gpu::PixelFormat pixelFormat);
    ~WeatherTheme() override;

    // Follows the sun and snow switches (which composite draws); the weather
    // keeps no textures that follow the settings.
    void updateResources(const SettingsSnapshot& settings) override;

    // Encodes this frame's weather kernels for one surface into the open
    // compute encoder, and flips the surface's useAAsWeatherFogSource after a
    // cloud pass. Reads the flags, counts and cloud speed of `uniforms` and
    // hands the block to every kernel.
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

    // The rain, then the snow, over the composite already drawn in the open
    // render pass: each only when it is on and has particles, one instance
    // of six vertices per particle. `drawableSize` is in pixels.
    void encodeParticleDraws(gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources,
                             const SimulationUniforms& uniforms, const UniformFloat2& drawableSize) const;

    const std::shared_ptr<gpu::ComputePipelineState>& updateParticlesPipeline() const { return updateParticles_; }
    const std::shared_ptr<gpu::ComputePipelineState>& updatePrecipPipeline() const { return updatePrecip_; }
    const std::shared_ptr<gpu::ComputePipelineState>& updateBottomPipeline() const { return updateBottom_; }
    const std::shared_ptr<gpu::ComputePipelineState>& updateFogPipeline() const { return updateFog_; }
    const std::shared_ptr<gpu::ComputePipelineState>& updateLightningStatePipeline() const
    {
        return updateLightningState_;
    }
    std::shared_ptr<gpu::RenderPipelineState> renderPipeline() const;
    const std::shared_ptr<gpu::RenderPipelineState>& rainRenderPipeline() const { return rainRenderPipeline_; }
    const std::shared_ptr<gpu::RenderPipelineState>& snowRenderPipeline() const { return snowRenderPipeline_; }

    // Every how many calls the clouds move at `fogSpeed`: 3 below 0.14 (and
    // for a speed that is not a number), 2 below 0.24, else 1.
    static std::uint32_t fogStride(float fogSpeed);

    // Where the cloud throttle of the surface with these resources stands
    // (0 for a surface not seen yet).
    std::uint32_t fogUpdatePhase(const SharedFieldResources& resources) const;

    // The longest wait between two strikes at `frequency` (the shaders draw
    // each wait between 0.4 and 1.6 times a mean that falls from about
    // fourteen seconds at frequency 0 to about one at frequency 1; the first
    // strike comes within half the mean).
    static float longestLightningGap(float frequency);

private:
    // One surface's cloud throttle, found by its first cloud texture; an
    // entry whose textures are gone (display removed, resources remade) is
    // dropped, so a surface made anew starts its phase over.
    struct SurfaceFogPhase {
        std::weak_ptr<gpu::Texture> fogTexture;
        std::uint32_t phase = 0;
    };
    std::uint32_t& fogPhaseFor(const SharedFieldResources& resources);

    void encodeParticles(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                         const SimulationUniforms& uniforms, std::uint32_t rain, std::uint32_t snow) const;
    void encodeSnowVeil(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                        const SimulationUniforms& uniforms, std::uint32_t rain, std::uint32_t snow) const;
    void encodeSettledSnow(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                           const SimulationUniforms& uniforms, std::uint32_t snow) const;
    void encodeClouds(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                      const SimulationUniforms& uniforms);
    void encodeLightning(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                         const SimulationUniforms& uniforms) const;

    std::shared_ptr<gpu::ComputePipelineState> updateParticles_;
    std::shared_ptr<gpu::ComputePipelineState> updatePrecip_;
    std::shared_ptr<gpu::ComputePipelineState> updateBottom_;
    std::shared_ptr<gpu::ComputePipelineState> updateFog_;
    std::shared_ptr<gpu::ComputePipelineState> updateLightningState_;
    // The composite's vertex function and its fragment functions, then their
    // pipelines, by sun + 2 * snow.
    std::shared_ptr<gpu::Device> device_;
    std::shared_ptr<gpu::Library> library_;
    gpu::PixelFormat pixelFormat_;
    std::vector<std::shared_ptr<gpu::Function>> compositeFunctions_;
    mutable std::array<std::shared_ptr<gpu::RenderPipelineState>, 4> compositePipelines_;
    std::size_t composite_ = 0;
    std::shared_ptr<gpu::RenderPipelineState> rainRenderPipeline_;
    std::shared_ptr<gpu::RenderPipelineState> snowRenderPipeline_;
    std::vector<SurfaceFogPhase> fogPhases_;
};

} // namespace halcyonite
