// The item that shows the render thread's frames, where Qt Quick does not draw
// with GL: on Qt's offscreen platform it falls back to its software renderer
// and syncs items on the GUI thread with no GL context current. The render
// thread still has GL there when an X server is named (DISPLAY); without one
// the test skips.
#include "RenderThreadWithLayer.h"

#include "engine/DrawableItem.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/DrawableLayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using namespace halcyonite;

namespace {

const bool engineSettings = [] {
    RenderThread::prepareApplication();
    return true;
}();

} // namespace

// Frames the item cannot show go back to the layer without a GL call (with
// none current, the GL function loader aborts the process), so the render
// thread keeps getting drawables; the window shows nothing of them.
TEST(DrawableItemOffscreen, FramesWithoutAGlSceneGraphGoBackToTheLayer)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the offscreen platform with an X server for the render thread's GL";
    constexpr int width = 64;
    constexpr int height = 48;
    halcyonite::testing::RenderThreadWithLayer thread(width, height);
    if (!thread.render)
        GTEST_SKIP() << thread.unavailable;
    auto& render = thread.render;
    auto& layer = thread.layer;

    QQuickWindow window;
    window.resize(width, height);
    DrawableItem item(window.contentItem());
    item.setSize(QSizeF(width, height));
    item.attach(layer);
    window.show();

    const auto present = [&] {
        render->sync([&] {
            auto drawable = layer->nextDrawable();
            ASSERT_TRUE(drawable);
            const std::vector<std::uint32_t> texels(std::size_t{width} * height, 0xFFFF0000u);
            drawable->texture()->replaceRegion(gpu::Region::make2D(0, 0, width, height), 0, texels.data(),
                                               std::size_t{width} * 4);
            auto commands = render->renderer().commandQueue()->makeCommandBuffer();
            commands->present(drawable);
            commands->commit();
        });
    };
    // Both of the layer's drawables free: nothing presented is still held.
    const auto bothDrawablesFree = [&] {
        bool free = false;
        render->sync([&] {
            auto first = layer->nextDrawable();
            auto second = layer->nextDrawable();
            free = first && second;
        });
        return free;
    };

    for (int i = 0; i < 4; ++i) {
        present();
        ASSERT_TRUE(QTest::qWaitFor(bothDrawablesFree, 10000)) << "frame " << i << " was not given back";
    }
    EXPECT_EQ(item.shownFrames(), 0u);
    EXPECT_EQ(window.grabWindow().pixel(width / 2, height / 2) & 0xFFFFFFu, 0xFFFFFFu & window.color().rgb());

    item.attach(nullptr);
    window.close();
}
