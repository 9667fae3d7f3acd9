/*
 * Keeps the ASCII theme's textures in step with the settings and fills the per-cell texture the
 * draw reads. The constructor puts fallbacks in place, so there is an atlas, a picture and an ink
 * texture before any setting arrives. After that updateResources redraws the atlas, or hands a new
 * picture path to a pool thread and collects the result in a later call. encodeSimulation then
 * binds whatever textures are current and runs the cells kernel. The picture being decoded is the
 * only state shared between threads, guarded by its own lock; the rest belongs to the calling
 * thread.
 */
#include "themes/AsciiTheme.h"

#include <QThreadPool>

#include <bit>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/Log.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/Texture.h"
#include "render/SharedFieldResources.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "themes/AsciiCellGrid.h"
#include "themes/AsciiCharset.h"
#include "themes/AsciiInkBoxes.h"
#include "themes/FallbackTexture.h"
#include "themes/TextureUpload.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

// One picture being decoded on a worker thread. Shared with the worker, so a
// theme that lets go of it (a new path, or the theme going away) never waits
// for the decode: the worker finishes and the result is dropped.
struct AsciiTheme::ImageLoad {
    // Guards result, which stays empty until the worker is done and then holds either the picture
    // or the reason there is none.
    std::mutex lock;
    std::condition_variable finished;
    std::optional<platform::Expected<AsciiImage>> result;
};

AsciiTheme::AsciiTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                       gpu::PixelFormat pixelFormat)
    : PipelineTheme(device, library, pixelFormat, vertexFunction, fragmentFunction, ThemeBlend::standard,
                    themeEngineErrors::asciiShaders)
{
    const ThemePipelineBuilder build(device, std::move(library), pixelFormat);
    // The cells kernel is one of the theme's shaders: missing, it fails alike.
    cellsPipeline_ = device->makeComputePipelineState(
        build.requireFunctions({cellsFunction}, themeEngineErrors::asciiShaders).front());
    auto fallback = requireFallbackTexture(kFallbackOpaqueWhite, themeEngineErrors::asciiFallback);
    atlasTexture_ = fallback;
    imageTexture_ = fallback;
    // No boxes gives one whole square, which suits the one-pixel fallback atlas set above.
    inkTexture_ = makeInkTexture({});
    if (!inkTexture_)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::asciiFallback);
}

AsciiTheme::~AsciiTheme() = default;

void AsciiTheme::updateResources(const SettingsSnapshot& settings)
{
    const AsciiParameters& ascii = settings.ascii;
    // The stored key starts as two empty strings, so the first call with a character set or font
    // name draws the atlas.
    AtlasKey key{activeAsciiCharset(ascii), ascii.fontName};
    if (key != atlasKey_)
        rebuildAtlas(key);

    // An empty path at the start equals the initial one, so nothing runs and the constructor's
    // fallback stays with size 0 x 0.
    if (ascii.imagePath != imagePath_) {
        imagePath_ = ascii.imagePath;
        if (imagePath_.isEmpty()) {
            // Dropping the pending load keeps a picture that finishes late from appearing after
            // its path was cleared.
            pendingImage_.reset();
            showNoImage(false);
        } else {
            // This replaces the pending load, so a slower decode of the earlier path can no longer
            // deliver its picture.
            startImageLoad(imagePath_);
        }
    }

    if (pendingImage_) {
        // The worker holds this lock only to store its result, not while decoding, so a frame does
        // not wait here for the file.
        std::unique_lock guard(pendingImage_->lock);
        if (pendingImage_->result) {
            const auto loaded = std::move(*pendingImage_->result);
            // Unlock before the reset: the mutex lives inside the ImageLoad, and the reset may
            // drop the last reference to it.
            guard.unlock();
            pendingImage_.reset();
            takeImage(loaded);
        }
    }
}

void AsciiTheme::encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                  const SimulationUniforms& uniforms, gpu::Size drawableSize)
{
    const AsciiCellGrid& grid = cellGridFor(uniforms, drawableSize);
    const gpu::Size size = grid.textureSize();
    auto& cells = resources.asciiCellTexture;
    // Without cells the draw shows none (the fragment function reads an
    // empty texture as no cell at all).
    if (size.width == 0 || size.height == 0) {
        cells.reset();
        return;
    }
    // The texture is kept while its size matches. A failed creation leaves none, so the next call
    // tries again.
    if (!cells || cells->width() != size.width || cells->height() != size.height) {
        constexpr auto usage = gpu::TextureUsage::shaderRead | gpu::TextureUsage::shaderWrite;
        auto descriptor =
            gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba32Float, size.width, size.height, usage);
        // The texels hold each cell's values, and blending neighbours would mix two cells'
        // descriptions.
        descriptor.filter = gpu::SamplerFilter::nearest;
        cells = device()->makeTexture(descriptor);
        if (cells && !cells->isValid())
            cells.reset();
    }
    if (!cells)
        return;
    encoder.setComputePipelineState(cellsPipeline_);
    encoder.setTexture(resources.currentField(), 0);
    encoder.setTexture(resources.forceTexture, 1);
    encoder.setTexture(cells, 2);
    encoder.setTexture(imageTexture_, 3);
    encoder.setTexture(inkTexture_, 4);
    encoder.setValue(uniforms, 0);
    encoder.setValue(UniformFloat2{float(drawableSize.width), float(drawableSize.height)}, 1);
    // One kernel thread a cell, in groups of 8 x 8.
    encoder.dispatchThreads({grid.columns, grid.rows, 1}, {8, 8, 1});
}

