/*
 * Renders frames off screen and hands their pixels to tests. The constructor sets up two contexts,
 * the renderer and two layers, one for the display and one for the preview, each passing its
 * presented frames to a Sink. render() and renderPreview() advance one common clock and wait for
 * the queue after each frame; readBack() then copies the newest frame into pixels_, where
 * pixelAt() looks. Teardown lets go of frames, layers and renderer before the contexts.
 */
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
            // Declared before the lock, so the old frame is released after the mutex is free
            // again.
            std::shared_ptr<gpu::PresentedDrawable> previous;
            const std::lock_guard lock(mutex);
            previous = std::exchange(latest, std::move(frame));
            ++presented;
        };
    }
};

RenderHarness::RenderHarness(std::uint32_t width, std::uint32_t height, RendererOptions options)
    : width_(width), height_(height)
{
    // Must be set before the first context is made; the 0 leaves a value already in the
    // environment alone.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // This context stays through each renewContext(), so what the share group holds outlives the
    // replaced one.
    shareAnchor_ = gpu::HeadlessContext::create();
    context_ = gpu::HeadlessContext::create({shareAnchor_.get()});
    if (!options.renewContext)
        options.renewContext = [this] { return renewContext(); };
    renderer_ = std::make_unique<Renderer>(std::move(options));
    device().setValidation(true);
    device().setObserver(&counter_);

    surface_.context.id = defaultDisplayID;
    surface_.context.frameGlobal = QRectF(0, 0, width, height);
    surface_.context.visibleFrameGlobal = surface_.context.frameGlobal;
    surface_.context.scale = 1.0;
    // Half the drawable, at least 1: 640 by 480 gives 320 by 240, and a width of 1 gives 1 rather
    // than 0.
    surface_.context.gridSize = {std::max(width / 2, 1u), std::max(height / 2, 1u)};
    surface_.layer = device().makeDrawableLayer();
    surface_.layer->setDrawableSize(width, height);
    displaySink_ = std::make_shared<Sink>();
    surface_.layer->setConsumer(displaySink_->consumer());

    previewLayer_ = device().makeDrawableLayer();
    previewLayer_->setDrawableSize(width, height);
    previewSink_ = std::make_shared<Sink>();
    previewLayer_->setConsumer(previewSink_->consumer());

    renderer_->sharedFieldBuilder().prepareResources(std::span<const DisplayContext>(&surface_.context, 1));
    renderer_->preparePreviewResources(DisplayContext::previewDisplayID, surface_.context.gridSize);
    // The frame loop's zeroed window buffer.
    windowBuffer_ = device().makeBuffer(32);
}

RenderHarness::~RenderHarness()
{
    // Queued work may still use the layers and the buffer released below.
    if (renderer_)
        renderer_->commandQueue()->waitUntilIdle();
    for (Sink* sink : {displaySink_.get(), previewSink_.get()}) {
        if (sink)
            sink->latest.reset();
    }
    surface_.layer.reset();
    previewLayer_.reset();
    windowBuffer_.reset();
    counter_.reset(); // it holds what the draws bound: GL objects, let go while the context lives
    if (renderer_)
        device().setObserver(nullptr);
    renderer_.reset();
    context_.reset();
    shareAnchor_.reset();
}

bool RenderHarness::renewContext()
{
    // The new one is current before the old one goes, as on the render thread.
    context_ = gpu::HeadlessContext::create({shareAnchor_.get()});
    ++contextRenewals_;
    return true;
}

// Builds the next frame without advancing time_; the callers do that after drawing. The step is a
// fixed 1/60 second, whatever the wall clock says.
FrameContext RenderHarness::frame(const SettingsSnapshot& settings) const
{
    FrameContext context;
    context.dt = 1.0f / 60.0f;
    context.time = time_ + context.dt;
    context.settings = std::make_shared<const SettingsSnapshot>(settings);
    return context;
}

std::vector<Bgra> RenderHarness::render(const SettingsSnapshot& settings, int frames)
{
    for (int i = 0; i < frames; ++i) {
        const FrameContext next = frame(settings);
        renderer_->render(surface_, next, windowBuffer_, 0);
        time_ = next.time;
        renderer_->commandQueue()->waitUntilIdle();
    }
    return readBack(false);
}

std::vector<Bgra> RenderHarness::renderPreview(const SettingsSnapshot& settings, int frames)
{
    DisplayContext preview = surface_.context;
    preview.id = DisplayContext::previewDisplayID;
    for (int i = 0; i < frames; ++i) {
        const FrameContext next = frame(settings);
        renderer_->renderPreview(previewLayer_, preview, next, windowBuffer_, 0);
        time_ = next.time;
        renderer_->commandQueue()->waitUntilIdle();
    }
    return readBack(true);
}

std::vector<Bgra> RenderHarness::readBack(bool preview)
{
    renderer_->commandQueue()->waitUntilIdle();
    Sink& sink = preview ? *previewSink_ : *displaySink_;
    // The copy made under the lock keeps this frame alive while its texture is read with the mutex
    // free; with no frame yet the result is empty.
    std::shared_ptr<gpu::PresentedDrawable> latest;
    {
        const std::lock_guard lock(sink.mutex);
        latest = sink.latest;
        presented_ = sink.presented;
    }
    pixels_ = latest ? gpu::testing::readBgra(*latest->texture()) : std::vector<Bgra>{};
    return pixels_;
}

Bgra RenderHarness::pixelAt(std::uint32_t x, std::uint32_t y) const
{
    // The size check also catches a call made before a frame was read back.
    if (x >= width_ || y >= height_ || pixels_.size() != std::size_t{width_} * height_)
        throw std::out_of_range("RenderHarness::pixelAt: no such pixel in the last read-back");
    // Rows follow one another: at width 4, pixel (1, 2) is entry 9. Widening y first avoids a
    // 32-bit overflow.
    return pixels_[std::size_t{y} * width_ + x];
}

} // namespace halcyonite::testing
