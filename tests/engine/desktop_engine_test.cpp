// The engine as the desktop shows it: the wallpaper engine with its render thread,
// real desktop windows on the test X server (two screens), frames drawn on
// llvmpipe and read back from the X server itself. Ticks are given by hand so
// every test decides how many frames it wants.
#include "DesktopEngineFixture.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayManager.h"
#include "engine/DisplaySurfaceContainer.h"
#include "engine/DrawableItem.h"
#include "platform/MemoryPressureSource.h"
#include "platform/X11Connection.h"
#include "platform/X11TestDesktop.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/DrawableLayer.h"
#include "settings/StoreFixture.h"

#include <gtest/gtest.h>

#include <QVector3D>

#include <xcb/xtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <thread>

using namespace halcyonite;
using halcyonite::testing::ManualTicks;
using halcyonite::testing::ScriptedScreenList;
using halcyonite::testing::spin;
using halcyonite::testing::waitUntil;
using halcyonite::testing::XProbe;

using DesktopEngine = halcyonite::testing::DesktopEngineFixture;

// One window per screen, covering it, marked as the desktop's own (type,
// below, sticky, out of taskbar and pager) and with an empty input shape; the
// default theme shows in it and moves.
TEST_F(DesktopEngine, OpensADesktopWindowPerScreenAndDrawsTheThemeIntoIt)
{
    store().setAutoPilotEnabled(true); // the contour theme moves on its own
    WallpaperEngine& engine = startEngine();
    const auto screens = QGuiApplication::screens();
    ASSERT_TRUE(waitUntil([&] { return engine.displayManager().windows().size() == std::size_t(screens.size()); }));

    const auto ids = engine.displayManager().displayIDSnapshot();
    EXPECT_EQ(std::set<std::uint32_t>(ids.begin(), ids.end()).size(), ids.size()) << "identifiers are distinct";
    for (const std::uint32_t id : ids) {
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(store().isDisplayEnabled(id));
    }

    ASSERT_TRUE(framesUntil([&] { return viewableDisplays().size() == ids.size(); }));
    for (BackgroundDisplayWindow* window : engine.displayManager().windows()) {
        SCOPED_TRACE(window->screen()->name().toStdString());
        const xcb_window_t id = window->winId();
        EXPECT_EQ(window->geometry(), window->screen()->geometry());
        EXPECT_TRUE(probe_.isViewable(id));
        const QString type = XProbe::xprop(id, "_NET_WM_WINDOW_TYPE");
        EXPECT_TRUE(type.endsWith(QLatin1String("= _NET_WM_WINDOW_TYPE_DESKTOP"))) << type.toStdString();
        const QString state = XProbe::xprop(id, "_NET_WM_STATE");
        for (const char* wanted :
             {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
            EXPECT_TRUE(state.contains(QLatin1String(wanted))) << state.toStdString();
        EXPECT_TRUE(XProbe::xprop(id, "_NET_WM_DESKTOP").endsWith(QLatin1String("= 4294967295")));
        EXPECT_EQ(probe_.inputShapeRectangles(id), 0) << "clicks pass through";
    }

    BackgroundDisplayWindow* window = engine.displayManager().windows().front();
    const QSize size = window->size() * window->devicePixelRatio();
    const auto grab = [&] { return probe_.pixels(window->winId(), size.width(), size.height()); };
    std::vector<std::uint32_t> first;
    EXPECT_TRUE(framesUntil([&] {
        first = grab();
        return halcyonite::testing::litShare(first) > 0.02;
    })) << "the theme is drawn";
    EXPECT_TRUE(framesUntil([&] {
        const auto later = grab();
        return halcyonite::testing::litShare(later) > 0.02 && later != first;
    })) << "and it moves";
}

// What the application's main window waits for at start: said once, when a
// desktop window has shown a frame of the engine (the theme's pixels are on
// the X server by then), and not again for the windows a rebuild makes.
TEST_F(DesktopEngine, TheFirstPictureOnTheDesktopIsToldOnce)
{
    WallpaperEngine& engine = startEngine();
    DisplayManager& displays = engine.displayManager();
    int told = 0;
    QObject::connect(&displays, &DisplayManager::firstPictureShown, [&told] { ++told; });
    ASSERT_TRUE(waitUntil([&] { return !displays.windows().empty(); }));
    EXPECT_FALSE(displays.hasShownPicture()) << "no frame drawn yet";
    EXPECT_EQ(told, 0);

    ASSERT_TRUE(framesUntil([&] { return displays.hasShownPicture(); }));
    EXPECT_EQ(told, 1);
    const auto lit = [&] {
        for (BackgroundDisplayWindow* window : displays.windows()) {
            const QSize size = window->size() * window->devicePixelRatio();
            if (halcyonite::testing::litShare(probe_.pixels(window->winId(), size.width(), size.height())) > 0.02)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(lit()) << "told before the theme reached the screen";

    engine.suspendRendering();
    spin(50);
    engine.resumeRendering(false); // a wake from sleep: every window replaced
    ASSERT_TRUE(framesUntil(lit));
    frames(5);
    EXPECT_EQ(told, 1) << "told again for a later window";
    EXPECT_TRUE(displays.hasShownPicture());
}

// A theme chosen while the main thread is too busy for the desktop windows to
// take frames (right after launch, the main window building its pages) still
// reaches the desktop once they take them again, with the pointer at rest:
// the new theme's first frames find no free drawable, and a theme that rests
// under a still pointer must not count them as shown.
TEST_F(DesktopEngine, AThemeChosenWhileTheWindowsCannotTakeFramesReachesTheDesktop)
{
    for (const Theme theme : {Theme::pulse, Theme::contour}) {
        store().setTheme(theme);
        store().setAutoPilotEnabled(false);
    }
    store().setTheme(Theme::contour);
    WallpaperEngine& engine = startEngine();
    DisplayManager& displays = engine.displayManager();
    ASSERT_TRUE(framesUntil([&] { return displays.hasShownPicture(); }));
    BackgroundDisplayWindow* window = displays.windows().front();
    const QSize size = window->size() * window->devicePixelRatio();
    // The picture's mean colour tells the themes apart: pulse's blue rings,
    // contour's grey lines.
    const auto meanColour = [&] {
        const std::vector<std::uint32_t> pixels = probe_.pixels(window->winId(), size.width(), size.height());
        QVector3D sum;
        for (const std::uint32_t p : pixels)
            sum += QVector3D(float((p >> 16) & 0xFF), float((p >> 8) & 0xFF), float(p & 0xFF));
        return pixels.empty() ? sum : sum / float(pixels.size());
    };
    frames(30);
    const QVector3D contour = meanColour();
    store().setTheme(Theme::pulse);
    QVector3D pulse;
    ASSERT_TRUE(framesUntil([&] {
        pulse = meanColour();
        return pulse.distanceToPoint(contour) > 4.0f;
    })) << "the two themes look alike";
    frames(10);
    pulse = meanColour();

    // The main thread held, the ticks going on: frames are drawn and
    // presented, but no window takes them, so both drawables stay taken.
    const auto heldFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ManualTicks::tick(*ticks_);
            engine.waitForRenderQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    heldFrames(3);
    store().setTheme(Theme::contour);
    heldFrames(10);
    // Once the windows take frames again the new theme reaches them, however
    // long a loaded machine takes to draw them; a theme resting on frames
    // it only thinks were shown never does.
    QVector3D shown;
    EXPECT_TRUE(framesUntil([&] {
        shown = meanColour();
        return shown.distanceToPoint(contour) < shown.distanceToPoint(pulse);
    })) << "the desktop kept the old theme's picture";
}

// The still of a saved scene: the largest display's window, taken on a
// background thread while the main thread runs.
TEST_F(DesktopEngine, CapturesTheLargestDisplayForASavedScene)
{
    store().setAutoPilotEnabled(true);
    WallpaperEngine& engine = startEngine();
    frames(20);
    auto still = std::async(std::launch::async, [&engine] { return engine.captureSnapshotImage(); });
    ASSERT_TRUE(waitUntil([&] { return still.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const auto image = still.get();
    ASSERT_TRUE(image);
    QSize largest;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->size().width() * screen->size().height() > largest.width() * largest.height())
            largest = screen->size();
    EXPECT_EQ(image->size(), largest * QGuiApplication::primaryScreen()->devicePixelRatio());
}

// Switching the wallpaper off hides every window; switching it on shows only
// displays that are switched on and not covered by the frontmost application,
// and never, even for a frame, the others. The same across sleep and wake.
TEST_F(DesktopEngine, PauseHidesEveryWindowAndResumeShowsOnlyEnabledUncoveredOnes)
{
    auto desktop = halcyonite::testing::X11TestDesktop::open(0);
    if (!desktop)
        GTEST_SKIP() << "no X screen 0";
    auto screens = std::make_shared<ScriptedScreenList>();
    const int second = QGuiApplication::screens().size() > 1 ? 1 : 0;
    screens->list = {ScriptedScreenList::display(11, 0, {0, 0, 640, 720}),
                     ScriptedScreenList::display(12, 0, {640, 0, 640, 720}),
                     ScriptedScreenList::display(13, second, {0, 0, 1024, 768})};
    store().setAutoPilotEnabled(true);
    WallpaperEngine& engine = startEngine(screens);
    ASSERT_TRUE(waitUntil([&] { return engine.displayManager().windows().size() == 3; }));

    store().setDisplayEnabled(false, 12);
    const xcb_window_t cover = desktop->createWindow({0, 0, 640, 720}, 4242);
    desktop->publish({cover}, cover);
    const std::set<std::uint32_t> onlyThird{13};
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays() == onlyThird; }));

    store().setIsEnabled(false);
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays().empty(); }));

    store().setIsEnabled(true);
    for (int i = 0; i < 10; ++i) {
        frames(1);
        const auto shown = viewableDisplays();
        EXPECT_FALSE(shown.contains(11)) << "covered display shown after resume, frame " << i;
        EXPECT_FALSE(shown.contains(12)) << "switched-off display shown after resume, frame " << i;
    }
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays() == onlyThird; }));

    engine.suspendRendering();
    EXPECT_TRUE(waitUntil([&] { return viewableDisplays().empty(); }));
    EXPECT_FALSE(ManualTicks::tick(*ticks_)) << "ticks are dropped while asleep";

    engine.resumeRendering(false);
    for (int i = 0; i < 10; ++i) {
        frames(1);
        const auto shown = viewableDisplays();
        EXPECT_FALSE(shown.contains(11) || shown.contains(12)) << "after wake, frame " << i;
    }
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays() == onlyThird; }));

    // The covering window goes: its display comes back.
    desktop->publish({}, XCB_WINDOW_NONE);
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays() == std::set<std::uint32_t>{11, 13}; }));
}

