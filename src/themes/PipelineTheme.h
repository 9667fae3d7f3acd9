#pragma once
// A theme engine that draws with one render pipeline of its own: built once,
// at start-up, from the engine's vertex and fragment functions and the blend
// its theme needs (ThemePipelineBuilder), before anything else the engine
// makes. It also keeps the device it was made on, for the textures and
// buffers the engine makes later, and makes the fallback texture an engine
// samples until its real content exists.
//
// A library without either function fails construction with the engine's
// own error; a pipeline GL refuses passes the GPU layer's error on unchanged.
// What an engine holds beyond that (textures, kernels, per-frame work) is its
// own.

#include <memory>
#include <string_view>

#include "platform/gpu/PixelFormat.h"
#include "themes/FallbackTexture.h"
#include "themes/ThemeBlend.h"
#include "themes/ThemeEngine.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {

namespace gpu {
class Device;
class Library;
class RenderPipelineState;
class Texture;
} // namespace gpu

class PipelineTheme : public ThemeEngine {
public:
    const std::shared_ptr<gpu::RenderPipelineState>& renderPipeline() const { return renderPipeline_; }

protected:
    // Throws ThemeEngineError::missingShaders(`missing`) or the GPU layer's
    // error. `library` stays the caller's, for the engine's kernels.
    PipelineTheme(std::shared_ptr<gpu::Device> device, const std::shared_ptr<gpu::Library>& library,
                  gpu::PixelFormat pixelFormat, std::string_view vertexFunction, std::string_view fragmentFunction,
                  ThemeBlend blend, const ThemeEngineErrorText& missing);

    const std::shared_ptr<gpu::Device>& device() const { return device_; }

    // A new fallback texture of `pixel`; throws
    // ThemeEngineError::fallbackTexture(`error`) when the device cannot make
    // one, as every engine does at construction.
    std::shared_ptr<gpu::Texture> requireFallbackTexture(RGBAPixel pixel, const ThemeEngineErrorText& error) const;

private:
    std::shared_ptr<gpu::Device> device_;
    std::shared_ptr<gpu::RenderPipelineState> renderPipeline_;
};

} // namespace halcyonite
