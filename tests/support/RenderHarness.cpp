#include "support/RenderHarness.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "render/SharedFieldBuilder.h"

namespace halcyonite::testing {

// Keeps the newest presented frame of a layer, letting the one before go so
// the layer always has a drawable free.
struct RenderHarness::Sink {
    std::mutex mutex;
    std::shared_ptr<gpu::PresentedDrawable> latest;
    int presented = 0;

    gpu::DrawableLayer::Consumer consumer()
    {
        return [this](std::shared_ptr<gpu::PresentedDrawable> frame) {
            std::shared_ptr<gpu::PresentedDrawable> previous;
            const std::lock_guard lock(mutex);
            previous = std::exchange(latest, std::move(frame));
            ++presented;
        };
    }
};

RenderHarness::RenderHarness(std::uint32_t width, std::uint32_t height, RendererOptions options)
    : m_width(width), m_height(height)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    m_context = gpu::HeadlessContext::create();
    m_renderer = std::make_unique<Renderer>(std::move(options));
    device().setValidation(true);
    device().setObserver(&m_counter);

    m_surface.context.id = defaultDisplayID;
    m_surface.context.frameGlobal = QRectF(0, 0, width, height);
    m_surface.context.visibleFrameGlobal = m_surface.context.frameGlobal;
    m_surface.context.scale = 1.0;
    m_surface.context.gridSize = {std::max(width / 2, 1u), std::max(height / 2, 1u)};
    m_surface.layer = device().makeDrawableLayer();
    m_surface.layer->setDrawableSize(width, height);
    m_displaySink = std::make_shared<Sink>();
    m_surface.layer->setConsumer(m_displaySink->consumer());

    m_previewLayer = device().makeDrawableLayer();
    m_previewLayer->setDrawableSize(width, height);
    m_previewSink = std::make_shared<Sink>();
    m_previewLayer->setConsumer(m_previewSink->consumer());

    m_renderer->sharedFieldBuilder().prepareResources(std::span<const DisplayContext>(&m_surface.context, 1));
    m_renderer->preparePreviewResources(DisplayContext::previewDisplayID, m_surface.context.gridSize);
    // The frame loop's zeroed window buffer.
    m_windowBuffer = device().makeBuffer(32);
}

RenderHarness::~RenderHarness()
{
    if (m_renderer)
        m_renderer->commandQueue()->waitUntilIdle();
    for (Sink* sink : {m_displaySink.get(), m_previewSink.get()}) {
        if (sink)
            sink->latest.reset();
    }
    m_surface.layer.reset();
    m_previewLayer.reset();
    m_windowBuffer.reset();
    m_counter.reset(); // it holds what the draws bound: GL objects, let go while the context lives
    if (m_renderer)
        device().setObserver(nullptr);
    m_renderer.reset();
    m_context.reset();
}

FrameContext RenderHarness::frame(const SettingsSnapshot& settings) const
{
    FrameContext context;
    context.dt = 1.0f / 60.0f;
    context.time = m_time + context.dt;
    context.settings = std::make_shared<const SettingsSnapshot>(settings);
    return context;
}

std::vector<Bgra> RenderHarness::render(const SettingsSnapshot& settings, int frames)
{
    for (int i = 0; i < frames; ++i) {
        const FrameContext next = frame(settings);
        m_renderer->render(m_surface, next, m_windowBuffer, 0);
        m_time = next.time;
        m_renderer->commandQueue()->waitUntilIdle();
    }
    return readBack(false);
}

std::vector<Bgra> RenderHarness::renderPreview(const SettingsSnapshot& settings, int frames)
{
    DisplayContext preview = m_surface.context;
    preview.id = DisplayContext::previewDisplayID;
    for (int i = 0; i < frames; ++i) {
        const FrameContext next = frame(settings);
        m_renderer->renderPreview(m_previewLayer, preview, next, m_windowBuffer, 0);
        m_time = next.time;
        m_renderer->commandQueue()->waitUntilIdle();
    }
    return readBack(true);
}

std::vector<Bgra> RenderHarness::readBack(bool preview)
{
    m_renderer->commandQueue()->waitUntilIdle();
    Sink& sink = preview ? *m_previewSink : *m_displaySink;
    std::shared_ptr<gpu::PresentedDrawable> latest;
    {
        const std::lock_guard lock(sink.mutex);
        latest = sink.latest;
        m_presented = sink.presented;
    }
    m_pixels = latest ? gpu::testing::readBgra(*latest->texture()) : std::vector<Bgra>{};
    return m_pixels;
}

Bgra RenderHarness::pixelAt(std::uint32_t x, std::uint32_t y) const
{
    if (x >= m_width || y >= m_height || m_pixels.size() != std::size_t{m_width} * m_height)
        throw std::out_of_range("RenderHarness::pixelAt: no such pixel in the last read-back");
    return m_pixels[std::size_t{y} * m_width + x];
}

} // namespace halcyonite::testing