// Every display covered, the engine's timer rests and does not poll the
// window list; the covering window unmapped, moved off the display, dropped
// from the window manager's list or made see-through wakes it at once (no
// tick needed), and the first frame after shows the display again.
TEST_F(DesktopEngine, CoveredTheTimerRestsUntilTheWindowStackMoves)
{
    auto desktop = halcyonite::testing::X11TestDesktop::open(0);
    if (!desktop)
        GTEST_SKIP() << "no X screen 0";
    auto screens = std::make_shared<ScriptedScreenList>();
    screens->list = {ScriptedScreenList::display(11, 0, {0, 0, 640, 720})};
    store().setAutoPilotEnabled(true);
    startEngine(screens);
    const xcb_window_t cover = desktop->createWindow({0, 0, 640, 720}, 4242);
    desktop->publish({cover}, cover);

    struct Way {
        const char* what;
        std::function<void()> uncover;
        std::function<void()> coverAgain;
    };
    const std::vector<Way> ways{
        {"unmapped", [&] { desktop->map(cover, false); }, [&] { desktop->map(cover, true); }},
        {"moved off the display",
         [&] {
             desktop->moveTo(cover, {700, 0});
         },
         [&] {
             desktop->moveTo(cover, {0, 0});
         }},
        {"dropped from the list", [&] { desktop->publish({}, XCB_WINDOW_NONE); },
         [&] { desktop->publish({cover}, cover); }},
        // On the client itself: a window manager's frame around it would
        // send no event of its own.
        {"made see-through", [&] { desktop->setOpacity(cover, 0.0); }, [&] { desktop->setOpacity(cover, 1.0); }},
    };
    const std::set<std::uint32_t> shown{11};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(framesUntil([&] { return viewableDisplays().empty(); }));
        // Windows other tests map on the shared server move the stack too,
        // and wake the loop for a tick: it rests again after that tick.
        ASSERT_TRUE(framesUntil([&] { return pace() == TickPace::asleep(); }));
        way.uncover();
        EXPECT_TRUE(waitUntil([&] { return pace() == TickPace::everyTick(); })) << "the timer was not woken";
        frames(1);
        EXPECT_TRUE(waitUntil([&] { return viewableDisplays() == shown; }, 2000)) << "not shown by the first frame";
        way.coverAgain();
    }
}

