// The display manager: each display's context by the rules, desktop windows
// that follow the screen list, show and hide as asked, and show the render
// thread's frames upright. Windows are real, on the test X server; the screen
// list is written by the test.
#include "DesktopTestSupport.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayManager.h"
#include "engine/DisplaySurfaceContainer.h"
#include "engine/DrawableItem.h"
#include "engine/RenderThread.h"
#include "platform/SessionEvents.h"
#include "platform/X11Connection.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Drawable.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QPointer>

#include <set>
#include <thread>

using namespace halcyonite;
using halcyonite::testing::ScriptedScreenList;
using halcyonite::testing::waitUntil;
using halcyonite::testing::XProbe;

namespace {

TEST(DisplayContextRules, GridSizeFollowsTheFrameAndTheFactorWithItsFloor)
{
    struct Case {
        QSizeF frame;
        float factor;
        GridSize grid;
    };
    // Each expected size is the frame times the factor, divided by 8 and cut down to whole cells:
    // 1512 x 0.7 / 8 = 132.3 gives 132, and 982 x 0.7 / 8 = 85.9 gives 85, not 86. The floor is
    // 120 by 68: 800 x 600 at 0.7 would come to 70 by 52 and is raised to it.
    const Case cases[] = {
        {{1512, 982}, 0.7f, {132, 85}}, {{1512, 982}, 0.25f, {120, 68}}, {{3840, 2160}, 1.0f, {480, 270}},
        {{800, 600}, 0.7f, {120, 68}},  {{1280, 720}, 1.0f, {160, 90}},  {{2560, 1440}, 0.7f, {224, 126}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayManager::gridSize(c.frame, c.factor), c.grid) << c.frame.width() << " x " << c.frame.height();
}

TEST(DisplayContextRules, SafeInsetsAreWhatPanelsTakeOnEachEdge)
{
    // y up: a 30-point panel along the top, a 48-point dock on the left.
    const QRectF frame(0, 0, 1920, 1080);
    // The visible frame ends at y = 1050 of 1080, which leaves 30 at the top, and starts at x =
    // 48. It reaches the right edge (48 + 1872 = 1920) and the bottom, so the other two insets are
    // 0.
    const QRectF visible(48, 0, 1872, 1050);
    const EdgeInsets insets = DisplayManager::safeInsets(frame, visible);
    EXPECT_EQ(insets, (EdgeInsets{30, 48, 0, 0}));

    platform::ScreenDescription screen;
    screen.displayID = 5;
    // A display away from the origin: insets must come from differences between edges, not from
    // raw coordinates. The top is (360 + 720) - (360 + 690) = 30, and the negative x adds nothing
    // on the left.
    screen.frame = QRectF(-1280, 360, 1280, 720);
    screen.visibleFrame = QRectF(-1280, 360, 1280, 690);
    const DisplayContext context = DisplayManager::makeDisplayContext(screen, 0.7f);
    EXPECT_EQ(context.id, 5u);
    EXPECT_EQ(context.safeInsets, (EdgeInsets{30, 0, 0, 0}));
    // 1280 x 0.7 / 8 = 112 and 720 x 0.7 / 8 = 63 both lie under the floor, so the floor is the
    // result.
    EXPECT_EQ(context.gridSize, (GridSize{120, 68}));
}

// Two displays side by side, 31 and 32, each 640 by 720, on a screen list the test edits. Each
// test fills the list first, then makes the manager, then has it build its windows through
// observeScreenChanges or rebuildSurfaces.
class DisplayManagerWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no test meets the members below
        // unset.
        if (!halcyonite::testing::onX11())
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        device_ = gpu::Device::makeNull();
        screens_ = std::make_shared<ScriptedScreenList>();
        a_ = ScriptedScreenList::display(31, 0, {0, 0, 640, 720});
        b_ = ScriptedScreenList::display(32, 0, {640, 0, 640, 720});
    }

    void makeManager(DisplayManager::LayerFactory layers = {})
    {
        // The default factory holds its own reference to the null device: windows are real, but no
        // GPU is needed. Tests that look at pixels pass a factory on the render thread's device
        // instead.
        if (!layers)
            layers = [device = device_] { return device->makeDrawableLayer(); };
        // A second call replaces the manager: the new one is built before the old one is
        // destroyed, and it reads whatever list screens_ points to at that moment.
        manager_ = std::make_unique<DisplayManager>(std::move(layers), screens_);
    }

