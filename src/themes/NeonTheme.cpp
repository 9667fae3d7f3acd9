#include "themes/NeonTheme.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "settings/SettingsSnapshot.h"
#include "themes/FallbackTexture.h"
#include "themes/SignText.h"
#include "themes/TextureUpload.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

NeonTheme::NeonTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                     gpu::PixelFormat pixelFormat)
    : m_device(device)
{
    m_renderPipeline = ThemePipelineBuilder(device, std::move(library), pixelFormat)
                           .renderPipeline(vertexFunction, fragmentFunction, ThemeBlend::sourceAlphaWeightedAlpha,
                                           themeEngineErrors::neonShaders);
    m_textTexture = makeFallbackTexture(*m_device);
    if (!m_textTexture)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::neonFallback);
}

void NeonTheme::updateResources(const SettingsSnapshot& settings)
{
    const NeonParameters& neon = settings.neon;
    TextKey key{SignText::prepare(neon.text), neon.fontName, neon.fontSize};
    if (key == m_currentKey)
        return;
    m_currentKey = std::move(key); // first: a sign that cannot be drawn is not retried every frame
    ++m_drawCount;
    const QImage sign = SignText::draw(SignText::width, SignText::height, m_currentKey.fontName, m_currentKey.text,
                                       m_currentKey.fontSize);
    if (sign.isNull())
        return;
    if (auto texture = makeRGBATexture(sign, *m_device))
        m_textTexture = std::move(texture);
}

void NeonTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&)
{
    // The sign adds no passes of its own.
}

} // namespace halcyonite
