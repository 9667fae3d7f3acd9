#pragma once
// Rings that spread from the cursor (and, under autopilot, from the points it
// wanders through).
//
// The whole theme is one full-screen fragment pass over the shared field
// ("pulse_vertex" makes the triangle, "pulse_fragment" the picture): the
// engine holds that one render pipeline, built once at start-up, and nothing
// else. Every setting reaches the shader through the uniform block, so there
// are no textures to follow and no per-frame work. The renderer binds the
// field, force, window influence and cursor influence textures and draws three
// vertices.
//
// A library without either function fails construction with code -71, "Missing
// pulse render shaders"; a pipeline GL refuses passes the GPU layer's error on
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

class PulseTheme final : public ThemeEngine {
public:
    static constexpr std::string_view vertexFunction = "pulse_vertex";
    static constexpr std::string_view fragmentFunction = "pulse_fragment";

    // Throws ThemeEngineError (-71) or the GPU layer's error.
    PulseTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
               gpu::PixelFormat pixelFormat);

    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms) override;

    const std::shared_ptr<gpu::RenderPipelineState>& renderPipeline() const { return m_renderPipeline; }

private:
    std::shared_ptr<gpu::RenderPipelineState> m_renderPipeline;
};

} // namespace halcyonite
