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
    : m_device(device)
{
    m_renderPipeline = ThemePipelineBuilder(device, std::move(library), pixelFormat)
                           .renderPipeline(vertexFunction, fragmentFunction, ThemeBlend::standard,
                                           themeEngineErrors::asciiShaders);
    auto fallback = makeFallbackTexture(*m_device);
    if (!fallback)
        throw ThemeEngineError::fallbackTexture(themeEngineErrors::asciiFallback);
    m_atlasTexture = fallback;
    m_imageTexture = fallback;
}

AsciiTheme::~AsciiTheme() = default;

void AsciiTheme::updateResources(const SettingsSnapshot& settings)
{
    const AsciiParameters& ascii = settings.ascii;
    AtlasKey key{activeAsciiCharset(ascii), ascii.fontName};
    if (key != m_atlasKey)
        rebuildAtlas(key);

    if (ascii.imagePath != m_imagePath) {
        m_imagePath = ascii.imagePath;
        if (m_imagePath.isEmpty()) {
            m_pendingImage.reset();
            showNoImage(false);
        } else {
            startImageLoad(m_imagePath);
        }
    }

    if (m_pendingImage) {
        std::unique_lock guard(m_pendingImage->lock);
        if (m_pendingImage->result) {
            const auto loaded = std::move(*m_pendingImage->result);
            guard.unlock();
            m_pendingImage.reset();
            takeImage(loaded);
        }
    }
}

void AsciiTheme::encodeSimulation(gpu::ComputeCommandEncoder&, SharedFieldResources&, const SimulationUniforms&)
{
    // The characters follow the shared field as it is; no passes of its own.
}

void AsciiTheme::finishImageLoad()
{
    if (!m_pendingImage)
        return;
    std::unique_lock guard(m_pendingImage->lock);
    m_pendingImage->finished.wait(guard, [this] { return m_pendingImage->result.has_value(); });
    const auto loaded = std::move(*m_pendingImage->result);
    guard.unlock();
    m_pendingImage.reset();
    takeImage(loaded);
}

void AsciiTheme::rebuildAtlas(const AtlasKey& key)
{
    m_atlasKey = key; // first: an atlas that cannot be drawn is not retried every frame
    std::shared_ptr<gpu::Texture> atlas = makeRGBATexture(CharacterAtlas::build(key), *m_device);
    if (!atlas)
        atlas = newFallback();
    if (atlas)
        m_atlasTexture = std::move(atlas);
}

void AsciiTheme::startImageLoad(const QString& path)
{
    auto load = std::make_shared<ImageLoad>();
    m_pendingImage = load;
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
        texture = makeRGBATexture(loaded->image, *m_device);
    } else {
        platform::log::info(platform::log::withProductPrefix("ASCII picture not shown: " + loaded.error()));
    }
    if (!texture) {
        showNoImage(true);
        return;
    }
    m_imageTexture = std::move(texture);
    m_imageSize = {float(loaded->size.width()), float(loaded->size.height())};
    m_imageLevels = loaded->levels;
}

void AsciiTheme::showNoImage(bool pathGiven)
{
    if (auto fallback = newFallback())
        m_imageTexture = std::move(fallback);
    // A path that gave no picture still reports the texture the shader samples
    // (1 x 1 for the fallback); no path reports no picture at all.
    m_imageSize = pathGiven ? std::array<float, 2>{float(m_imageTexture->width()), float(m_imageTexture->height())}
                            : std::array<float, 2>{0.0f, 0.0f};
    m_imageLevels = kNeutralAsciiImageLevels;
}

std::shared_ptr<gpu::Texture> AsciiTheme::newFallback() const
{
    return makeFallbackTexture(*m_device);
}

} // namespace halcyonite
