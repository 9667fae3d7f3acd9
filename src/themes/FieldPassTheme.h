#pragma once
// A theme drawn in one full-screen fragment pass straight over the shared
// field: its vertex function makes the triangle, its fragment function the
// picture. The engine holds that one render pipeline, built once at
// start-up, and nothing else. Every setting reaches the shader through the
// uniform block, so there are no textures to follow and no per-frame work;
// the renderer binds the shared field's textures and draws three vertices.
//
// A library without either function fails construction with the theme's own
// error; a pipeline GL refuses passes the GPU layer's error on unchanged.

#include <memory>
#include <string_view>

#include "platform/gpu/PixelFormat.h"
#include "themes/ThemeEngine.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {

namespace gpu {
class Device;
class Library;
class RenderPipelineState;
} // namespace gpu

class FieldPassTheme : public ThemeEngine {
public:
    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

    const std::shared_ptr<gpu::RenderPipelineState>& renderPipeline() const { return renderPipeline_; }

protected:
    // Throws ThemeEngineError::missingShaders(`missing`) or the GPU layer's error.
    FieldPassTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                   gpu::PixelFormat pixelFormat, std::string_view vertexFunction, std::string_view fragmentFunction,
                   const ThemeEngineErrorText& missing);

private:
    std::shared_ptr<gpu::RenderPipelineState> renderPipeline_;
};

} // namespace halcyonite
