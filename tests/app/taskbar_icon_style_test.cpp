// The chosen icon style reaches every window of the application as its
// _NET_WM_ICON, the icon taskbars and window switchers show, read back from
// the test X server by a client of its own: the style's tile at each size,
// the plain application icon when the style's artwork is missing, and the
// icon left as it was when nothing can be drawn.

#include "app/LinuxSystemIntegration.h"
#include "app/XServerPeer.h"
#include "ui/controls/AppIconImage.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

namespace halcyonite {
namespace {

using Icons = std::map<int, QImage>; // by side

// The pictures of a _NET_WM_ICON: width, height, then ARGB rows, repeated.
Icons iconsIn(const std::vector<std::uint32_t>& values)
{
    Icons icons;
    std::size_t at = 0;
    while (at + 2 <= values.size()) {
        const int width = int(values[at]), height = int(values[at + 1]);
        at += 2;
        if (width <= 0 || height <= 0 || at + std::size_t(width) * std::size_t(height) > values.size())
            return {};
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, values[at + std::size_t(y) * std::size_t(width) + std::size_t(x)]);
        at += std::size_t(width) * std::size_t(height);
        icons.emplace(width, image);
    }
    return icons;
}

QImage expectedAt(TaskbarIconStyle style, int side, const ui::AppIconArtwork& artwork)
{
    return ui::taskbarIconImage(style, side, artwork)->convertToFormat(QImage::Format_ARGB32);
}

class TaskbarIconStyleTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !server)
            GTEST_SKIP() << "needs Qt on X";
        window.setTitle(QStringLiteral("Halcyonite icon test"));
        window.resize(200, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Whether the X server comes to hold `wanted` among the window's icons
    // (Qt's connection sends the property on its own schedule); `icons` is
    // what it held last.
    bool iconsCome(const QImage& wanted, Icons& icons)
    {
        return QTest::qWaitFor(
            [&] {
                icons = iconsIn(server.cardinals(xcb_window_t(window.winId()), "_NET_WM_ICON"));
                return icons.count(wanted.width()) && icons.at(wanted.width()) == wanted;
            },
            5000);
    }

    test::XServer server;
    QWindow window;
};

TEST_F(TaskbarIconStyleTest, TheWindowIconFollowsTheStyle)
{
    QTemporaryDir dir;
    const ui::AppIconArtwork shipped;
    const ui::AppIconArtwork lightMissing{dir.filePath("missing.svg"), shipped.classic, shipped.plain};
    struct Case {
        const char* name;
        TaskbarIconStyle style;
        ui::AppIconArtwork artwork;
    };
    const Case cases[] = {
        {"light", TaskbarIconStyle::light, shipped},
        {"classic", TaskbarIconStyle::classic, shipped},
        {"light with its artwork missing: the plain icon", TaskbarIconStyle::light, lightMissing},
        {"light again", TaskbarIconStyle::light, shipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinuxSystemIntegration(c.artwork).applyTaskbarIconStyle(c.style);
        Icons icons;
        ASSERT_TRUE(iconsCome(expectedAt(c.style, 256, c.artwork), icons))
            << "the 256 px icon never reached the server";
        for (int side : {16, 32, 48, 64, 128, 256}) {
            ASSERT_TRUE(icons.count(side)) << side;
            EXPECT_EQ(icons.at(side), expectedAt(c.style, side, c.artwork)) << side;
        }
    }
}

TEST_F(TaskbarIconStyleTest, NothingToDrawLeavesTheIconAsItWas)
{
    QTemporaryDir dir;
    const ui::AppIconArtwork nothing{dir.filePath("a.svg"), dir.filePath("b.svg"), dir.filePath("c.svg")};
    const ui::AppIconArtwork shipped;
    applyTaskbarIconStyle(TaskbarIconStyle::classic, shipped);
    const QImage classic = expectedAt(TaskbarIconStyle::classic, 64, shipped);
    Icons before;
    ASSERT_TRUE(iconsCome(classic, before)) << "the classic icon never reached the server";

    const qint64 shown = window.icon().cacheKey();
    applyTaskbarIconStyle(TaskbarIconStyle::light, nothing);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.icon().cacheKey(), shown);
    const Icons icons = iconsIn(server.cardinals(xcb_window_t(window.winId()), "_NET_WM_ICON"));
    ASSERT_TRUE(icons.count(64));
    EXPECT_EQ(icons.at(64), classic);
}

} // namespace
} // namespace halcyonite
