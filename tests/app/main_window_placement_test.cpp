// Where the main window opens: wholly inside the available area of the
// screen it opens on, for monitors of every size and place in the desktop,
// and, on a private X server whose one monitor is 960 by 1080, the real
// window as the window system shows it.

#include "app/MainWindow.h"
#include "app/MainWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace halcyonite {
namespace {

struct ScreenRow {
    const char* name;
    QRect available;
    QRect expected;
};

TEST(MainWindowPlacement, InsideTheAvailableAreaOfEveryScreen)
{
    const QSize wanted = MainWindow::minimumContentSize;
    const ScreenRow rows[] = {
        {"960x1080", {0, 0, 960, 1080}, {0, 220, 960, 640}},
        {"960x1080 right of a 1920 monitor", {1920, 0, 960, 1080}, {1920, 220, 960, 640}},
        {"960x1080 left of the origin", {-960, 0, 960, 1080}, {-960, 220, 960, 640}},
        {"1920x1080 under a 27-pixel panel", {0, 27, 1920, 1053}, {470, 234, 980, 640}},
        {"1280x720", {0, 0, 1280, 720}, {150, 40, 980, 640}},
        {"800x600 with a side panel", {48, 0, 752, 600}, {48, 0, 752, 600}},
        {"1024x600 netbook", {0, 0, 1024, 600}, {22, 0, 980, 600}},
    };
    for (const ScreenRow& row : rows) {
        SCOPED_TRACE(row.name);
        const MainWindowPlacement placed = placeMainWindow(wanted, row.available);
        EXPECT_EQ(placed.geometry, row.expected);
        EXPECT_TRUE(row.available.contains(placed.geometry));
        EXPECT_EQ(placed.minimumSize, row.expected.size()) << "no smaller than it opens, no larger than fits";
    }
}

TEST(MainWindowPlacement, TheRealWindowOpensInsideItsScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    MainWindow window;
    QScreen* screen = window.screen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(available.contains(window.geometry()))
        << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x" << window.height()
        << " in " << available.width() << "x" << available.height();
    EXPECT_TRUE(available.contains(window.frameGeometry()));
}

} // namespace
} // namespace halcyonite
