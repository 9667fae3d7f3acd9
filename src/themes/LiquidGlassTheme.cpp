#include "themes/LiquidGlassTheme.h"

#include <QImage>

#include <algorithm>

#include "platform/ImageFileGuard.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "settings/SettingsSnapshot.h"
#include "themes/FallbackTexture.h"
#include "themes/LiquidGlassSymbolMask.h"
#include "themes/TextureUpload.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

namespace {

// The largest picture kept: what one texture can hold, and no more than the
// file guard decodes.
int largestImageSide(const gpu::Device& device)
{
    const auto deviceLimit = int(std::min<std::uint32_t>(device.limits().maxTextureSize, 1u << 15));
    return std::clamp(deviceLimit > 0 ? deviceLimit : platform::ImageFileGuard::defaultMaxSide, 1,
                      platform::ImageFileGuard::defaultMaxSide);
}

} // namespace

LiquidGlassTheme::LiquidGlassTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                                   gpu::PixelFormat pixelFormat)
    : m_device(device),
      m_renderPipeline(ThemePipelineBuilder(device, std::move(library), pixelFormat)
                           .renderPipeline(vertexFunction, fragmentFunction, ThemeBlend::standard,
                                           themeEngineErrors::liquidGlassShaders)),
      m_imageTexture(makeFallbackTexture(*device, kFallbackTransparent)),
      m_symbolTexture(m_imageTexture),
      m_loader(largestImageSide(*device))
{
    if (!m_imageTexture)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::liquidGlassFallback);
}

LiquidGlassTheme::~LiquidGlassTheme() = default;

void LiquidGlassTheme::updateResources(const SettingsSnapshot& settings)
{
    updateImage(settings.liquidGlass.imagePath);
    updateSymbol(settings.liquidGlass.lensSFSymbol);
}

void LiquidGlassTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&)
{
    // The glass is drawn from the shared field; it adds no passes of its own.
}

bool LiquidGlassTheme::finishLoadingImage(std::chrono::milliseconds timeout)
{
    const bool settled = m_loader.waitUntilSettled(timeout);
    showDecodedImage();
    return settled;
}

void LiquidGlassTheme::updateImage(const QString& path)
{
    if (path != m_imagePath) {
        m_imagePath = path;
        if (path.isEmpty()) {
            m_loader.cancel();
            showNoImage();
        } else {
            m_loader.request(path);
        }
    }
    showDecodedImage();
}

void LiquidGlassTheme::showDecodedImage()
{
    auto decoded = m_loader.takeDecoded();
    if (!decoded || decoded->path != m_imagePath)
        return;
    auto texture = decoded->image.isNull() ? nullptr : makeRGBATexture(decoded->image, *m_device);
    if (!texture) {
        showNoImage();
        return;
    }
    texture->label = "liquid glass image";
    m_imageSize = {float(texture->width()), float(texture->height())};
    m_imageTexture = std::move(texture);
}

void LiquidGlassTheme::showNoImage()
{
    // Where even a blank texture cannot be made the old one stays; the size
    // says there is no picture either way.
    if (auto blank = makeFallbackTexture(*m_device, kFallbackTransparent))
        m_imageTexture = std::move(blank);
    m_imageSize = {0.0f, 0.0f};
}

void LiquidGlassTheme::updateSymbol(const QString& name)
{
    if (name == m_currentSymbolName)
        return;
    m_currentSymbolName = name;
    const QImage mask = makeLensSymbolMask(name);
    auto texture = mask.isNull() ? nullptr : makeRGBATexture(mask, *m_device);
    if (!texture)
        texture = makeFallbackTexture(*m_device, kFallbackTransparent);
    if (texture) {
        texture->label = "liquid glass lens symbol";
        m_symbolTexture = std::move(texture);
    }
}

} // namespace halcyonite
