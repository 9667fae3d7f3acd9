/*
 * Keeps two textures in step: the sign's picture and the box its ink covers. Construction fills
 * both or throws, and updateResources replaces them only as a pair, so neither is null afterwards.
 * Two checks keep an unchanged frame cheap: one on the raw text before preparing it, one on the
 * whole key before drawing.
 */
#include "themes/NeonTheme.h"

#include "platform/InkedArea.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "settings/SettingsSnapshot.h"
#include "themes/SignText.h"
#include "themes/TextureUpload.h"

#include <algorithm>

namespace halcyonite {

namespace {

// One rgba32f texel holding `box`; null when the device cannot make it.
std::shared_ptr<gpu::Texture> makeInkTexture(gpu::Device& device, const std::array<float, 4>& box)
{
    auto texture = device.makeTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba32Float, 1, 1));
    if (!texture || !texture->isValid())
        return nullptr;
    // The row stride is the size of the array itself, four floats or 16 bytes, which is exactly
    // one texel.
    texture->replaceRegion(gpu::Region::make2D(0, 0, 1, 1), 0, box.data(), sizeof box);
    return texture;
}

// The whole sign and then some: what the fallback texture's ink covers.
constexpr std::array<float, 4> kWholeSign{-1.0f, -1.0f, 2.0f, 2.0f};

} // namespace

// The device parameter is moved into the base, so the ink texture is made through this->device();
// the plain name would mean the emptied parameter.
NeonTheme::NeonTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                     gpu::PixelFormat pixelFormat)
    : PipelineTheme(std::move(device), library, pixelFormat, vertexFunction, fragmentFunction,
                    ThemeBlend::sourceAlphaWeightedAlpha, themeEngineErrors::neonShaders),
      textTexture_(requireFallbackTexture(kFallbackOpaqueWhite, themeEngineErrors::neonFallback)),
      inkTexture_(makeInkTexture(*this->device(), kWholeSign))
{
    if (!inkTexture_)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::neonFallback);
}

std::array<float, 4> NeonTheme::inkBox(const QImage& sign)
{
    const QImage pixels = sign.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect ink = platform::inkedArea(pixels, pixels.rect());
    // A default null QRect has left 0 and right -1, so the formula below would turn it into a
    // small box around the corner.
    if (ink.isNull())
        return {1.0f, 1.0f, 0.0f, 0.0f};
    const auto width = float(std::max(pixels.width(), 1));
    const auto height = float(std::max(pixels.height(), 1));
    // QRect's right and bottom are the last texels inside, hence 3: one to reach the far edge and
    // two of margin. Ink in columns 100 to 199 of 1024 gives 98/1024 to 202/1024. Ink near a
    // border gives shares below 0 or above 1.
    return {float(ink.left() - 2) / width, float(ink.top() - 2) / height, float(ink.right() + 3) / width,
            float(ink.bottom() + 3) / height};
}

void NeonTheme::updateResources(const SettingsSnapshot& settings)
{
    const NeonParameters& neon = settings.neon;
    // The flag matters for an empty first text, which would otherwise equal the initial
    // preparedFrom_ and never be prepared.
    if (!hasPrepared_ || neon.text != preparedFrom_) {
        preparedFrom_ = neon.text;
        prepared_ = SignText::prepare(neon.text);
        hasPrepared_ = true;
    }
    TextKey key{prepared_, neon.fontName, neon.fontSize};
    if (key == currentKey_)
        return;
    currentKey_ = std::move(key); // first: a sign that cannot be drawn is not retried every frame
    // Counts attempts, so a drawing that comes back null is included.
    ++drawCount_;
    const QImage sign =
        SignText::draw(SignText::width, SignText::height, currentKey_.fontName, currentKey_.text, currentKey_.fontSize);
    if (sign.isNull())
        return;
    auto texture = makeRGBATexture(sign, *device());
    auto ink = makeInkTexture(*device(), inkBox(sign));
    // Both or neither: new letters with the old box would be cut off wherever they reach outside
    // it.
    if (texture && ink) {
        textTexture_ = std::move(texture);
        inkTexture_ = std::move(ink);
    }
}

void NeonTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&,
                                 gpu::Size)
{
    // The sign adds no passes of its own.
}

} // namespace halcyonite
