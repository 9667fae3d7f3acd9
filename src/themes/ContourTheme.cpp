#include "themes/ContourTheme.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

namespace {

using Pipelines = std::array<std::shared_ptr<gpu::RenderPipelineState>, ContourTheme::pipelineRows.size()>;

// All six functions are found first, so a library missing any one of them
// fails before a single pipeline is compiled; a pipeline that fails to build
// drops the ones already made with the local array.
Pipelines buildPipelines(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                         gpu::PixelFormat pixelFormat)
{
    const ThemePipelineBuilder build(std::move(device), std::move(library), pixelFormat);
    const auto& rows = ContourTheme::pipelineRows;
    const auto functions = build.requireFunctions({ContourTheme::vertexFunction, rows[0].fragmentFunction,
                                                   rows[1].fragmentFunction, rows[2].fragmentFunction,
                                                   rows[3].fragmentFunction, rows[4].fragmentFunction},
                                                  themeEngineErrors::contourShaders);
    Pipelines pipelines;
    for (std::size_t i = 0; i < rows.size(); ++i)
        pipelines[i] = build.renderPipeline(functions[0], functions[i + 1], ThemeBlend::sourceAlphaWeightedAlpha);
    return pipelines;
}

} // namespace

ContourTheme::ContourTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                           gpu::PixelFormat pixelFormat)
    : pipelines_(buildPipelines(std::move(device), std::move(library), pixelFormat))
{
}

void ContourTheme::updateResources(const SettingsSnapshot&)
{
    // Nothing follows the settings here: every value reaches the shaders
    // through the uniform block.
}

void ContourTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&, gpu::Size)
{
    // These themes draw straight from the shared field; they add no passes.
}

std::shared_ptr<gpu::RenderPipelineState> ContourTheme::pipeline(FluidTheme theme) const
{
    for (std::size_t i = 0; i < pipelineRows.size(); ++i)
        if (pipelineRows[i].theme == theme)
            return pipelines_[i];
    return nullptr;
}

} // namespace halcyonite
