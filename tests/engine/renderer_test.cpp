// The renderer on a real GL context (llvmpipe): what each theme encodes and
// draws, the preview's differences, capture requests, skipped displays and
// set-up failures. The counting seam of the GPU layer watches the encoders;
// the drawable layers hand their frames to read-back sinks.

#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstring>
#include <optional>
#include <map>
#include <span>

#include "engine/GpuMathCurveBuffer.h"
#include "engine/RenderingError.h"
#include "engine/SharedFieldBuilder.h"
#include "support/RenderHarness.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::RenderHarness;

constexpr std::uint32_t kWidth = 48;
constexpr std::uint32_t kHeight = 32;

SettingsSnapshot themed(FluidTheme theme)
{
    SettingsSnapshot settings;
    settings.theme = theme;
    return settings;
}

bool allPixels(const std::vector<Bgra>& pixels, Bgra expected)
{
    return !pixels.empty()
        && std::all_of(pixels.begin(), pixels.end(), [&](const Bgra& p) { return p == expected; });
}

// A second desktop display whose frames the test keeps.
struct ExtraDisplay {
    DisplaySurface surface;
    std::shared_ptr<gpu::PresentedDrawable> latest;
};

std::unique_ptr<ExtraDisplay> addDisplay(RenderHarness& harness, std::uint32_t id)
{
    auto display = std::make_unique<ExtraDisplay>();
    display->surface.context = harness.surface().context;
    display->surface.context.id = id;
    display->surface.metalLayer = harness.device().makeDrawableLayer();
    display->surface.metalLayer->setDrawableSize(harness.width(), harness.height());
    display->surface.metalLayer->setConsumer(
        [raw = display.get()](std::shared_ptr<gpu::PresentedDrawable> frame) { raw->latest = std::move(frame); });
    harness.renderer().preparePreviewResources(id, display->surface.context.gridSize);
    return display;
}

class RendererTest : public ::testing::Test {
protected:
    RenderHarness harness{kWidth, kHeight};

    void renderOn(const DisplaySurface& surface, const SettingsSnapshot& settings)
    {
        harness.renderer().render(surface, harness.frame(settings), nullptr, 0);
        harness.renderer().commandQueue()->waitUntilIdle();
    }
};

TEST_F(RendererTest, ThemesWithoutADrawClearTheDesktopTransparentAndThePreviewBlack)
{
    for (FluidTheme theme : {FluidTheme::ticker, FluidTheme::garden, FluidTheme::video}) {
        SCOPED_TRACE(rawValue(theme).data());
        harness.counter().reset();
        EXPECT_TRUE(allPixels(harness.render(themed(theme)), Bgra{0, 0, 0, 0}));
        EXPECT_TRUE(allPixels(harness.renderPreview(themed(theme)), Bgra{0, 0, 0, 255}));
        EXPECT_EQ(harness.counter().drawCount, 0);
        EXPECT_EQ(harness.counter().dispatchCount, 0) << "the field is left as it is";
        EXPECT_EQ(harness.counter().presentCount, 2);
        EXPECT_EQ(harness.counter().commitCount, 2) << "one command buffer per display and frame";
    }
}

TEST_F(RendererTest, FieldFlagIsWrittenBackOnlyForCommittedFrames)
{
    auto& builder = harness.renderer().sharedFieldBuilder();
    const bool before = builder.resources(RenderHarness::defaultDisplayID)->useAAsSource;
    harness.render(themed(FluidTheme::contour));
    EXPECT_NE(builder.resources(RenderHarness::defaultDisplayID)->useAAsSource, before);

    // No drawable: the frame is dropped, field state and all.
    DisplaySurface sizeless = harness.surface();
    sizeless.metalLayer = harness.device().makeDrawableLayer();
    const bool now = builder.resources(RenderHarness::defaultDisplayID)->useAAsSource;
    harness.counter().reset();
    renderOn(sizeless, themed(FluidTheme::contour));
    EXPECT_EQ(builder.resources(RenderHarness::defaultDisplayID)->useAAsSource, now);
    EXPECT_EQ(harness.counter().commitCount, 0);
}

TEST_F(RendererTest, DisplayWithoutFieldResourcesDrawsNothingAndRaisesNothing)
{
    DisplaySurface fresh = harness.surface();
    fresh.context.id = 42; // appeared after the last display-list update
    EXPECT_NO_THROW(renderOn(fresh, themed(FluidTheme::contour)));
    EXPECT_EQ(harness.counter().commitCount, 0);
    EXPECT_EQ(harness.counter().presentCount, 0);
    EXPECT_EQ(harness.counter().drawCount, 0);
}

