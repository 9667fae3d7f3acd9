#pragma once
// The render pipelines of the five themes that are one full-screen fragment
// pass each: contour, math, helix, tide and space. They share the vertex
// function "contour_vertex" (one triangle made from the vertex index alone)
// and one construction step. Made for one theme (the one shown at start), the
// engine compiles only that theme's pipeline and each other one when it is
// first asked for, since every compile is a start-up cost on software GL;
// made without one, it compiles all five at once. A pipeline, once built,
// never changes; one let go (its theme long left) is built again when next
// asked for.
//
// The engine keeps no textures. Its one per-frame pass is tide's: the
// kernel tide_shore, built with tide's pipeline, works out each column's
// waterline into a buffer of one vec2 a column, which tide's fragment
// function reads at buffer 3 (the waterline depends on the column alone, so
// a pixel no longer repeats its four noise values). The renderer picks the
// theme's pipeline (pipeline(theme)), binds the uniform block, the drawable
// size, the tint and - except for space - the field and window influence
// textures, adds the curve points for math and tide's waterline, and draws
// once per helix instance for helix.
//
// Construction looks every function up (tide_shore too) before it builds
// anything: one missing name fails with code -2, "Missing contour render shaders". A
// pipeline GL refuses passes the GPU layer's error on unchanged: from the
// construction for the pipelines built then, from pipeline(theme) for one
// built on first use (asked again, it tries again).

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gpu/PixelFormat.h"
#include "settings/Theme.h"
#include "themes/ThemeEngine.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

namespace gpu {
class Buffer;
class ComputePipelineState;
class Device;
class Function;
class Library;
class RenderPipelineState;
} // namespace gpu

class ContourTheme final : public ThemeEngine {
public:
    // One row per pipeline, in the order the engine builds them.
    struct PipelineRow {
        Theme theme;
        std::string_view fragmentFunction;
    };
    static constexpr std::string_view vertexFunction = "contour_vertex";
    static constexpr std::string_view tideWaterlineFunction = "tide_shore";
    static constexpr std::array<PipelineRow, 5> pipelineRows{{
        {Theme::contour, "contour_fragment"},
        {Theme::math, "math_fragment"},
        {Theme::helix, "helix_fragment"},
        {Theme::tide, "tide_fragment"},
        {Theme::space, "space_fragment"},
    }};

    // Throws ThemeEngineError (-2) or the GPU layer's error; leaves nothing
    // half built. With `firstTheme`, only that theme's pipeline is built now.
    ContourTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                 gpu::PixelFormat pixelFormat, std::optional<Theme> firstTheme = std::nullopt);

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;
    // Tide's waterline of every column of `drawableSize` (tide's pipeline
    // built first); nothing when its buffer cannot be made.
    void encodeTideWaterline(gpu::ComputeCommandEncoder& encoder, const SimulationUniforms& uniforms,
                             gpu::Size drawableSize);
    // What the last encodeTideWaterline wrote; null before one.
    const std::shared_ptr<gpu::Buffer>& tideWaterline() const { return tideWaterline_; }

    // The pipeline that draws `theme`, built now when it was not yet; null
    // for a theme this engine does not draw. Throws the GPU layer's error
    // when GL refuses it. Render thread (or the thread that made the engine).
    std::shared_ptr<gpu::RenderPipelineState> pipeline(Theme theme) const;
    // Whether the pipeline of `theme` has been built.
    bool isBuilt(Theme theme) const;
    bool isAnyBuilt() const;
    // Lets the pipeline of `theme` go; pipeline(theme) builds it again.
    void releasePipeline(Theme theme);

private:
    std::shared_ptr<gpu::RenderPipelineState> build(std::size_t row) const;

    ThemePipelineBuilder builder_;
    // contour_vertex, then each row's fragment function, then tide_shore.
    std::vector<std::shared_ptr<gpu::Function>> functions_;
    mutable std::array<std::shared_ptr<gpu::RenderPipelineState>, pipelineRows.size()> pipelines_;
    mutable std::shared_ptr<gpu::ComputePipelineState> tideShore_; // with tide's pipeline
    std::shared_ptr<gpu::Buffer> tideWaterline_;
};

} // namespace halcyonite
