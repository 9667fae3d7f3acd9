// The garden panel's animated watering can under the test X server: it
// draws its can on nothing (the corners of its box stay transparent), and
// it moves. With HALCYONITE_SCREENSHOT_UI_DIR set (scripts/screenshots.sh
// ui) it is saved as watering-can-mini-light.png and -dark.png, 240 by 240
// on the window colour of each appearance.

#include "ui/QmlViewHarness.h"

#include <QPainter>
#include <QQuickItemGrabResult>

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;

// The item alone on a transparent ground.
QImage grabItem(QQuickItem* item)
{
    const QSharedPointer<QQuickItemGrabResult> result = item->grabToImage();
    if (!result)
        return {};
    bool ready = false;
    QObject::connect(result.data(), &QQuickItemGrabResult::ready, [&] { ready = true; });
    if (!QTest::qWaitFor([&] { return ready; }, 5000))
        return {};
    return result->image().convertToFormat(QImage::Format_ARGB32);
}

int opaquePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

int visiblePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(MiniWateringCanIcon, DrawsAMovingCanOnATransparentGround)
{
    for (const bool dark : {false, true}) {
        QmlViewHarness harness;
        harness.setDark(dark);
        QQuickItem* icon = harness.show("MiniWateringCanIcon { width: 240; height: 240 }", {272, 272});
        ASSERT_TRUE(icon);
        const QImage first = grabItem(icon);
        ASSERT_EQ(first.size(), QSize(240, 240));

        // The body fills the middle; the corners of the box are empty.
        EXPECT_GT(opaquePixels(first, {100, 100, 40, 40}), 800);
        for (const QRect corner : {QRect(0, 0, 24, 24), QRect(216, 0, 24, 24), QRect(216, 216, 24, 24)})
            EXPECT_EQ(visiblePixels(first, corner), 0) << corner.x() << "," << corner.y();

        // The can rocks and the water runs (a grab that failed is no frame).
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage now = grabItem(icon);
                return !now.isNull() && now != first;
            },
            2000));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();

        QImage shot(240, 240, QImage::Format_ARGB32);
        shot.fill(harness.appearance()->property("windowBackground").value<QColor>());
        QPainter(&shot).drawImage(0, 0, grabItem(icon));
        halcyonite::testing::saveScreenshot(shot, "watering-can-mini", dark);
    }
}

} // namespace