TEST_F(RendererTest, NewerCaptureRequestReplacesTheWaitingOne)
{
    int first = 0;
    int second = 0;
    harness.renderer().setPendingPreviewCapture(PreviewCaptureRequest{RenderHarness::defaultDisplayID, [&](QImage) { ++first; }});
    harness.renderer().setPendingPreviewCapture(PreviewCaptureRequest{RenderHarness::defaultDisplayID, [&](QImage) { ++second; }});
    harness.render(themed(FluidTheme::ticker));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(RendererTest, ImageFromTextureKeepsRowsColoursAndPremultipliedAlpha)
{
    // 2 x 2, every pixel different: a flip or a channel swap shows.
    const std::array<Bgra, 4> texels{Bgra{0, 0, 255, 255}, Bgra{0, 255, 0, 255},   // top: red, green
                                     Bgra{255, 0, 0, 255}, Bgra{0, 64, 64, 128}}; // bottom: blue, half yellow
    auto texture = harness.device().makeTexture(
        gpu::TextureDescriptor::texture2D(gpu::PixelFormat::bgra8Unorm, 2, 2, gpu::TextureUsage::shaderRead));
    texture->replaceRegion(gpu::Region::make2D(0, 0, 2, 2), 0, texels.data(), 8);
    const QImage image = Renderer::imageFromTexture(*texture);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 128);
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);

    auto rgba = harness.device().makeTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::rgba8Unorm, 2, 2));
    EXPECT_TRUE(Renderer::imageFromTexture(*rgba).isNull()) << "bytes in another order are not a frame";
}

TEST_F(RendererTest, AnimatedCurveNeverRewritesPointsAFrameStillReads)
{
    auto curve = GpuMathCurveBuffer::make(harness.renderer().device(), 16);
    ASSERT_TRUE(curve);
    const std::array<MathCurvePoint, 2> first{{{1, 2}, {3, 4}}};
    const std::array<MathCurvePoint, 2> second{{{5, 6}, {7, 8}}};
    curve->write(first);

    // A frame binds the points, then the next frame's curve is written
    // before the first has finished.
    auto frame = harness.renderer().commandQueue()->makeCommandBuffer();
    auto read = curve->bindFor(*frame);
    curve->write(second);
    EXPECT_EQ(std::memcmp(read->contents(), first.data(), sizeof first), 0) << "the frame in flight keeps its points";
    EXPECT_EQ(curve->slotCount(), 2u);
    auto next = harness.renderer().commandQueue()->makeCommandBuffer();
    auto nextRead = curve->bindFor(*next);
    EXPECT_NE(nextRead, read);
    EXPECT_EQ(std::memcmp(nextRead->contents(), second.data(), sizeof second), 0);

    // Once both are done, writing needs no new copy.
    for (auto* commandBuffer : {frame.get(), next.get()}) {
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
    }
    curve->write(first);
    curve->write(second);
    EXPECT_EQ(curve->slotCount(), 2u);

    // A command buffer dropped without commit gives its claim back too.
    auto dropped = harness.renderer().commandQueue()->makeCommandBuffer();
    auto claimed = curve->bindFor(*dropped);
    dropped.reset();
    curve->write(first);
    EXPECT_EQ(curve->slotCount(), 2u);
    EXPECT_EQ(std::memcmp(claimed->contents(), first.data(), sizeof first), 0) << "rewritten in place";
}

TEST(RendererSetupTest, FailsWithTheRenderingDomainsCodes)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    {
        SCOPED_TRACE("no shader library");
        auto context = gpu::HeadlessContext::create();
        const QTemporaryDir empty;
        RendererOptions options;
        options.shaderFolder = empty.path().toStdString();
        try {
            Renderer renderer(options);
            ADD_FAILURE() << "set-up succeeded";
        } catch (const RenderingError& error) {
            EXPECT_EQ(error.code(), -12);
            EXPECT_EQ(error.description(), "Unable to load default Metal library");
        }
    }
    {
        SCOPED_TRACE("no GL 4.5 context current");
        auto context = gpu::HeadlessContext::create();
        context->doneCurrent();
        try {
            Renderer renderer;
            ADD_FAILURE() << "set-up succeeded";
        } catch (const RenderingError& error) {
            EXPECT_EQ(error.code(), -10);
            EXPECT_EQ(error.description(), "Metal unavailable");
        }
    }
}

} // namespace
} // namespace halcyonite