    // The displays whose windows the X server itself reports as viewable, not those the manager
    // believes are shown. The short spin lets pending shows and hides take effect before the
    // server is asked.
    std::set<std::uint32_t> viewable()
    {
        halcyonite::testing::spin(30);
        std::set<std::uint32_t> ids;
        for (const std::uint32_t id : manager_->displayIDSnapshot())
            if (probe_.isViewable(manager_->window(id)->winId()))
                ids.insert(id);
        return ids;
    }

    std::shared_ptr<gpu::Device> device_;
    std::shared_ptr<ScriptedScreenList> screens_;
    platform::ScreenDescription a_, b_;
    // Declared after the device and the screen list, so it is destroyed before them.
    std::unique_ptr<DisplayManager> manager_;
    XProbe probe_;
};

TEST_F(DisplayManagerWindows, WindowsStartHiddenAndFollowTheScreenList)
{
    screens_->list = {a_, b_};
    makeManager();
    int changes = 0;
    // The first build of the windows does not count as a change: the counter is still 0 when the
    // display is unplugged below, which brings it to 1.
    manager_->observeScreenChanges([&] { ++changes; });
    ASSERT_EQ(manager_->displayIDSnapshot(), (std::vector<std::uint32_t>{31, 32}));
    EXPECT_TRUE(viewable().empty()) << "made hidden";
    EXPECT_EQ(manager_->desiredWindowVisibility(32), false);
    EXPECT_EQ(manager_->window(32)->geometry(), b_.windowGeometry);

    manager_->setAllWindowsVisible(true);
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{31, 32}));
    // A QPointer turns null when its object is destroyed, so it tells a deleted window from one
    // merely hidden, with no dangling pointer to compare.
    QPointer<BackgroundDisplayWindow> unplugged = manager_->window(32);
    QPointer<BackgroundDisplayWindow> kept = manager_->window(31);

    screens_->set({a_});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(unplugged.isNull()) << "closed";
    EXPECT_FALSE(kept.isNull()) << "updated in place";
    // The wish to show goes with the display. This is why display 32 comes back hidden below,
    // although it was visible when it was unplugged.
    EXPECT_FALSE(manager_->desiredWindowVisibility(32));

    screens_->set({a_, b_});
    ASSERT_NE(manager_->window(32), nullptr);
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{31})) << "plugged back in: a new hidden window";

    // A new resolution moves the window in place and keeps it shown.
    auto moved = a_;
    moved.windowGeometry = {0, 0, 600, 700};
    screens_->set({moved, b_});
    EXPECT_EQ(manager_->window(31), kept.data());
    EXPECT_TRUE(waitUntil([&] { return kept->geometry() == moved.windowGeometry; }));
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{31}));
}

// A window manager drops a withdrawn window's states and workspace; shown
// again, the window is marked as the desktop's own once more.
TEST_F(DisplayManagerWindows, ShownAgainAWindowIsMarkedAsTheDesktopsOwnAgain)
{
    // The test's own connection, apart from the manager's, so that its property changes reach the
    // server as another client's would.
    auto x = platform::X11Connection::open();
    ASSERT_TRUE(x);
    screens_->list = {a_};
    makeManager();
    manager_->observeScreenChanges({});
    manager_->setWindowVisible(true, 31);
    // Kept across the hide and the show: the properties checked at the end are read from this same
    // X window.
    const xcb_window_t window = manager_->window(31)->winId();
    EXPECT_TRUE(XProbe::xprop(window, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_STICKY")));

    manager_->setWindowVisible(false, 31);
    halcyonite::testing::spin(30);
    // The test plays the window manager's part here. If the old values stayed in place, the checks
    // below would pass even if showing the window set nothing.
    for (const char* property : {"_NET_WM_STATE", "_NET_WM_DESKTOP", "_NET_WM_WINDOW_TYPE"})
        xcb_delete_property(x->raw(), window, x->atom(property));
    // A round trip, not only a flush: the server has then removed them before
    // the manager, on its own connection, sets them again.
    std::free(xcb_get_input_focus_reply(x->raw(), xcb_get_input_focus(x->raw()), nullptr));
    manager_->setWindowVisible(true, 31);
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{31}));
    const QString state = XProbe::xprop(window, "_NET_WM_STATE");
    for (const char* wanted :
         {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(state.contains(QLatin1String(wanted))) << state.toStdString();
    // 4294967295 is 0xFFFFFFFF, the value that puts a window on all workspaces.
    EXPECT_TRUE(XProbe::xprop(window, "_NET_WM_DESKTOP").endsWith(QLatin1String("= 4294967295")));
    EXPECT_TRUE(XProbe::xprop(window, "_NET_WM_WINDOW_TYPE").endsWith(QLatin1String("= _NET_WM_WINDOW_TYPE_DESKTOP")));
}

TEST_F(DisplayManagerWindows, AForcedRebuildReplacesEveryWindowAndKeepsWhatShouldShow)
{
    screens_->list = {a_, b_};
    makeManager();
    manager_->observeScreenChanges({});
    manager_->setWindowVisible(true, 32);
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{32}));
    QPointer<BackgroundDisplayWindow> old = manager_->window(32);

    // Unlike an unplugged display, a rebuilt one keeps its wish to show. The new window still
    // comes up hidden, and only reshowVisibleWindows acts on that wish.
    manager_->rebuildSurfaces(true);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(viewable().empty()) << "new windows come up hidden";
    manager_->reshowVisibleWindows();
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{32}));

    // Hiding all windows leaves the wishes alone, so the reshow brings back 32 and not 31, which
    // was never asked for.
    manager_->hideAllWindows();
    EXPECT_TRUE(viewable().empty());
    manager_->reshowVisibleWindows();
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{32})) << "sleep and wake show the same set";
}

