/*
 * Builds an engine's render pipeline during construction and keeps the device for textures made
 * later. Failures leave as exceptions, so a constructed engine has passed the pipeline step.
 */
#include "themes/PipelineTheme.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

// device_ is declared before renderPipeline_ and so is set first; the builder must read the
// member, since the parameter is already moved from.
PipelineTheme::PipelineTheme(std::shared_ptr<gpu::Device> device, const std::shared_ptr<gpu::Library>& library,
                             gpu::PixelFormat pixelFormat, std::string_view vertexFunction,
                             std::string_view fragmentFunction, ThemeBlend blend, const ThemeEngineErrorText& missing)
    : device_(std::move(device)),
      renderPipeline_(ThemePipelineBuilder(device_, library, pixelFormat)
                          .renderPipeline(vertexFunction, fragmentFunction, blend, missing))
{}

std::shared_ptr<gpu::Texture> PipelineTheme::requireFallbackTexture(RGBAPixel pixel,
                                                                    const ThemeEngineErrorText& error) const
{
    auto texture = makeFallbackTexture(*device_, pixel);
    // Throwing here lets a derived constructor use the result directly in its initialiser list.
    if (!texture)
        throw ThemeEngineError::fallbackTexture(error);
    return texture;
}

} // namespace halcyonite
