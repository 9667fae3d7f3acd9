#include "themes/GlyphTheme.h"

#include <QImage>

#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "themes/FallbackTexture.h"
#include "themes/GlyphPicture.h"
#include "themes/TextureUpload.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

namespace {

// The key before anything was drawn: an empty emoji, so the first glyph frame
// of any real choice draws.
GlyphKey initialKey()
{
    GlyphKey key;
    key.source = GlyphItemSource::emoji;
    key.shape = GlyphShapePreset::circle;
    key.letter = QStringLiteral("A");
    return key;
}

} // namespace

GlyphTheme::GlyphTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                       gpu::PixelFormat pixelFormat)
    : device_(device),
      renderPipeline_(ThemePipelineBuilder(device, std::move(library), pixelFormat)
                           .renderPipeline(vertexFunction, fragmentFunction, ThemeBlend::standard,
                                           themeEngineErrors::glyphShaders)),
      glyphTexture_(makeFallbackTexture(*device, kFallbackOpaqueWhite)),
      currentKey_(initialKey())
{
    if (!glyphTexture_)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::glyphFallback);
}

void GlyphTheme::updateResources(const SettingsSnapshot& settings)
{
    GlyphKey key = GlyphKey::from(settings);
    if (key == currentKey_)
        return;
    currentKey_ = std::move(key);
    const QImage picture = makeGlyphImage(glyphTextureSize, currentKey_);
    if (picture.isNull())
        return;
    if (auto texture = makeRGBATexture(picture, *device_)) {
        texture->label = "glyph picture";
        glyphTexture_ = std::move(texture);
    }
}

void GlyphTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&, gpu::Size)
{
    // The swarm is drawn from the shared field; it adds no passes of its own.
}

} // namespace halcyonite
