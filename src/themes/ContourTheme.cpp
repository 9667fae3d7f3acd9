#include "themes/ContourTheme.h"

#include <algorithm>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "render/SimulationUniforms.h"

namespace halcyonite {

namespace {

// All seven functions are found first, so a library missing any one of them
// fails before a single pipeline is compiled.
std::vector<std::shared_ptr<gpu::Function>> requireAll(const ThemePipelineBuilder& build)
{
    const auto& rows = ContourTheme::pipelineRows;
    return build.requireFunctions({ContourTheme::vertexFunction, rows[0].fragmentFunction, rows[1].fragmentFunction,
                                   rows[2].fragmentFunction, rows[3].fragmentFunction, rows[4].fragmentFunction,
                                   ContourTheme::tideWaterlineFunction},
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
    auto pipeline = builder_.renderPipeline(functions_[0], functions_[row + 1], ThemeBlend::sourceAlphaWeightedAlpha);
    // Tide draws nothing without its waterline: the kernel is built with
    // the pipeline, after it (a fragment function GL refuses is the error
    // said), and a kernel that fails leaves the pipeline unbuilt too.
    if (pipelineRows[row].theme == Theme::tide && !tideShore_)
        tideShore_ = builder_.device()->makeComputePipelineState(functions_.back());
    return pipeline;
}

void ContourTheme::updateResources(const SettingsSnapshot&)
{
    // Nothing follows the settings here: every value reaches the shaders
    // through the uniform block.
}

void ContourTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&,
                                    gpu::Size)
{
    // These themes draw straight from the shared field; tide's one pass is
    // encodeTideWaterline.
}

void ContourTheme::encodeTideWaterline(gpu::ComputeCommandEncoder& encoder, const SimulationUniforms& uniforms,
                                       gpu::Size drawableSize)
{
    if (!tideShore_ || drawableSize.width == 0)
        return;
    // Grown to the widest drawable drawn (the preview's and each display's
    // frames take turns), never shrunk.
    const std::size_t length = std::size_t{drawableSize.width} * sizeof(UniformFloat2);
    if (!tideWaterline_ || tideWaterline_->length() < length) {
        tideWaterline_ = builder_.device()->makeBuffer(length, gpu::StorageMode::gpuOnly);
        if (!tideWaterline_)
            return;
    }
    encoder.setComputePipelineState(tideShore_);
    encoder.setValue(uniforms, 0);
    encoder.setValue(UniformFloat2{float(drawableSize.width), float(drawableSize.height)}, 1);
    encoder.setBuffer(tideWaterline_, 0, 3);
    encoder.dispatchThreads({drawableSize.width, 1, 1}, {64, 1, 1});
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
    if (theme == Theme::tide) {
        tideShore_.reset();
        tideWaterline_.reset();
    }
}

} // namespace halcyonite