// A change of workspace (the window manager's _NET_CURRENT_DESKTOP) shows the
// windows meant to be shown again and tells the engine.
TEST_F(DisplayManagerWindows, AChangeOfWorkspaceShowsTheWantedWindowsAgain)
{
    auto x = platform::X11Connection::open();
    ASSERT_TRUE(x);
    platform::SessionEvents workspace(platform::X11Connection::open(), std::nullopt, std::nullopt);
    screens_->list = {a_, b_};
    // Built by hand because makeManager passes no session events.
    manager_ = std::make_unique<DisplayManager>([device = device_] { return device->makeDrawableLayer(); }, screens_,
                                                &workspace);
    int changes = 0;
    manager_->observeScreenChanges([&] { ++changes; });
    manager_->setWindowVisible(true, 31);
    // Display 31 is now wanted but hidden, and 32 is neither: the workspace change has to bring
    // back the first alone.
    manager_->hideAllWindows();
    EXPECT_TRUE(viewable().empty());

    const std::uint32_t desktop = 2;
    xcb_change_property(x->raw(), XCB_PROP_MODE_REPLACE, x->root(), x->atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL,
                        32, 1, &desktop);
    xcb_flush(x->raw());
    EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_EQ(viewable(), (std::set<std::uint32_t>{31}));
    // A property on the root window outlives the test's windows and connections, so it is taken
    // away again. The flush sends the request, which xcb would otherwise keep in its buffer.
    xcb_delete_property(x->raw(), x->root(), x->atom("_NET_CURRENT_DESKTOP"));
    xcb_flush(x->raw());
}

