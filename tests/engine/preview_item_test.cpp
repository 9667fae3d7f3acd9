// The main window's preview item in a plain Qt Quick window, over the real
// engine on the test X server: it finds the engine, shows the current theme
// moving (in autopilot even when the settings have it off), gives its layer
// back when it leaves its window or goes away, stands still after memory
// pressure until it enters a window again, and stays empty without an engine.
#include "DesktopEngineFixture.h"

#include "engine/CurrentEngine.h"
#include "engine/PreviewItem.h"
#include "platform/MemoryPressureSource.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/DrawableLayer.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <atomic>

using namespace halcyonite;
using halcyonite::testing::spin;
using halcyonite::testing::waitUntil;

namespace {

class PreviewView : public halcyonite::testing::DesktopEngineFixture {
protected:
    void SetUp() override
    {
        DesktopEngineFixture::SetUp();
        if (IsSkipped())
            return;
        CurrentEngine::setProvider([this] { return engine_.get(); });
        window_.resize(400, 300);
        view_ = new PreviewItem;
        view_->setSize({400, 300});
    }
    void TearDown() override
    {
        delete view_;
        spin(20);
        DesktopEngineFixture::TearDown();
        CurrentEngine::setProvider({});
    }

    // The view put into the shown window.
    void enterWindow()
    {
        view_->setParentItem(window_.contentItem());
        window_.show();
    }

    // Frames until the view has taken `more` new ones; true when it has.
    bool showsNewFrames(int more = 3)
    {
        const quint64 start = view_->shownFrames();
        return framesUntil([&] { return view_->shownFrames() >= start + quint64(more); });
    }

    // The view takes no new frame over a few ticks.
    bool standsStill()
    {
        frames(2);
        const quint64 start = view_->shownFrames();
        frames(8);
        return view_->shownFrames() == start;
    }

    QQuickWindow window_;
    PreviewItem* view_ = nullptr;
};

} // namespace

TEST(PreviewGrid, AQuarterOfTheLayersPixelsAndAtLeast32By24Cells)
{
    const struct {
        std::uint32_t width, height;
        GridSize grid;
    } cases[] = {
        {100, 60, {32, 24}}, {1600, 1000, {400, 250}}, {400, 300, {100, 75}}, {130, 2000, {32, 500}}, {1, 1, {32, 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WallpaperEngine::previewGridSize(c.width, c.height), c.grid) << c.width << "x" << c.height;
    EXPECT_EQ(PreviewItem::drawableSize({400, 300}, 2.0), QSize(800, 600));
    EXPECT_EQ(PreviewItem::drawableSize({0, 0.4}, 2.0), QSize(1, 1));
}

TEST_F(PreviewView, ShowsTheCurrentThemeMovingInAutopilot)
{
    store().setAutoPilotEnabled(false); // the preview runs in autopilot all the same
    startEngine();
    enterWindow();
    EXPECT_TRUE(view_->isAttached());
    ASSERT_NE(view_->layer(), nullptr);
    const gpu::Size size = view_->layer()->drawableSize();
    const QSize expected = PreviewItem::drawableSize({400, 300}, window_.effectiveDevicePixelRatio());
    EXPECT_EQ(QSize(int(size.width), int(size.height)), expected);

    ASSERT_TRUE(showsNewFrames());
    const QImage first = window_.grabWindow();
    ASSERT_TRUE(showsNewFrames(10));
    const QImage later = window_.grabWindow();
    ASSERT_FALSE(first.isNull());
    std::size_t lit = 0;
    for (int y = 0; y < later.height(); y += 4)
        for (int x = 0; x < later.width(); x += 4)
            lit += qGray(later.pixel(x, y)) > 8 ? 1 : 0;
    EXPECT_GT(lit, 0u) << "the theme is drawn";
    EXPECT_NE(first, later) << "and moves without the cursor";
}

TEST_F(PreviewView, GivesItsLayerBackWhenItLeavesItsWindowOrGoesAway)
{
    startEngine();
    enterWindow();
    ASSERT_TRUE(showsNewFrames());

    view_->setParentItem(nullptr);
    EXPECT_FALSE(view_->isAttached());
    view_->setParentItem(window_.contentItem());
    EXPECT_TRUE(view_->isAttached());
    ASSERT_TRUE(showsNewFrames());

    // Destroyed while attached: the engine stops drawing into its layer.
    const std::shared_ptr<gpu::DrawableLayer> layer = view_->layer();
    delete view_;
    view_ = nullptr;
    auto presented = std::make_shared<std::atomic<int>>(0);
    spin(20); // the withdrawal goes out on the main thread's next turn
    engine_->waitForRenderQueue();
    layer->setConsumer([presented](std::shared_ptr<gpu::PresentedDrawable>) { ++*presented; });
    frames(5);
    EXPECT_EQ(presented->load(), 0);
}

TEST_F(PreviewView, AfterMemoryPressureItStandsStillUntilItEntersAWindowAgain)
{
    startEngine();
    enterWindow();
    ASSERT_TRUE(showsNewFrames());
    for (const bool critical : {false, true}) {
        ASSERT_NE(engine_->memoryPressureSource(), nullptr);
        engine_->memoryPressureSource()->injectEvent({.warning = !critical, .critical = critical});
        engine_->waitForRenderQueue();
        EXPECT_TRUE(view_->isAttached()) << "the view does not know";
        EXPECT_TRUE(standsStill()) << (critical ? "critical" : "warning");

        view_->setParentItem(nullptr);
        view_->setParentItem(window_.contentItem());
        EXPECT_TRUE(showsNewFrames()) << "offered again, the preview is rebuilt";
    }
}

TEST_F(PreviewView, WithoutAnEngineItStaysEmptyAndNeverAttaches)
{
    // No engine started: the provider has none to give.
    enterWindow();
    spin(50);
    EXPECT_EQ(view_->layer(), nullptr);
    EXPECT_FALSE(view_->isAttached());
    EXPECT_EQ(view_->shownFrames(), 0u);
}