// Once a window holds both its drawables - the frame it shows and the one
// just given it - the engine's timer rests instead of trying to draw at every
// tick; the window showing the newer frame gives the older drawable back,
// and that wakes the timer.
TEST_F(DesktopEngine, TheTimerRestsUntilTheWindowGivesADrawableBack)
{
    auto screens = std::make_shared<ScriptedScreenList>();
    screens->list = {ScriptedScreenList::display(11, 0, {0, 0, 640, 720})};
    // Moves by itself, whatever the pointer does.
    store().setTheme(Theme::pulse);
    store().setAutoPilotEnabled(false);
    WallpaperEngine& engine = startEngine(screens);
    ASSERT_TRUE(framesUntil([&] { return engine.displayManager().hasShownPicture(); }));
    frames(5);
    // The main thread held: the window cannot show the new frame.
    ManualTicks::tick(*ticks_);
    engine.waitForRenderQueue();
    EXPECT_EQ(pace(), TickPace::asleep()) << "the timer ticks on while no drawable is free";
    EXPECT_TRUE(waitUntil([&] { return pace() == TickPace::everyTick(); }))
        << "the drawable given back did not wake the timer";
}

// A picture at rest under a still pointer leaves the timer asleep - no poll of
// the pointer - until the pointer moves: its X events wake it.
TEST_F(DesktopEngine, AtRestTheTimerSleepsUntilThePointerMoves)
{
    auto x = platform::X11Connection::open();
    ASSERT_TRUE(x);
    const auto movePointer = [&](int toX, int toY) {
        xcb_test_fake_input(x->raw(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x->root(), static_cast<std::int16_t>(toX),
                            static_cast<std::int16_t>(toY), 0);
        xcb_flush(x->raw());
    };
    movePointer(300, 300);
    auto screens = std::make_shared<ScriptedScreenList>();
    screens->list = {ScriptedScreenList::display(11, 0, {0, 0, 640, 720})};
    store().setTheme(Theme::contour);
    store().setAutoPilotEnabled(false);
    WallpaperEngine& engine = startEngine(screens);
    ASSERT_TRUE(framesUntil([&] { return engine.displayManager().hasShownPicture(); }));
    // The last frames shown, their drawables given back: nothing is left to
    // wake the timer but the pointer.
    ASSERT_TRUE(framesUntil([&] { return pace() == TickPace::asleep(); }));
    spin(200);
    frames(3);
    ASSERT_EQ(pace(), TickPace::asleep()) << "a timer runs with the picture at rest";
    movePointer(360, 340);
    EXPECT_TRUE(waitUntil([&] { return pace() == TickPace::everyTick(); })) << "the pointer's motion did not wake it";
}

// Becoming active (the main window shown, closed, focused again) keeps every
// desktop window and only fits them to the screens again, at most once a
// second: a window made anew starts with nothing on it, and every frame drawn
// for the old one is lost. A wake from sleep makes them anew, however soon.
TEST_F(DesktopEngine, ActivationKeepsTheWindowsAndAWakeFromSleepMakesThemAnew)
{
    WallpaperEngine& engine = startEngine();
    DisplayManager& displays = engine.displayManager();
    ASSERT_TRUE(waitUntil([&] { return !displays.windows().empty(); }));
    engine.resumeRendering(false); // a wake with nothing suspended: nothing
    const auto pointers = [&displays] {
        std::vector<QPointer<BackgroundDisplayWindow>> list;
        for (BackgroundDisplayWindow* window : displays.windows())
            list.emplace_back(window);
        return list;
    };
    const auto alive = [](const std::vector<QPointer<BackgroundDisplayWindow>>& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& p) { return !p.isNull(); });
    };
    const auto before = pointers();
    ASSERT_EQ(alive(before), qsizetype(before.size()));
    const std::uint64_t revision = displays.snapshot().revision;

    engine.resumeRendering(true);
    EXPECT_EQ(alive(before), qsizetype(before.size())) << "an activation made the windows anew";
    EXPECT_EQ(pointers(), before);
    const std::uint64_t refitted = displays.snapshot().revision;
    EXPECT_GT(refitted, revision) << "the activation did not fit the windows to the screens";
    engine.resumeRendering(true);
    EXPECT_EQ(displays.snapshot().revision, refitted) << "the second activation within a second ran";
    const auto ids = displays.displayIDSnapshot();
    EXPECT_TRUE(framesUntil([&] { return viewableDisplays().size() == ids.size(); })) << "the windows are shown";

    engine.suspendRendering();
    spin(50);
    engine.resumeRendering(false);
    EXPECT_EQ(alive(before), 0) << "a wake from sleep kept the old windows";
    EXPECT_EQ(displays.windows().size(), before.size());
}