TEST_F(DisplayManagerWindows, ContextRefreshesAreThrottledAndFoldedTogether)
{
    screens_->list = {a_, b_};
    makeManager();
    manager_->observeScreenChanges({});
    // Forced, so that the throttle interval starts here and the unforced refresh below falls
    // inside it.
    manager_->refreshDisplayContexts(true);
    const auto revision = manager_->snapshot().revision;

    // A panel grows: only the visible frame changes.
    auto narrower = a_;
    narrower.visibleFrame = QRectF(0, 0, 640, 690);
    // Written straight to the list instead of through set, so the manager hears of no screen
    // change and only a refresh can find the new frame.
    screens_->list = {narrower, b_};
    manager_->refreshDisplayContexts(false);
    EXPECT_EQ(manager_->snapshot().revision, revision) << "within 0.18 s of the last refresh";
    manager_->refreshDisplayContexts(true);
    EXPECT_EQ(manager_->snapshot().revision, revision + 1);
    EXPECT_EQ(manager_->displayContextSnapshot().front().safeInsets, (EdgeInsets{30, 0, 0, 0}));
    EXPECT_EQ(manager_->window(31)->geometry(), a_.windowGeometry) << "the window does not move";

    // Two requests from the render thread before the main thread runs: one refresh.
    struct CountingList : ScriptedScreenList {
        // Mutable because screens() is const.
        mutable int reads = 0;
        std::vector<platform::ScreenDescription> screens() const override
        {
            ++reads;
            return ScriptedScreenList::screens();
        }
    };
    auto counting = std::make_shared<CountingList>();
    counting->list = {a_};
    screens_ = counting;
    makeManager();
    manager_->rebuildSurfaces(false);
    // The baseline, taken after the build has done its own reads.
    const int reads = counting->reads;
    std::thread renderThread([&] {
        manager_->requestContextRefresh(true);
        manager_->requestContextRefresh(true);
    });
    // The main thread waits here until both requests are made, so it cannot serve the first before
    // the second arrives. They must fold into one refresh.
    renderThread.join();
    halcyonite::testing::spin(50);
    EXPECT_EQ(counting->reads, reads + 1);

    // Unforced requests inside the interval would find nothing to do: the
    // frame loop asks every frame, and the main thread is not woken for them.
    // Past the interval the next one refreshes again.
    struct QueuedCalls : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Qt delivers a call queued to an object as a MetaCall event, so filtering the
            // manager's events counts how often another thread woke it. Returning false lets the
            // call go through.
            count += event->type() == QEvent::MetaCall ? 1 : 0;
            return false;
        }
    } queued;
    manager_->installEventFilter(&queued);
    // A direct call on the main thread: it adds a read of the list but no queued call, and starts
    // a new interval for the five requests that follow.
    manager_->refreshDisplayContexts(true);
    std::thread everyFrame([&] {
        for (int i = 0; i < 5; ++i)
            manager_->requestContextRefresh(false);
    });
    everyFrame.join();
    halcyonite::testing::spin(50);
    EXPECT_EQ(queued.count, 0);
    // 200 ms is past the 0.18 s interval.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::thread later([&] { manager_->requestContextRefresh(false); });
    later.join();
    halcyonite::testing::spin(50);
    EXPECT_EQ(queued.count, 1);
    // Three reads since the baseline: one for the two folded requests, one for the direct forced
    // refresh and one for the late request. The five unforced requests add none.
    EXPECT_EQ(counting->reads, reads + 3) << "the forced refresh and the one past the interval";
    manager_->removeEventFilter(&queued);
}

TEST_F(DisplayManagerWindows, OriginsAreInTheCursorsSpace)
{
    // The window geometries differ from the frames, so the origins expected below can only come
    // from the frames.
    auto left = ScriptedScreenList::display(41, 0, {0, 0, 640, 720});
    left.frame = QRectF(-1024, -48, 1024, 768); // left of the primary, reaching lower
    auto primary = ScriptedScreenList::display(42, 0, {640, 0, 640, 720});
    primary.frame = QRectF(0, 0, 1280, 720);
    screens_->list = {left, primary};
    makeManager();
    manager_->rebuildSurfaces(false);
    EXPECT_EQ(manager_->displayOrigin(42), QPointF(0, 0));
    // Frames have y up, the cursor's space y down from the primary's top. This display's top edge
    // is at -48 + 768 = 720, level with the primary's, so its y is 0, not -48.
    EXPECT_EQ(manager_->displayOrigin(41), QPointF(-1024, 0));
    // An unknown display gives the zero point.
    EXPECT_EQ(manager_->displayOrigin(99), QPointF(0, 0));
}

TEST_F(DisplayManagerWindows, OverlayStatesComeBackAfterEveryRebuild)
{
    screens_->list = {a_};
    makeManager();
    int videoApplies = 0;
    int gardenApplies = 0;
    DisplayOverlayStates seen;
    manager_->overlayHooks().video = [&](const DisplayOverlayStates& s) {
        ++videoApplies;
        seen = s;
    };
    manager_->overlayHooks().garden = [&](const DisplayOverlayStates&) { ++gardenApplies; };
    VideoBackgroundParameters video;
    video.filePath = QStringLiteral("/tmp/clip.mp4");
    manager_->applyVideoSettings(Theme::video, video, true);
    EXPECT_EQ(videoApplies, 1);
    manager_->rebuildSurfaces(true);
    EXPECT_EQ(videoApplies, 2);
    // No garden setting was made, yet its hook has run once: a rebuild hands the states to that
    // hook too, not only to the video's.
    EXPECT_EQ(gardenApplies, 1);
    EXPECT_EQ(seen.theme, Theme::video);
    EXPECT_EQ(seen.video.filePath, video.filePath);
}

