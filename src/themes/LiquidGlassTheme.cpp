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

// Every function is found first, so a library missing any one of them fails
// before anything is built.
std::vector<std::shared_ptr<gpu::Function>> requireAll(const ThemePipelineBuilder& build)
{
    const auto& rows = LiquidGlassTheme::pipelineRows;
    std::vector<std::shared_ptr<gpu::Function>> functions =
        build.requireFunctions({LiquidGlassTheme::vertexFunction}, themeEngineErrors::liquidGlassShaders);
    for (const auto& row : rows) {
        auto found = build.requireFunctions({row.fragmentFunction}, themeEngineErrors::liquidGlassShaders);
        functions.push_back(std::move(found.front()));
    }
    return functions;
}

std::shared_ptr<gpu::Texture> requireTransparentTexture(gpu::Device& device)
{
    auto texture = makeFallbackTexture(device, kFallbackTransparent);
    if (!texture)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::liquidGlassFallback);
    return texture;
}

// Every lens over both, so the search below always finds its row.
constexpr bool everyLensHasItsRows()
{
    std::size_t found = 0;
    for (bool overPicture : {false, true}) {
        for (const auto& row : LiquidGlassTheme::pipelineRows)
            found += !row.lens && row.overPicture == overPicture;
        for (const auto& lens : EnumTraits<LiquidGlassLensShape>::cases)
            for (const auto& row : LiquidGlassTheme::pipelineRows)
                found += row.lens == lens.value && row.overPicture == overPicture;
    }
    return found == LiquidGlassTheme::pipelineRows.size()
        && found == 2 * (EnumTraits<LiquidGlassLensShape>::cases.size() + 1);
}
static_assert(everyLensHasItsRows());

} // namespace

LiquidGlassTheme::LiquidGlassTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                                   gpu::PixelFormat pixelFormat)
    : builder_(std::move(device), std::move(library), pixelFormat),
      functions_(requireAll(builder_)),
      imageTexture_(requireTransparentTexture(*builder_.device())),
      symbolTexture_(imageTexture_),
      loader_(largestImageSide(*builder_.device()))
{}

LiquidGlassTheme::~LiquidGlassTheme() = default;

void LiquidGlassTheme::updateResources(const SettingsSnapshot& settings)
{
    const LiquidGlassParameters& glass = settings.liquidGlass;
    lens_ = glass.lensEnabled ? std::optional(glass.lensShape) : std::nullopt;
    updateImage(glass.imagePath);
    updateSymbol(glass.lensSymbol);
}

std::shared_ptr<gpu::RenderPipelineState> LiquidGlassTheme::renderPipeline() const
{
    const bool overPicture = showsPicture();
    for (std::size_t i = 0; i < pipelineRows.size(); ++i) {
        if (pipelineRows[i].lens != lens_ || pipelineRows[i].overPicture != overPicture)
            continue;
        if (!pipelines_[i])
            pipelines_[i] = builder_.renderPipeline(functions_[0], functions_[i + 1], ThemeBlend::standard);
        return pipelines_[i];
    }
    return nullptr;
}

bool LiquidGlassTheme::showsPicture() const
{
    // What the block says of it: a path chosen (liquidGlassHasImage) and a
    // picture of at least one pixel read from it (liquidGlassImageSize is
    // this size).
    return !imagePath_.isEmpty() && imageSize_[0] >= 1.0f && imageSize_[1] >= 1.0f;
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
    auto texture = decoded->image.isNull() ? nullptr : makeRGBATexture(decoded->image, *builder_.device());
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
    if (auto blank = makeFallbackTexture(*builder_.device(), kFallbackTransparent))
        imageTexture_ = std::move(blank);
    imageSize_ = {0.0f, 0.0f};
}

void LiquidGlassTheme::updateSymbol(const QString& name)
{
    if (name == currentSymbolName_)
        return;
    currentSymbolName_ = name;
    const QImage mask = makeLensSymbolMask(name);
    auto texture = mask.isNull() ? nullptr : makeRGBATexture(mask, *builder_.device());
    if (!texture)
        texture = makeFallbackTexture(*builder_.device(), kFallbackTransparent);
    if (texture) {
        texture->label = "liquid glass lens symbol";
        symbolTexture_ = std::move(texture);
    }
}

} // namespace halcyonite
