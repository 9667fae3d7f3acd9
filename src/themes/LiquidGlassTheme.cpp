#include "themes/LiquidGlassTheme.h"

#include <QImage>

#include <algorithm>

#include "platform/ImageFileGuard.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "settings/SettingsSnapshot.h"
#include "themes/FallbackTexture.h"
#include "themes/LiquidGlassSymbolMask.h"
#include "themes/TextureUpload.h"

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
    : PipelineTheme(std::move(device), library, pixelFormat, vertexFunction, fragmentFunction, ThemeBlend::standard,
                    themeEngineErrors::liquidGlassShaders),
      imageTexture_(requireFallbackTexture(kFallbackTransparent, themeEngineErrors::liquidGlassFallback)),
      symbolTexture_(imageTexture_),
      loader_(largestImageSide(*this->device()))
{}

LiquidGlassTheme::~LiquidGlassTheme() = default;

void LiquidGlassTheme::updateResources(const SettingsSnapshot& settings)
{
    updateImage(settings.liquidGlass.imagePath);
    updateSymbol(settings.liquidGlass.lensSFSymbol);
}

void LiquidGlassTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&,
                                        gpu::Size)
{
    // The glass is drawn from the shared field; it adds no passes of its own.
}

bool LiquidGlassTheme::finishLoadingImage(std::chrono::milliseconds timeout)
{
    const bool settled = loader_.waitUntilSettled(timeout);
    showDecodedImage();
    return settled;
}

void LiquidGlassTheme::updateImage(const QString& path)
{
    if (path != imagePath_) {
        imagePath_ = path;
        if (path.isEmpty()) {
            loader_.cancel();
            showNoImage();
        } else {
            loader_.request(path);
        }
    }
    showDecodedImage();
}

void LiquidGlassTheme::showDecodedImage()
{
    auto decoded = loader_.takeDecoded();
    if (!decoded || decoded->path != imagePath_)
        return;
    auto texture = decoded->image.isNull() ? nullptr : makeRGBATexture(decoded->image, *device());
    if (!texture) {
        showNoImage();
        return;
    }
    texture->label = "liquid glass image";
    imageSize_ = {float(texture->width()), float(texture->height())};
    imageTexture_ = std::move(texture);
}

void LiquidGlassTheme::showNoImage()
{
    // Where even a blank texture cannot be made the old one stays; the size
    // says there is no picture either way.
    if (auto blank = makeFallbackTexture(*device(), kFallbackTransparent))
        imageTexture_ = std::move(blank);
    imageSize_ = {0.0f, 0.0f};
}

void LiquidGlassTheme::updateSymbol(const QString& name)
{
    if (name == currentSymbolName_)
        return;
    currentSymbolName_ = name;
    const QImage mask = makeLensSymbolMask(name);
    auto texture = mask.isNull() ? nullptr : makeRGBATexture(mask, *device());
    if (!texture)
        texture = makeFallbackTexture(*device(), kFallbackTransparent);
    if (texture) {
        texture->label = "liquid glass lens symbol";
        symbolTexture_ = std::move(texture);
    }
}

} // namespace halcyonite
