/*
 * Looks functions up by name in the library and hands them to the device to be made into
 * pipelines. The name-based renderPipeline goes through requireFunctions and then the overload
 * taking functions, so a missing shader is reported before the device is asked for anything. The
 * builder's members stay unchanged after construction.
 */
#include "themes/ThemePipelineBuilder.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"

namespace halcyonite {

ThemePipelineBuilder::ThemePipelineBuilder(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                                           gpu::PixelFormat pixelFormat)
    : device_(std::move(device)), library_(std::move(library)), pixelFormat_(pixelFormat)
{}

std::vector<std::shared_ptr<gpu::Function>>
ThemePipelineBuilder::requireFunctions(std::initializer_list<std::string_view> names,
                                       const ThemeEngineErrorText& missing) const
{
    std::vector<std::shared_ptr<gpu::Function>> functions;
    functions.reserve(names.size());
    for (std::string_view name : names) {
        // A null library counts as one that lacks the function, so it ends in the engine's own
        // error.
        auto function = library_ ? library_->makeFunction(name) : nullptr;
        // The first missing name stops the search, and the functions already found are released as
        // the exception leaves.
        if (!function)
            throw ThemeEngineError::missingShaders(missing);
        functions.push_back(std::move(function));
    }
    return functions;
}

std::shared_ptr<gpu::RenderPipelineState>
ThemePipelineBuilder::renderPipeline(std::string_view vertex, std::string_view fragment, ThemeBlend blend,
                                     const ThemeEngineErrorText& missing) const
{
    auto functions = requireFunctions({vertex, fragment}, missing);
    return renderPipeline(std::move(functions[0]), std::move(functions[1]), blend);
}

std::shared_ptr<gpu::RenderPipelineState> ThemePipelineBuilder::renderPipeline(std::shared_ptr<gpu::Function> vertex,
                                                                               std::shared_ptr<gpu::Function> fragment,
                                                                               ThemeBlend blend) const
{
    gpu::RenderPipelineDescriptor descriptor;
    // The label reads both names, so it has to be made before the two pointers are moved into the
    // descriptor.
    descriptor.label = vertex->name() + " + " + fragment->name();
    descriptor.vertexFunction = std::move(vertex);
    descriptor.fragmentFunction = std::move(fragment);
    descriptor.colorAttachment = themeColorAttachment(pixelFormat_, blend);
    return device_->makeRenderPipelineState(descriptor);
}

std::shared_ptr<gpu::ComputePipelineState>
ThemePipelineBuilder::computePipeline(std::string_view name, const ThemeEngineErrorText& missing) const
{
    auto function = library_ ? library_->makeFunction(name) : nullptr;
    // Unlike the render lookup, this error carries the function's name, which tells apart kernels
    // that share one table row.
    if (!function)
        throw ThemeEngineError::missingFunction(missing, name);
    return device_->makeComputePipelineState(std::move(function));
}

} // namespace halcyonite