TEST_F(DisplayManagerWindows, TeardownLeavesNothingToDrawOrCapture)
{
    screens_->list = {a_, b_};
    makeManager();
    manager_->observeScreenChanges({});
    manager_->setAllWindowsVisible(true);
    const auto revision = manager_->snapshot().revision;
    manager_->teardown();
    EXPECT_TRUE(manager_->snapshot().surfaces.empty());
    // The revision moves on even though the table is now empty, so a reader that compares
    // revisions notices the teardown.
    EXPECT_GT(manager_->snapshot().revision, revision);
    EXPECT_TRUE(manager_->displayIDSnapshot().empty());
    EXPECT_FALSE(manager_->captureSurfaceImage(31));
}

// A frame the render thread presents shows in the window the right way up
// (its first row at the top); hidden and shown again, the window waits for a
// new frame instead of showing the old one.
TEST_F(DisplayManagerWindows, ShowsPresentedFramesUprightAndDropsThemWhenHidden)
{
    RenderThread render;
    std::shared_ptr<gpu::Device> device;
    // The device belongs to the render thread, so it is fetched there. The window's layer must
    // come from this device for the frames presented below to reach it.
    render.sync([&] { device = render.renderer().device(); });
    screens_->list = {a_};
    makeManager([device] { return device->makeDrawableLayer(); });
    manager_->observeScreenChanges({});
    manager_->setAllWindowsVisible(true);
    const DisplaySurface surface = manager_->snapshot().surfaces.front();
    const QSize size = a_.windowGeometry.size();
    // The upload below is sized by the window geometry, so the layer's textures have to match it.
    ASSERT_EQ(surface.layer->drawableSize().width, std::uint32_t(size.width()));

    // Top half red, bottom half blue, in B, G, R, A bytes.
    const auto present = [&] {
        render.sync([&] {
            auto drawable = surface.layer->nextDrawable();
            // An ASSERT inside a lambda leaves only the lambda. The test goes on and then fails at
            // the wait for the frame.
            ASSERT_TRUE(drawable);
            std::vector<std::uint32_t> texels(std::size_t(size.width()) * std::size_t(size.height()));
            // Rows 0 to 359 are red and 360 to 719 blue. In little-endian memory 0xFFFF0000 is the
            // bytes 00 00 FF FF: no blue, no green, full red, full alpha.
            for (int y = 0; y < size.height(); ++y)
                std::fill_n(texels.begin() + std::ptrdiff_t(y) * size.width(), size.width(),
                            y < size.height() / 2 ? 0xFFFF0000u : 0xFF0000FFu);
            drawable->texture()->replaceRegion(gpu::Region::make2D(0, 0, size.width(), size.height()), 0, texels.data(),
                                               std::size_t(size.width()) * 4);
            auto commands = render.renderer().commandQueue()->makeCommandBuffer();
            commands->present(drawable);
            commands->commit();
        });
    };
    BackgroundDisplayWindow* window = manager_->window(31);
    DrawableItem* item = window->container()->drawable();
    // Reads the window back from the X server and drops the alpha byte. 0 stands both for black
    // and for a window that could not be read.
    const auto pixelAt = [&](int x, int y) {
        const auto pixels = probe_.pixels(window->winId(), size.width(), size.height());
        return pixels.empty() ? 0u : pixels[std::size_t(y) * std::size_t(size.width()) + std::size_t(x)] & 0xFFFFFFu;
    };

    present();
    ASSERT_TRUE(waitUntil([&] { return item->shownFrames() >= 1 && pixelAt(10, 10) == 0xFF0000u; }))
        << std::hex << pixelAt(10, 10);
    // Row 710 lies in the blue half. A picture upside down would have blue at row 10 and red here.
    EXPECT_EQ(pixelAt(10, size.height() - 10), 0x0000FFu);

    // Frames keep coming: the layer gets its textures back from the window.
    for (int i = 0; i < 5; ++i) {
        // Waiting for the count to pass this value lets each frame be shown before the next is
        // presented.
        const quint64 shown = item->shownFrames();
        present();
        ASSERT_TRUE(waitUntil([&] { return item->shownFrames() > shown; })) << "frame " << i;
    }

    manager_->setWindowVisible(false, 31);
    halcyonite::testing::spin(50);
    manager_->setWindowVisible(true, 31);
    // Long enough for an old picture to turn up if the window had kept one.
    halcyonite::testing::spin(200);
    EXPECT_EQ(pixelAt(10, 10), 0u) << "no old picture before the next frame";
    present();
    EXPECT_TRUE(waitUntil([&] { return pixelAt(10, 10) == 0xFF0000u; }));
    // The fixture would destroy the manager only after this test's render thread is gone.
    // Resetting it here ends the windows and their layers while that thread still runs.
    manager_.reset();
}

} // namespace
