#pragma once
// The render pipelines of the five themes that are one full-screen fragment
// pass each: contour, math, helix, tide and space. They share the vertex
// function "contour_vertex" (one triangle made from the vertex index alone)
// and one construction step, so switching among them costs nothing: all five
// are built once, at start-up, and never change.
//
// The engine keeps no textures and does no per-frame work. The renderer picks
// the theme's pipeline (pipeline(theme)), binds the uniform block, the
// drawable size, the tint and - except for space - the field and window
// influence textures, adds the curve points for math and draws once per
// helix instance for helix.
//
// Construction looks every function up before it builds anything: one
// missing name fails with code -2, "Missing contour render shaders"; a
// pipeline GL refuses passes the GPU layer's error on unchanged.

#include <array>
#include <memory>
#include <string_view>

#include "platform/gpu/PixelFormat.h"
#include "settings/FluidTheme.h"
#include "themes/ThemeEngine.h"

namespace halcyonite {

namespace gpu {
class Device;
class Library;
class RenderPipelineState;
} // namespace gpu

class ContourTheme final : public ThemeEngine {
public:
    // One row per pipeline, in the order the engine builds them.
    struct PipelineRow {
        FluidTheme theme;
        std::string_view fragmentFunction;
    };
    static constexpr std::string_view vertexFunction = "contour_vertex";
    static constexpr std::array<PipelineRow, 5> pipelineRows{{
        {FluidTheme::contour, "contour_fragment"},
        {FluidTheme::math, "math_fragment"},
        {FluidTheme::helix, "helix_fragment"},
        {FluidTheme::tide, "tide_fragment"},
        {FluidTheme::space, "space_fragment"},
    }};

    // Throws ThemeEngineError (-2) or the GPU layer's error; leaves nothing
    // half built.
    ContourTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                 gpu::PixelFormat pixelFormat);

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

    const std::shared_ptr<gpu::RenderPipelineState>& renderPipeline() const { return pipelines_[0]; }
    const std::shared_ptr<gpu::RenderPipelineState>& mathRenderPipeline() const { return pipelines_[1]; }
    const std::shared_ptr<gpu::RenderPipelineState>& helixRenderPipeline() const { return pipelines_[2]; }
    const std::shared_ptr<gpu::RenderPipelineState>& tideRenderPipeline() const { return pipelines_[3]; }
    const std::shared_ptr<gpu::RenderPipelineState>& spaceRenderPipeline() const { return pipelines_[4]; }

    // The pipeline that draws `theme`, or null for a theme this engine does
    // not draw.
    std::shared_ptr<gpu::RenderPipelineState> pipeline(FluidTheme theme) const;

private:
    std::array<std::shared_ptr<gpu::RenderPipelineState>, pipelineRows.size()> pipelines_;
};

} // namespace halcyonite
