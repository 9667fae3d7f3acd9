/*
 * Keeps the glyph picture in step with the settings and, for each surface, runs two compute passes
 * whose output the draw then reads. encodeSimulation makes the surface's item texture and tile
 * buffer large enough, places the items and lists them by tile; bindSwarm hands the results to the
 * render pass, so it must come after, with the same uniforms and drawable size. Both go through
 * layoutOf and hasRoomFor, and so agree on sizes and on when to leave a frame out. The two buffers
 * live in SharedFieldResources; the theme itself holds pipelines, picture and a one-entry layout
 * cache.
 */
#include "themes/GlyphTheme.h"

#include <QImage>

#include <bit>
#include <cstdint>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/Texture.h"
#include "render/SharedFieldResources.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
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
    : PipelineTheme(device, library, pixelFormat, vertexFunction, fragmentFunction, ThemeBlend::standard,
                    themeEngineErrors::glyphShaders),
      currentKey_(initialKey())
{
    // The base was given copies, so device and library still hold their pointers here; library is
    // moved only now, at its last use.
    const ThemePipelineBuilder build(device, std::move(library), pixelFormat);
    // The kernels belong to the drawing: a missing one is the same error.
    auto kernels = build.requireFunctions({placeFunction, binFunction}, themeEngineErrors::glyphShaders);
    placePipeline_ = device->makeComputePipelineState(std::move(kernels[0]));
    binPipeline_ = device->makeComputePipelineState(std::move(kernels[1]));
    glyphTexture_ = requireFallbackTexture(kFallbackOpaqueWhite, themeEngineErrors::glyphFallback);
}

void GlyphTheme::updateResources(const SettingsSnapshot& settings)
{
    // Nearly every frame asks for the picture already drawn. That is seen
    // from the settings as they are: building the key puts the letter into
    // its case, a new string each time.
    if (keySettings_ && settings.glyphItemSource == currentKey_.source && settings.glyphShape == currentKey_.shape
        && settings.glyphEmoji == currentKey_.emoji && settings.glyphSymbol == currentKey_.sfSymbol
        && settings.glyphLetter == keySettings_->letter && settings.glyphLetterUppercase == keySettings_->uppercase)
        return;
    // Stored even when the key turns out equal: going from "a" to "A" with upper case set gives
    // the same key, and the next frame then stops at the test above.
    keySettings_ = KeySettings{settings.glyphLetter, settings.glyphLetterUppercase};
    GlyphKey key = GlyphKey::from(settings);
    if (key == currentKey_)
        return;
    currentKey_ = std::move(key);
    const QImage picture = makeGlyphImage(glyphTextureSize, currentKey_);
    if (picture.isNull())
        return;
    if (auto texture = makeRGBATexture(picture, *device())) {
        texture->label = "glyph picture";
        glyphTexture_ = std::move(texture);
    }
}

// For 1920 x 1080 pixels and as many points, a cell is at least 8 pixels wide, which gives 250 x
// 145 item cells, 120 x 68 tiles and at most 12 x 12 = 144 items a tile.
GlyphSwarmLayout GlyphTheme::layoutFor(const SimulationUniforms& uniforms, gpu::Size drawableSize)
{
    return GlyphSwarmLayout::forDrawable(drawableSize.width, drawableSize.height, uniforms.displaySize.x,
                                         uniforms.displaySize.y);
}

// The reference points into the one-entry cache, which the next call with another size overwrites,
// so use it before asking again.
const GlyphSwarmLayout& GlyphTheme::layoutOf(const SimulationUniforms& uniforms, gpu::Size drawableSize) const
{
    const float pointsWide = uniforms.displaySize.x;
    const float pointsHigh = uniforms.displaySize.y;
    // Compared bit for bit, so a NaN size is worked out again rather than
    // never matching.
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    if (!laidOut_ || laidOut_->drawableSize.width != drawableSize.width
        || laidOut_->drawableSize.height != drawableSize.height || !same(laidOut_->pointsWide, pointsWide)
        || !same(laidOut_->pointsHigh, pointsHigh))
        laidOut_ = LaidOut{drawableSize, pointsWide, pointsHigh, layoutFor(uniforms, drawableSize)};
    return laidOut_->layout;
}

