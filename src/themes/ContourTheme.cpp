#include "themes/ContourTheme.h"

#include <algorithm>

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"

namespace halcyonite {

namespace {

// All six functions are found first, so a library missing any one of them
// fails before a single pipeline is compiled.
std::vector<std::shared_ptr<gpu::Function>> requireAll(const ThemePipelineBuilder& build)
{
    const auto& rows = ContourTheme::pipelineRows;
    return build.requireFunctions({ContourTheme::vertexFunction, rows[0].fragmentFunction, rows[1].fragmentFunction,
                                   rows[2].fragmentFunction, rows[3].fragmentFunction, rows[4].fragmentFunction},
                                  themeEngineErrors::contourShaders);
}

} // namespace

ContourTheme::ContourTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                           gpu::PixelFormat pixelFormat, std::optional<Theme> firstTheme)
    : builder_(std::move(device), std::move(library), pixelFormat), functions_(requireAll(builder_))
{
    // A pipeline that fails to build drops the ones already made with the
    // engine, which is never finished.
    for (std::size_t i = 0; i < pipelineRows.size(); ++i)
        if (!firstTheme || pipelineRows[i].theme == *firstTheme)
            pipelines_[i] = build(i);
}

std::shared_ptr<gpu::RenderPipelineState> ContourTheme::build(std::size_t row) const
{
    return builder_.renderPipeline(functions_[0], functions_[row + 1], ThemeBlend::sourceAlphaWeightedAlpha);
}

void ContourTheme::updateResources(const SettingsSnapshot&)
{
    // Nothing follows the settings here: every value reaches the shaders
    // through the uniform block.
}

void ContourTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&,
                                    gpu::Size)
{
    // These themes draw straight from the shared field; they add no passes.
}

std::shared_ptr<gpu::RenderPipelineState> ContourTheme::pipeline(Theme theme) const
{
    for (std::size_t i = 0; i < pipelineRows.size(); ++i) {
        if (pipelineRows[i].theme != theme)
            continue;
        if (!pipelines_[i])
            pipelines_[i] = build(i);
        return pipelines_[i];
    }
    return nullptr;
}

bool ContourTheme::isBuilt(Theme theme) const
{
    for (std::size_t i = 0; i < pipelineRows.size(); ++i)
        if (pipelineRows[i].theme == theme)
            return pipelines_[i] != nullptr;
    return false;
}

bool ContourTheme::isAnyBuilt() const
{
    return std::any_of(pipelines_.begin(), pipelines_.end(), [](const auto& built) { return built != nullptr; });
}

void ContourTheme::releasePipeline(Theme theme)
{
    for (std::size_t i = 0; i < pipelineRows.size(); ++i)
        if (pipelineRows[i].theme == theme)
            pipelines_[i].reset();
}

} // namespace halcyonite
