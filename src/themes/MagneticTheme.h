#pragma once
// Iron filings that line up along the field of a magnet held at the cursor,
// bent by the shared field's wake.
//
// One pass over the shared field (FieldPassTheme): "magnetic_vertex" makes the
// triangle, "magnetic_fragment" draws classic filings and
// "magnetic_real_world_fragment" real-world ones; the renderer binds the
// field, force, window influence and cursor influence textures. Each mode has
// a pipeline of its own, because the software rasteriser works out both sides
// of every `if` for every pixel: one function for both drew the real-world
// filings' work under every classic one. renderPipeline() is the pipeline of
// the mode last passed to updateResources (classic until then); the
// real-world one is built when first asked for, and a pipeline GL refuses
// throws the GPU layer's error from there (asked again, it tries again). A
// library without any of the three functions fails construction with code
// -31, "Missing magnetic render shaders".

#include <memory>
#include <string_view>
#include <vector>

#include "settings/ThemeOptions.h"
#include "themes/FieldPassTheme.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

class MagneticTheme final : public FieldPassTheme {
public:
    static constexpr std::string_view vertexFunction = "magnetic_vertex";
    static constexpr std::string_view fragmentFunction = "magnetic_fragment";
    static constexpr std::string_view realWorldFragmentFunction = "magnetic_real_world_fragment";

    // Throws ThemeEngineError (-31) or the GPU layer's error.
    MagneticTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                  gpu::PixelFormat pixelFormat);

    void updateResources(const SettingsSnapshot& settings) override;
    std::shared_ptr<gpu::RenderPipelineState> renderPipeline() const;

private:
    ThemePipelineBuilder builder_;
    std::vector<std::shared_ptr<gpu::Function>> realWorldFunctions_; // vertex, fragment
    mutable std::shared_ptr<gpu::RenderPipelineState> realWorldPipeline_;
    MagneticMode mode_ = MagneticMode::classic;
};

} // namespace halcyonite
