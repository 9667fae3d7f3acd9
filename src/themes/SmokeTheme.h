#pragma once
// A drifting body of smoke with fine particles, stirred by the shared field.
//
// The whole theme is one full-screen fragment pass over the shared field
// ("smoke_vertex" makes the triangle, "smoke_fragment" the picture): the
// engine holds that one render pipeline, built once at start-up, and nothing
// else. Every setting reaches the shader through the uniform block, so there
// are no textures to follow and no per-frame work. The renderer binds the
// field, force and window influence textures and draws three vertices.
//
// A library without either function fails construction with code -21, "Missing
// smoke render shaders"; a pipeline GL refuses passes the GPU layer's error on
// unchanged.

#include <memory>
#include <string_view>

#include "platform/gpu/PixelFormat.h"
#include "themes/ThemeEngine.h"

namespace halcyonite {

namespace gpu {
class Device;
class Library;
class RenderPipelineState;
} // namespace gpu

class SmokeTheme final : public ThemeEngine {
public:
    static constexpr std::string_view vertexFunction = "smoke_vertex";
    static constexpr std::string_view fragmentFunction = "smoke_fragment";

    // Throws ThemeEngineError (-21) or the GPU layer's error.
    SmokeTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
               gpu::PixelFormat pixelFormat);

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms) override;

    const std::shared_ptr<gpu::RenderPipelineState>& renderPipeline() const { return m_renderPipeline; }

private:
    std::shared_ptr<gpu::RenderPipelineState> m_renderPipeline;
};

} // namespace halcyonite
