#include "themes/FieldPassTheme.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

FieldPassTheme::FieldPassTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                               gpu::PixelFormat pixelFormat, std::string_view vertexFunction,
                               std::string_view fragmentFunction, const ThemeEngineErrorText& missing)
    : renderPipeline_(ThemePipelineBuilder(std::move(device), std::move(library), pixelFormat)
                           .renderPipeline(vertexFunction, fragmentFunction, ThemeBlend::standard, missing))
{
}

void FieldPassTheme::updateResources(const SettingsSnapshot&)
{
    // Nothing follows the settings here: they all reach the shader through
    // the uniform block.
}

void FieldPassTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&, gpu::Size)
{
    // The theme draws straight from the shared field; it adds no passes.
}

} // namespace halcyonite
