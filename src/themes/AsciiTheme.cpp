#include "themes/AsciiTheme.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/Log.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "settings/SettingsSnapshot.h"
#include "themes/AsciiCharset.h"
#include "themes/FallbackTexture.h"
#include "themes/TextureUpload.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {

// One picture being decoded on a worker thread. Shared with the worker, so a
// theme that lets go of it (a new path, or the theme going away) never waits
// for the decode: the worker finishes and the result is dropped.
struct AsciiTheme::ImageLoad {
    std::mutex lock;
    std::condition_variable finished;
    std::optional<platform::Expected<AsciiImage>> result;
};

AsciiTheme::AsciiTheme(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                       gpu::PixelFormat pixelFormat)
    : device_(device)
{
    renderPipeline_ = ThemePipelineBuilder(device, std::move(library), pixelFormat)
                           .renderPipeline(vertexFunction, fragmentFunction, ThemeBlend::standard,
                                           themeEngineErrors::asciiShaders);
    auto fallback = makeFallbackTexture(*device_);
    if (!fallback)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::asciiFallback);
    atlasTexture_ = fallback;
    imageTexture_ = fallback;
}

AsciiTheme::~AsciiTheme() = default;

void AsciiTheme::updateResources(const SettingsSnapshot& settings)
{
    const AsciiParameters& ascii = settings.ascii;
    AtlasKey key{activeAsciiCharset(ascii), ascii.fontName};
    if (key != atlasKey_)
        rebuildAtlas(key);

    if (ascii.imagePath != imagePath_) {
        imagePath_ = ascii.imagePath;
        if (imagePath_.isEmpty()) {
            pendingImage_.reset();
            showNoImage(false);
        } else {
            startImageLoad(imagePath_);
        }
    }

    if (pendingImage_) {
        std::unique_lock guard(pendingImage_->lock);
        if (pendingImage_->result) {
            const auto loaded = std::move(*pendingImage_->result);
            guard.unlock();
            pendingImage_.reset();
            takeImage(loaded);
        }
    }
}

void AsciiTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&, gpu::Size)
{
    // The characters follow the shared field as it is; no passes of its own.
}

void AsciiTheme::finishImageLoad()
{
    if (!pendingImage_)
        return;
    std::unique_lock guard(pendingImage_->lock);
    pendingImage_->finished.wait(guard, [this] { return pendingImage_->result.has_value(); });
    const auto loaded = std::move(*pendingImage_->result);
    guard.unlock();
    pendingImage_.reset();
    takeImage(loaded);
}

void AsciiTheme::rebuildAtlas(const AtlasKey& key)
{
    atlasKey_ = key; // first: an atlas that cannot be drawn is not retried every frame
    std::shared_ptr<gpu::Texture> atlas = makeRGBATexture(CharacterAtlas::build(key), *device_);
    if (!atlas)
        atlas = newFallback();
    if (atlas)
        atlasTexture_ = std::move(atlas);
}

void AsciiTheme::startImageLoad(const QString& path)
{
    auto load = std::make_shared<ImageLoad>();
    pendingImage_ = load;
    QThreadPool::globalInstance()->start([load, path] {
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
        texture = makeRGBATexture(loaded->image, *device_);
    } else {
        platform::log::info(platform::log::withProductPrefix("ASCII picture not shown: " + loaded.error()));
    }
    if (!texture) {
        showNoImage(true);
        return;
    }
    imageTexture_ = std::move(texture);
    imageSize_ = {float(loaded->size.width()), float(loaded->size.height())};
    imageLevels_ = loaded->levels;
}

void AsciiTheme::showNoImage(bool pathGiven)
{
    if (auto fallback = newFallback())
        imageTexture_ = std::move(fallback);
    // A path that gave no picture still reports the texture the shader samples
    // (1 x 1 for the fallback); no path reports no picture at all.
    imageSize_ = pathGiven ? std::array<float, 2>{float(imageTexture_->width()), float(imageTexture_->height())}
                            : std::array<float, 2>{0.0f, 0.0f};
    imageLevels_ = kNeutralAsciiImageLevels;
}

std::shared_ptr<gpu::Texture> AsciiTheme::newFallback() const
{
    return makeFallbackTexture(*device_);
}

} // namespace halcyonite
