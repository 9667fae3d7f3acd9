// Where the main window opens: wholly inside the available area of the
// screen it opens on, its window manager's frame included, for monitors of
// every size and place in the desktop; and, on a private X server whose one
// monitor is as small as the window will go (960 by 600) or a common laptop
// size (1280 by 720), the real window framed by a real window manager
// (openbox) as the window system shows it.

#include "app/MainWindow.h"
#include "app/MainWindowPlacement.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace halcyonite {
namespace {

struct ScreenRow {
    const char* name;
    QRect available;
    QMargins frame;
    QRect expected;
};

TEST(MainWindowPlacement, InsideTheAvailableAreaOfEveryScreenFrameIncluded)
{
    const QSize wanted = MainWindow::minimumContentSize;
    // openbox's default theme: a 1-pixel border and a title bar of 20 in all.
    const QMargins titled(1, 21, 1, 5);
    const ScreenRow rows[] = {
        {"960x1080", {0, 0, 960, 1080}, {}, {0, 220, 960, 640}},
        {"960x1080 right of a 1920 monitor", {1920, 0, 960, 1080}, {}, {1920, 220, 960, 640}},
        {"960x1080 left of the origin", {-960, 0, 960, 1080}, {}, {-960, 220, 960, 640}},
        {"1920x1080 under a 27-pixel panel", {0, 27, 1920, 1053}, {}, {470, 234, 980, 640}},
        {"1280x720", {0, 0, 1280, 720}, {}, {150, 40, 980, 640}},
        {"800x600 with a side panel", {48, 0, 752, 600}, {}, {48, 0, 752, 600}},
        {"1024x600 netbook", {0, 0, 1024, 600}, {}, {22, 0, 980, 600}},
        {"960x600 framed", {0, 0, 960, 600}, titled, {1, 21, 958, 574}},
        {"960x600 framed under a 24-pixel panel", {0, 24, 960, 576}, titled, {1, 45, 958, 550}},
        {"1280x720 framed", {0, 0, 1280, 720}, titled, {150, 48, 980, 640}},
        {"1280x720 framed, screen right of a 1920 monitor", {1920, 0, 1280, 720}, titled, {2070, 48, 980, 640}},
        {"1280x720 framed under a 32-pixel panel", {0, 32, 1280, 688}, titled, {150, 64, 980, 640}},
        {"1024x600 netbook framed", {0, 0, 1024, 600}, titled, {22, 21, 980, 574}},
    };
    for (const ScreenRow& row : rows) {
        SCOPED_TRACE(row.name);
        const MainWindowPlacement placed = placeMainWindow(wanted, row.available, row.frame);
        EXPECT_EQ(placed.geometry, row.expected);
        EXPECT_TRUE(row.available.contains(placed.geometry.marginsAdded(row.frame)));
        EXPECT_EQ(placed.minimumSize, row.expected.size()) << "no smaller than it opens, no larger than fits";
    }
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return found;
}

// Whether a window manager has said on the root window that it runs.
bool windowManagerRuns()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = reply && xcb_get_property_value_length(reply) == 4;
    free(reply);
    return runs;
}

// openbox on the test's own X server, with its own defaults, for the test's
// length.
class WindowManager {
public:
    WindowManager()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        openbox_.setProcessEnvironment(environment);
        openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        openbox_.start(QStringLiteral("openbox"), {});
        runs_ = openbox_.waitForStarted(10000) && QTest::qWaitFor(windowManagerRuns, 20000);
    }
    ~WindowManager()
    {
        openbox_.terminate();
        if (!openbox_.waitForFinished(5000))
            openbox_.kill();
        openbox_.waitForFinished(5000);
    }
    bool runs() const { return runs_; }

private:
    QTemporaryDir home_;
    QProcess openbox_;
    bool runs_ = false;
};

TEST(MainWindowPlacement, TheRealWindowOpensFramedInsideItsScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.runs()) << "openbox did not start (scripts/packages.txt installs it)";
    MainWindow window;
    QScreen* screen = window.screen();
    ASSERT_TRUE(screen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The frame is known once the window manager has framed the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.frameMargins().isNull(); }, 10000));
    const QRect available = screen->availableGeometry();
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
               + std::to_string(r.height());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(window.frameGeometry()); }, 5000))
        << "frame " << text(window.frameGeometry()) << " in " << text(available);
    EXPECT_TRUE(available.contains(window.geometry()));
    // Never smaller than the content's wish where it fits, and the framed
    // window can always be made to fit.
    const QSize framedMinimum = window.minimumSize().grownBy(window.frameMargins());
    EXPECT_LE(framedMinimum.width(), available.width());
    EXPECT_LE(framedMinimum.height(), available.height());
    if (available.height() >= 720)
        EXPECT_EQ(window.minimumSize(), MainWindow::minimumContentSize);
}

} // namespace
} // namespace halcyonite
