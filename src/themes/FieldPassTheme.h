#pragma once
// A theme drawn in one full-screen fragment pass straight over the shared
// field: its vertex function makes the triangle, its fragment function the
// picture. The engine holds that one render pipeline (PipelineTheme), built
// once at start-up, and nothing else. Every setting reaches the shader through the
// uniform block, so there are no textures to follow and no per-frame work;
// the renderer binds the shared field's textures and draws three vertices.
//
// A library without either function fails construction with the theme's own
// error; a pipeline GL refuses passes the GPU layer's error on unchanged.

#include <memory>
#include <string_view>
#include <utility>

#include "themes/PipelineTheme.h"

namespace halcyonite {

class FieldPassTheme : public PipelineTheme {
public:
    void updateResources(const SettingsSnapshot& settings) override;
    void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                          const SimulationUniforms& uniforms, gpu::Size drawableSize) override;

protected:
    // Throws ThemeEngineError::missingShaders(`missing`) or the GPU layer's error.
    FieldPassTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                   gpu::PixelFormat pixelFormat, std::string_view vertexFunction, std::string_view fragmentFunction,
                   const ThemeEngineErrorText& missing)
        : PipelineTheme(std::move(device), library, pixelFormat, vertexFunction, fragmentFunction, ThemeBlend::standard,
                        missing)
    {}
};

} // namespace halcyonite