// A desktop window not on the screen yet (its show waits for the main
// thread, busy right after launch) takes one frame and no other until it has
// shown it: a frame drawn meanwhile would only replace one no one saw. Once
// the windows show their frames, every frame drawn for them is shown.
TEST_F(DesktopEngine, AWindowTakesNoNewFrameUntilItHasShownTheLastOne)
{
    store().setAutoPilotEnabled(true); // it draws at every frame it can
    WallpaperEngine& engine = startEngine();
    DisplayManager& displays = engine.displayManager();
    ASSERT_TRUE(waitUntil([&] { return !displays.windows().empty(); }));
    for (int i = 0; i < 10; ++i) {
        ManualTicks::tick(*ticks_);
        engine.waitForRenderQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (BackgroundDisplayWindow* window : displays.windows()) {
        const DrawableItem& item = *window->container()->drawable();
        EXPECT_EQ(item.shownFrames(), 0u);
        EXPECT_EQ(item.presentedFrames(), 1u) << "frames drawn for a window that showed none";
    }

    frames(30);
    for (BackgroundDisplayWindow* window : displays.windows()) {
        const DrawableItem& item = *window->container()->drawable();
        EXPECT_GT(item.shownFrames(), 1u);
        EXPECT_LE(item.presentedFrames() - item.shownFrames(), 1u) << "frames drawn that the window never showed";
    }
}

// Screens come and go (driven through the screen list: a test server cannot
// plug screens in), with frames running all the while: no crash, and every
// window of a screen that left is gone.
TEST_F(DesktopEngine, ScreenChangesRebuildTheWindowsWithoutLeakingAny)
{
    auto screens = std::make_shared<ScriptedScreenList>();
    const auto a = ScriptedScreenList::display(21, 0, {0, 0, 640, 720});
    const auto b = ScriptedScreenList::display(22, 0, {640, 0, 640, 720});
    const int second = QGuiApplication::screens().size() > 1 ? 1 : 0;
    const auto c = ScriptedScreenList::display(23, second, {0, 0, 1024, 768});
    screens->list = {a};
    store().setAutoPilotEnabled(true);
    WallpaperEngine& engine = startEngine(screens);
    frames(3);
    const int windowsAtRest = BackgroundDisplayWindow::liveCount();
    const qsizetype qtWindowsAtRest = QGuiApplication::allWindows().size();

    auto bigger = b;
    bigger.windowGeometry = {640, 0, 640, 600};
    bigger.frame = QRectF(640, 120, 640, 600);
    const std::vector<std::vector<platform::ScreenDescription>> layouts = {{a, b},      {a, b, c},   {b, c}, {a},
                                                                           {bigger, c}, {a, bigger}, {},     {a}};
    for (int cycle = 0; cycle < 20; ++cycle) {
        for (const auto& layout : layouts) {
            screens->set(layout);
            frames(1, 5);
            ASSERT_EQ(BackgroundDisplayWindow::liveCount(), windowsAtRest - 1 + int(layout.size()));
            ASSERT_EQ(engine.displayManager().displayIDSnapshot().size(), layout.size());
        }
    }
    EXPECT_EQ(BackgroundDisplayWindow::liveCount(), windowsAtRest);
    EXPECT_EQ(QGuiApplication::allWindows().size(), qtWindowsAtRest);
    // The settings follow: the displays of the last layout are the active
    // ones, and one that left is still known (its switch can be set).
    EXPECT_EQ(store().activeDisplayIDs(), (DisplayIdSet{21}));
    store().setDisplayEnabled(false, 23);
    EXPECT_FALSE(store().isDisplayEnabled(23));
}

// A monitor unplugged and plugged back under the same id gets a new, hidden
// window: it is shown again, whether or not a frame ran while it was gone.
TEST_F(DesktopEngine, ADisplayPluggedBackUnderTheSameIdIsShownAgain)
{
    auto screens = std::make_shared<ScriptedScreenList>();
    const auto a = ScriptedScreenList::display(31, 0, {0, 0, 640, 720});
    const auto b = ScriptedScreenList::display(32, 0, {640, 0, 640, 720});
    screens->list = {a, b};
    store().setAutoPilotEnabled(true);
    WallpaperEngine& engine = startEngine(screens);
    const std::set<std::uint32_t> both{31, 32};
    ASSERT_TRUE(framesUntil([&] { return viewableDisplays() == both; }));

    for (const int framesWhileGone : {3, 0}) {
        SCOPED_TRACE(framesWhileGone);
        const QPointer<BackgroundDisplayWindow> before = engine.displayManager().window(32);
        screens->set({a});
        frames(framesWhileGone);
        screens->set({a, b});
        ASSERT_TRUE(before.isNull()) << "the unplugged display's window is closed";
        EXPECT_TRUE(framesUntil([&] { return viewableDisplays() == both; }, 60))
            << "the display plugged back stays dark";
    }
}

TEST_F(DesktopEngine, ShutdownHidesEveryWindowAndEndsTheFrames)
{
    store().setAutoPilotEnabled(true);
    WallpaperEngine& engine = startEngine();
    ASSERT_TRUE(framesUntil([&] { return !viewableDisplays().empty(); }));
    std::vector<xcb_window_t> windows;
    for (BackgroundDisplayWindow* window : engine.displayManager().windows())
        windows.push_back(window->winId());
    engine.shutdown();
    EXPECT_TRUE(waitUntil([&] { return engine.displayManager().displayIDSnapshot().empty(); }));
    for (const xcb_window_t window : windows)
        EXPECT_FALSE(probe_.isViewable(window));
    EXPECT_FALSE(ManualTicks::tick(*ticks_));
}

// The main window's preview draws on every tick, also while the wallpaper is
// switched off, never for the themes without a GPU preview, and not while
// the engine sleeps.
TEST_F(DesktopEngine, ThePreviewDrawsOnEveryTickUnlessAsleep)
{
    WallpaperEngine& engine = startEngine();
    auto layer = engine.makePreviewLayer();
    layer->setDrawableSize(100, 60);
    auto presented = std::make_shared<std::atomic<int>>(0);
    layer->setConsumer([presented](std::shared_ptr<gpu::PresentedDrawable>) { ++*presented; });
    engine.setPreviewLayer(layer);
    store().setIsEnabled(false);
    frames(5, 5);
    EXPECT_EQ(presented->load(), 5);

    store().setTheme(Theme::ticker);
    frames(3, 5);
    EXPECT_EQ(presented->load(), 5) << "the ticker has no GPU preview";
    store().setTheme(Theme::smoke);

    engine.suspendRendering();
    halcyonite::testing::spin(20);
    frames(3, 5);
    EXPECT_EQ(presented->load(), 5);
    engine.resumeRendering(false);
    halcyonite::testing::spin(20);
    frames(3, 5);
    EXPECT_EQ(presented->load(), 8);

    engine.setPreviewLayer(nullptr);
    frames(3, 5);
    EXPECT_EQ(presented->load(), 8);
}

// Switched off with no preview shown, the engine lets its timer sleep; new
// settings wake it at once (before any tick), and so does a preview, which
// then keeps it ticking.
TEST_F(DesktopEngine, SwitchedOffTheTimerSleepsUntilSettingsOrAPreviewWakeIt)
{
    store().setAutoPilotEnabled(true);
    WallpaperEngine& engine = startEngine();
    // The engine sleeps until a desktop window is in sight and gives back a
    // drawable; the X server and Qt Quick take their own time for that, which
    // on a busy machine outlasts any fixed number of frames.
    ASSERT_TRUE(framesUntil([&] { return !viewableDisplays().empty(); })) << "no desktop window came into sight";
    EXPECT_TRUE(framesUntil([&] { return pace() == TickPace::everyTick(); }))
        << "a desktop window in sight, yet the engine does not tick";

    store().setIsEnabled(false);
    frames(2);
    EXPECT_TRUE(pace().isAsleep());
    store().setIsEnabled(true);
    EXPECT_EQ(pace(), TickPace::everyTick());
    EXPECT_TRUE(framesUntil([&] { return !viewableDisplays().empty(); }));

    store().setIsEnabled(false);
    frames(2);
    ASSERT_TRUE(pace().isAsleep());
    auto layer = engine.makePreviewLayer();
    layer->setDrawableSize(100, 60);
    auto presented = std::make_shared<std::atomic<int>>(0);
    layer->setConsumer([presented](std::shared_ptr<gpu::PresentedDrawable>) { ++*presented; });
    engine.setPreviewLayer(layer);
    engine.waitForRenderQueue();
    EXPECT_EQ(pace(), TickPace::everyTick());
    frames(3, 5);
    EXPECT_EQ(presented->load(), 3);
    EXPECT_EQ(pace(), TickPace::everyTick()) << "the preview keeps the ticks coming";
    engine.setPreviewLayer(nullptr);
}

// Memory pressure sheds what the preview can rebuild: a warning drops its
// layer (no more preview frames) and keeps its field, a critical event drops
// the field as well. The desktop displays keep their fields either way, and a
// preview attached again afterwards draws as before.
TEST_F(DesktopEngine, MemoryPressureShedsThePreviewAndKeepsTheDesktops)
{
    store().setAutoPilotEnabled(true);
    WallpaperEngine& engine = startEngine();
    ASSERT_TRUE(framesUntil([&] { return !viewableDisplays().empty(); }));
    ASSERT_NE(engine.memoryPressureSource(), nullptr);
    const auto desktops = engine.displayManager().displayIDSnapshot();
    ASSERT_FALSE(desktops.empty());
    constexpr std::uint32_t preview = DisplayContext::previewDisplayID;
    // A preview layer of the main window's, counting the frames it is given.
    const auto attachPreview = [&engine] {
        auto layer = engine.makePreviewLayer();
        layer->setDrawableSize(100, 60);
        auto presented = std::make_shared<std::atomic<int>>(0);
        layer->setConsumer([presented](std::shared_ptr<gpu::PresentedDrawable>) { ++*presented; });
        engine.setPreviewLayer(std::move(layer));
        return presented;
    };

    struct Case {
        const char* level;
        platform::MemoryPressureEvent event;
        bool previewFieldKept;
    };
    for (const Case& c : {Case{"warning", {.warning = true}, true}, Case{"critical", {.critical = true}, false}}) {
        SCOPED_TRACE(c.level);
        const auto presented = attachPreview();
        frames(2, 5);
        ASSERT_EQ(presented->load(), 2) << "the preview draws on every tick";
        const auto before = engine.fieldResourceDisplayIDs();
        ASSERT_TRUE(before.contains(preview));
        for (const std::uint32_t id : desktops)
            ASSERT_TRUE(before.contains(id)) << "display " << id;

        engine.memoryPressureSource()->injectEvent(c.event);
        engine.waitForRenderQueue();
        frames(3, 5);
        EXPECT_EQ(presented->load(), 2) << "the preview layer was let go";
        const auto after = engine.fieldResourceDisplayIDs();
        EXPECT_EQ(after.contains(preview), c.previewFieldKept);
        for (const std::uint32_t id : desktops)
            EXPECT_TRUE(after.contains(id)) << "display " << id << " lost its field";
    }

    // Shed is not gone for good: a new preview gets a field and draws.
    const auto presented = attachPreview();
    frames(2, 5);
    EXPECT_EQ(presented->load(), 2);
    EXPECT_TRUE(engine.fieldResourceDisplayIDs().contains(preview));
    engine.setPreviewLayer(nullptr);
}
