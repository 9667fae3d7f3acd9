#include "themes/NetTheme.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

NetTheme::NetTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                   gpu::PixelFormat pixelFormat)
    : m_renderPipeline(ThemePipelineBuilder(std::move(device), std::move(library), pixelFormat)
                           .renderPipeline(vertexFunction, fragmentFunction, ThemeBlend::standard,
                                           themeEngineErrors::netShaders))
{
}

void NetTheme::updateResources(const SettingsSnapshot&)
{
    // Nothing follows the settings here: they all reach the shader through
    // the uniform block.
}

void NetTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&)
{
    // The theme draws straight from the shared field; it adds no passes.
}

} // namespace halcyonite
