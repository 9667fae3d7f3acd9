/*
 * Chooses between two pipelines by the mode stored at the last settings update: the base class
 * supplies one, and the real-world one is built here on first use and kept.
 */
#include "themes/MagneticTheme.h"

#include "platform/gpu/RenderPipelineState.h"
#include "settings/SettingsSnapshot.h"

namespace halcyonite {

// The base is initialised first and is passed both pointers unmoved, because builder_ then moves
// from them; realWorldFunctions_ in turn needs builder_ to exist.
MagneticTheme::MagneticTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                             gpu::PixelFormat pixelFormat)
    : FieldPassTheme(device, library, pixelFormat, vertexFunction, fragmentFunction,
                     themeEngineErrors::magneticShaders),
      builder_(std::move(device), std::move(library), pixelFormat),
      realWorldFunctions_(builder_.requireFunctions({vertexFunction, realWorldFragmentFunction},
                                                    themeEngineErrors::magneticShaders))
{}

void MagneticTheme::updateResources(const SettingsSnapshot& settings)
{
    mode_ = settings.magnetic.mode;
}

std::shared_ptr<gpu::RenderPipelineState> MagneticTheme::renderPipeline() const
{
    if (mode_ != MagneticMode::realWorld)
        return FieldPassTheme::renderPipeline();
    if (!realWorldPipeline_)
        realWorldPipeline_ =
            builder_.renderPipeline(realWorldFunctions_[0], realWorldFunctions_[1], ThemeBlend::standard);
    return realWorldPipeline_;
}

} // namespace halcyonite
