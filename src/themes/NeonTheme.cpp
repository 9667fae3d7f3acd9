#include "themes/NeonTheme.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "settings/SettingsSnapshot.h"
#include "themes/SignText.h"
#include "themes/TextureUpload.h"

namespace halcyonite {

NeonTheme::NeonTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                     gpu::PixelFormat pixelFormat)
    : PipelineTheme(std::move(device), library, pixelFormat, vertexFunction, fragmentFunction,
                    ThemeBlend::sourceAlphaWeightedAlpha, themeEngineErrors::neonShaders),
      textTexture_(requireFallbackTexture(kFallbackOpaqueWhite, themeEngineErrors::neonFallback))
{}

void NeonTheme::updateResources(const SettingsSnapshot& settings)
{
    const NeonParameters& neon = settings.neon;
    if (!hasPrepared_ || neon.text != preparedFrom_) {
        preparedFrom_ = neon.text;
        prepared_ = SignText::prepare(neon.text);
        hasPrepared_ = true;
    }
    TextKey key{prepared_, neon.fontName, neon.fontSize};
    if (key == currentKey_)
        return;
    currentKey_ = std::move(key); // first: a sign that cannot be drawn is not retried every frame
    ++drawCount_;
    const QImage sign =
        SignText::draw(SignText::width, SignText::height, currentKey_.fontName, currentKey_.text, currentKey_.fontSize);
    if (sign.isNull())
        return;
    if (auto texture = makeRGBATexture(sign, *device()))
        textTexture_ = std::move(texture);
}

void NeonTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&,
                                 gpu::Size)
{
    // The sign adds no passes of its own.
}

} // namespace halcyonite