namespace {

// The buffer held at `slot` when it has at least `length` bytes; else a new
// one (null when the GPU has no room).
void ensureLength(std::shared_ptr<gpu::Buffer>& slot, std::size_t length, gpu::Device& device, const char* label)
{
    // A longer buffer left from a bigger drawable is kept. A shorter one is given up even if its
    // replacement fails, which leaves the slot null.
    if (slot && slot->length() >= length)
        return;
    slot = device.makeBuffer(length, gpu::StorageMode::gpuOnly);
    if (slot)
        slot->label = label;
}

// The items' texture held at `slot` when it has at least the layout's rows;
// else a new one (null when the GPU has no room).
void ensureItemTexture(std::shared_ptr<gpu::Texture>& slot, const GlyphSwarmLayout& layout, gpu::Device& device)
{
    const std::uint32_t width = layout.itemTextureWidth(), height = layout.itemTextureHeight();
    // The width is 1024 for every layout, so an item's texels depend on its index alone and a
    // taller texture serves as well. At 1920 x 1080, 250 x 145 = 36250 items need 142 rows.
    if (slot && slot->width() == width && slot->height() >= height)
        return;
    auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba32Float, width, height,
                                                        gpu::TextureUsage::shaderRead | gpu::TextureUsage::shaderWrite);
    // Texels are item data, not a picture: blending neighbours would mix unrelated values.
    descriptor.filter = gpu::SamplerFilter::nearest;
    // Past the device's size limit the slot becomes null without a request, and hasRoomFor then
    // stops the frame.
    slot = height > 0 && height <= device.limits().maxTextureSize ? device.makeTexture(descriptor) : nullptr;
    if (slot && !slot->isValid())
        slot.reset();
    if (slot)
        slot->label = "glyph items";
}

bool hasRoomFor(const SharedFieldResources& resources, const GlyphSwarmLayout& layout)
{
    return resources.glyphItemTexture && resources.glyphItemTexture->width() == layout.itemTextureWidth()
        && resources.glyphItemTexture->height() >= layout.itemTextureHeight() && resources.glyphTileBuffer
        && resources.glyphTileBuffer->length() >= layout.tileBufferLength();
}

void dispatchGrid(gpu::ComputeCommandEncoder& encoder, const std::shared_ptr<gpu::ComputePipelineState>& pipeline,
                  std::uint32_t columns, std::uint32_t rows)
{
    encoder.setComputePipelineState(pipeline);
    encoder.dispatchThreads(gpu::Size{columns, rows, 1}, gpu::Size{8, 8, 1});
}

} // namespace

void GlyphTheme::encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                  const SimulationUniforms& uniforms, gpu::Size drawableSize)
{
    const GlyphSwarmLayout& layout = layoutOf(uniforms, drawableSize);
    ensureItemTexture(resources.glyphItemTexture, layout, *device());
    ensureLength(resources.glyphTileBuffer, layout.tileBufferLength(), *device(), "glyph tiles");
    // Checked before anything is bound, so a failed allocation leaves the encoder as it was.
    if (!hasRoomFor(resources, layout))
        return;
    const UniformFloat2 size{static_cast<float>(drawableSize.width), static_cast<float>(drawableSize.height)};
    encoder.setValue(uniforms, 0);
    encoder.setValue(size, 1);
    encoder.setBuffer(resources.glyphTileBuffer, 0, 4);
    encoder.setValue(layout, 5);
    encoder.setTexture(resources.currentField(), 0);
    encoder.setTexture(resources.forceTexture, 1);
    encoder.setTexture(resources.glyphItemTexture, 2);
    // Placing goes first: the tile lists are built from the items it writes to the texture.
    dispatchGrid(encoder, placePipeline_, layout.itemColumns, layout.itemRows);
    dispatchGrid(encoder, binPipeline_, layout.tileColumns, layout.tileRows);
}

bool GlyphTheme::bindSwarm(gpu::RenderCommandEncoder& encoder, const SharedFieldResources& resources,
                           const SimulationUniforms& uniforms, gpu::Size drawableSize) const
{
    const GlyphSwarmLayout& layout = layoutOf(uniforms, drawableSize);
    // encodeSimulation returns nothing, so its early exit is found again here by the same test on
    // the same slots.
    if (!hasRoomFor(resources, layout))
        return false;
    encoder.setFragmentTexture(resources.glyphItemTexture, 4);
    encoder.setFragmentBuffer(resources.glyphTileBuffer, 0, 4);
    encoder.setFragmentValue(layout, 5);
    return true;
}

} // namespace halcyonite
