#pragma once
// The one recipe every theme engine builds its pipelines by: look each named
// function up in the shader library, fail with the engine's own error when
// one is missing, and make render pipelines that blend onto the drawable as
// the theme needs (ThemeBlend) and compute pipelines as they are.
//
//     ThemePipelineBuilder build(device, library, pixelFormat);
//     renderPipeline = build.renderPipeline("smoke_vertex", "smoke_fragment",
//                                           ThemeBlend::standard,
//                                           themeEngineErrors::smokeShaders);
//
// An engine that must find all its functions before building anything (the
// contour engine) calls requireFunctions first and builds from the result.
// A pipeline GL refuses throws the GPU layer's error unchanged. Runs once, at
// start-up; nothing here is used per frame.

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gpu/PixelFormat.h"
#include "themes/ThemeBlend.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {

namespace gpu {
class ComputePipelineState;
class Device;
class Function;
class Library;
class RenderPipelineState;
} // namespace gpu

class ThemePipelineBuilder {
public:
    ThemePipelineBuilder(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                         gpu::PixelFormat pixelFormat);

    // Every function of `names`, in order; throws missingShaders(`missing`)
    // when the library lacks any of them.
    std::vector<std::shared_ptr<gpu::Function>> requireFunctions(std::initializer_list<std::string_view> names,
                                                                 const ThemeEngineErrorText& missing) const;

    // Looks up both functions (missing either: missingShaders(`missing`)),
    // then builds the pipeline.
    std::shared_ptr<gpu::RenderPipelineState> renderPipeline(std::string_view vertex, std::string_view fragment,
                                                             ThemeBlend blend,
                                                             const ThemeEngineErrorText& missing) const;
    // Builds from functions already looked up.
    std::shared_ptr<gpu::RenderPipelineState> renderPipeline(std::shared_ptr<gpu::Function> vertex,
                                                             std::shared_ptr<gpu::Function> fragment,
                                                             ThemeBlend blend) const;

    // A compute pipeline; a missing function throws missingFunction(`missing`,
    // name): the row's text followed by the function's name.
    std::shared_ptr<gpu::ComputePipelineState> computePipeline(std::string_view name,
                                                               const ThemeEngineErrorText& missing) const;

    gpu::PixelFormat pixelFormat() const { return pixelFormat_; }
    const std::shared_ptr<gpu::Device>& device() const { return device_; }
    const std::shared_ptr<gpu::Library>& library() const { return library_; }

private:
    std::shared_ptr<gpu::Device> device_;
    std::shared_ptr<gpu::Library> library_;
    gpu::PixelFormat pixelFormat_;
};

} // namespace halcyonite