// Keeps a single entry, so displays with different inputs replace each other's. The returned
// reference points into that entry and holds only until a call with other inputs.
const AsciiCellGrid& AsciiTheme::cellGridFor(const SimulationUniforms& uniforms, gpu::Size drawableSize)
{
    const std::uint32_t largestTexture = device()->limits().maxTextureSize;
    const CellGridInputs inputs{drawableSize.width,
                                drawableSize.height,
                                std::bit_cast<std::uint32_t>(uniforms.displaySize.x),
                                std::bit_cast<std::uint32_t>(uniforms.displaySize.y),
                                std::bit_cast<std::uint32_t>(uniforms.asciiDensity),
                                largestTexture};
    if (!cellGrid_ || cellGrid_->first != inputs)
        cellGrid_.emplace(inputs,
                          AsciiCellGrid::forDrawable(drawableSize, uniforms.displaySize.x, uniforms.displaySize.y,
                                                     uniforms.asciiDensity, largestTexture));
    return cellGrid_->second;
}

void AsciiTheme::finishImageLoad()
{
    if (!pendingImage_)
        return;
    std::unique_lock guard(pendingImage_->lock);
    // Waiting releases the lock so the worker can store its result. The condition is tested first,
    // so a decode that has already finished returns at once instead of waiting for a signal that
    // has passed.
    pendingImage_->finished.wait(guard, [this] { return pendingImage_->result.has_value(); });
    const auto loaded = std::move(*pendingImage_->result);
    guard.unlock();
    pendingImage_.reset();
    takeImage(loaded);
}

void AsciiTheme::rebuildAtlas(const AtlasKey& key)
{
    atlasKey_ = key; // first: an atlas that cannot be drawn is not retried every frame
    const QImage picture = CharacterAtlas::build(key);
    std::shared_ptr<gpu::Texture> atlas = makeRGBATexture(picture, *device());
    std::vector<AsciiInkBox> ink = atlas ? asciiInkBoxes(picture) : std::vector<AsciiInkBox>{};
    if (!atlas)
        atlas = newFallback();
    // With neither an atlas nor a fallback, both old textures stay, so the ink boxes still belong
    // to the atlas in use.
    if (atlas) {
        atlasTexture_ = std::move(atlas);
        if (auto boxes = makeInkTexture(ink))
            inkTexture_ = std::move(boxes);
    }
}

std::shared_ptr<gpu::Texture> AsciiTheme::makeInkTexture(const std::vector<AsciiInkBox>& boxes) const
{
    // Without boxes (a fallback atlas, white everywhere) one whole square,
    // which the kernel also takes for any glyph past the texture's end.
    const std::vector<AsciiInkBox> rows = boxes.empty() ? std::vector<AsciiInkBox>{AsciiInkBox{}} : boxes;
    // One texel a glyph in a single row, so the glyph's index is its x coordinate.
    const auto width = static_cast<std::uint32_t>(rows.size());
    auto descriptor = gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba32Float, width, 1);
    descriptor.filter = gpu::SamplerFilter::nearest;
    auto texture = device()->makeTexture(descriptor);
    if (!texture || !texture->isValid())
        return nullptr;
    std::vector<float> texels;
    texels.reserve(rows.size() * 4);
    for (const AsciiInkBox& box : rows)
        texels.insert(texels.end(), {box.left, box.top, box.right, box.bottom});
    // A texel is four floats of 4 bytes, 16 in all: 70 glyphs make 280 floats and a row of 1120
    // bytes.
    texture->replaceRegion(gpu::Region::make2D(0, 0, width, 1), 0, texels.data(), std::size_t(width) * 16);
    return texture;
}

void AsciiTheme::startImageLoad(const QString& path)
{
    auto load = std::make_shared<ImageLoad>();
    pendingImage_ = load;
    // The closure holds its own reference to the load and a copy of the path, so neither depends
    // on the theme still existing.
    QThreadPool::globalInstance()->start([load, path] {
        // Decoded before the lock is taken, so updateResources can look for a result meanwhile.
        auto loaded = AsciiImage::load(path);
        std::lock_guard guard(load->lock);
        load->result.emplace(std::move(loaded));
        load->finished.notify_all();
    });
}

void AsciiTheme::takeImage(const platform::Expected<AsciiImage>& loaded)
{
    std::shared_ptr<gpu::Texture> texture;
    if (loaded) {
        texture = makeRGBATexture(loaded->image, *device());
    } else {
        platform::log::info(platform::log::withProductPrefix("ASCII picture not shown: " + loaded.error()));
    }
    // Reached both when the load failed and when the decoded picture could not become a texture;
    // either way the path counts as given.
    if (!texture) {
        showNoImage(true);
        return;
    }
    imageTexture_ = std::move(texture);
    // The size recorded with the picture, which the texture is not asked for. Texture, size and
    // levels change together, so the renderer does not pair one picture's levels with another's
    // pixels.
    imageSize_ = {float(loaded->size.width()), float(loaded->size.height())};
    imageLevels_ = loaded->levels;
}

void AsciiTheme::showNoImage(bool pathGiven)
{
    // When no fallback can be made, the texture already held stays. The size below is read after
    // this swap, so for a given path it describes the texture now in place.
    if (auto fallback = newFallback())
        imageTexture_ = std::move(fallback);
    // A path that gave no picture still reports the texture the shader samples
    // (1 x 1 for the fallback); no path reports no picture at all.
    imageSize_ = pathGiven ? std::array<float, 2>{float(imageTexture_->width()), float(imageTexture_->height())}
                           : std::array<float, 2>{0.0f, 0.0f};
    imageLevels_ = kNeutralAsciiImageLevels;
}

// May return null, and the callers then keep what they have, where the constructor throws instead.
std::shared_ptr<gpu::Texture> AsciiTheme::newFallback() const
{
    return makeFallbackTexture(*device());
}

} // namespace halcyonite
