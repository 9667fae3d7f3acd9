#include "app/AppDelegate.h"
#include "app/AppUpdater.h"
#include "app/ApplicationPalette.h"
#include "app/MainWindow.h"
#include "app/SettingsFilePeer.h"
#include "engine/CurrentCoordinator.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

using Journal = std::vector<std::string>;

std::string shownText(bool shown)
{
    return shown ? "true" : "false";
}

// Writes down every effect on the desktop session, in order.
class RecordingSystem : public SystemIntegration {
public:
    RecordingSystem(Journal& journal, bool showsInTaskbar) : journal_(journal), showsInTaskbar_(showsInTaskbar) {}

    void registerBundledFonts() override { journal_.push_back("registerBundledFonts"); }
    bool showsInTaskbar() const override { return showsInTaskbar_; }
    void setShowsInTaskbar(bool shown) override
    {
        showsInTaskbar_ = shown;
        journal_.push_back("setShowsInTaskbar(" + shownText(shown) + ")");
    }
    void applyDockIconStyle(AppDockIconStyle style) override
    {
        journal_.push_back(std::string("applyDockIconStyle(") + (style == AppDockIconStyle::light ? "light" : "classic")
                           + ")");
    }
    void syncLaunchAtLogin(bool enabled) override
    {
        journal_.push_back(std::string("syncLaunchAtLogin(") + (enabled ? "true" : "false") + ")");
    }

private:
    Journal& journal_;
    bool showsInTaskbar_;
};

class RecordingEngine : public WallpaperEngine {
public:
    explicit RecordingEngine(Journal& journal) : journal_(journal) {}
    void start() override { journal_.push_back("engine.start"); }
    void suspendRendering() override { journal_.push_back("engine.suspendRendering"); }
    void resumeRendering(bool force) override
    {
        journal_.push_back(std::string("engine.resumeRendering(") + (force ? "true" : "false") + ")");
    }
    void shutdown() override
    {
        journal_.push_back("engine.shutdown");
        if (onShutdown)
            onShutdown();
    }
    std::optional<QImage> captureSnapshotImage() override { return std::nullopt; }
    HalcyoniteCoordinator* coordinator() override { return reportedCoordinator; }
    void whenFirstPictureShown(QObject*, std::function<void()> shown) override
    {
        if (holdsPicture)
            heldPicture = std::move(shown);
        else
            shown();
    }

    std::function<void()> onShutdown;
    // The desktop's first picture is told only when the test calls heldPicture.
    bool holdsPicture = false;
    std::function<void()> heldPicture;
    // Compared only, never used as a coordinator.
    HalcyoniteCoordinator* reportedCoordinator = nullptr;

private:
    Journal& journal_;
};

// A delegate over its own settings file (written only when synchronised),
// a recording desktop, a recording engine and a clock the test moves.
class AppDelegateTest : public testing::Test {
protected:
    AppDelegateTest()
    {
        platform::UserDefaults::Options options;
        options.flushDelay = std::chrono::hours(1);
        options.writer = [this](const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
            ++fileWrites;
            return platform::writeFileAtomically(path, bytes);
        };
        defaults = std::make_unique<platform::UserDefaults>(settingsPath().toStdString(), options);
    }

    QString settingsPath() const { return home.path() + "/settings.plist"; }

    std::unique_ptr<AppDelegate> makeDelegate(bool engineCanBeMade = true)
    {
        AppDelegateDependencies dependencies;
        dependencies.userDefaults = defaults.get();
        dependencies.sceneLibrary.libraryDirectory = (home.dataHome() + "/SceneLibrary").toStdString();
        dependencies.system = std::make_unique<RecordingSystem>(journal, initiallyInTaskbar);
        dependencies.makeCoordinator = [this, engineCanBeMade](
                                           SettingsStore& store) -> std::unique_ptr<WallpaperEngine> {
            // What must already stand when the engine is made.
            journal.push_back(std::string("makeCoordinator(updater ")
                              + (delegate->updater().isStarted() ? "started" : "not started") + ", store "
                              + (delegate->updater().settingsStore() == &store ? "handed over" : "missing") + ")");
            if (!engineCanBeMade)
                return nullptr;
            auto made = std::make_unique<RecordingEngine>(journal);
            made->holdsPicture = engineHoldsPicture;
            engine = made.get();
            return made;
        };
        dependencies.uptime = [this] { return now; };
        // Sleep is heard on the test's own bus, or not at all.
        dependencies.makeWorkspace = [this] {
            return std::make_unique<platform::Workspace>(nullptr, sleepBus, sleepBus);
        };
        auto made = std::make_unique<AppDelegate>(std::move(dependencies));
        delegate = made.get();
        return made;
    }

    bool waitForMainWindow(AppDelegate& appDelegate)
    {
        QSignalSpy shown(&appDelegate, &AppDelegate::mainWindowShown);
        return shown.wait(5000);
    }

    test::TempHome home;
    int fileWrites = 0;
    std::unique_ptr<platform::UserDefaults> defaults;
    Journal journal;
    bool initiallyInTaskbar = true;
    double now = 1000.0;
    AppDelegate* delegate = nullptr;
    RecordingEngine* engine = nullptr;
    bool engineHoldsPicture = false;
    std::optional<QDBusConnection> sleepBus;
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrderAndShowsTheMainWindowAfterwards)
{
    defaults->setBool("show_dock_icon_enabled", false);
    defaults->setString("ui_appearance_mode", "light");
    MainWindow window;
    auto appDelegate = makeDelegate();

    appDelegate->finishLaunching();

    const Journal expected{
        "registerBundledFonts",
        "setShowsInTaskbar(false)",
        "applyDockIconStyle(light)", // the explicit step
        "applyDockIconStyle(light)", // the subscription's first delivery
        "syncLaunchAtLogin(true)",   // once: its subscription skips the current value
        "makeCoordinator(updater started, store handed over)",
        "engine.start",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(window.isVisible()) << "the main window comes 0.1 s after launch, not during it";

    ASSERT_TRUE(waitForMainWindow(*appDelegate));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(appDelegate->primaryWindow(), &window);
    EXPECT_EQ(window.color(), MainWindow::backgroundColor(UIAppearanceMode::light));
    EXPECT_EQ(journal, expected) << "showing the window touches nothing else";

    // The appearance subscription follows later changes.
    appDelegate->settingsStore().setUiAppearanceMode(UIAppearanceMode::dark);
    EXPECT_EQ(window.color(), MainWindow::backgroundColor(UIAppearanceMode::dark));
}

// The main window's first frame would hold the main thread while the desktop's
// first picture is due: it waits for that picture, but never past
// mainWindowLatest, and comes once either way.
TEST_F(AppDelegateTest, TheMainWindowWaitsForTheDesktopsFirstPictureButNotLonger)
{
    using std::chrono::milliseconds;
    engineHoldsPicture = true;
    for (const bool pictureComes : {true, false}) {
        SCOPED_TRACE(pictureComes ? "the picture is told" : "the picture never comes");
        MainWindow window;
        auto appDelegate = makeDelegate();
        QSignalSpy shown(appDelegate.get(), &AppDelegate::mainWindowShown);
        QElapsedTimer sinceLaunch;
        sinceLaunch.start();
        bool pictureTold = false;
        bool shownEarly = false;
        QObject watching;
        QObject::connect(&window, &QWindow::visibleChanged, &watching, [&](bool visible) {
            if (visible && !pictureTold && sinceLaunch.elapsed() < AppDelegate::mainWindowLatest.count())
                shownEarly = true;
        });
        appDelegate->finishLaunching();

        // The delegate asks the engine after the main window's delay, which a
        // loaded machine draws out; the window stays hidden all along, and
        // for a stated time (three delays from launch) while no picture comes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(engine->heldPicture); }, 5000))
            << "the delegate never asked the engine for the desktop's picture";
        if (const qint64 rest = 3 * AppDelegate::mainWindowDelay.count() - sinceLaunch.elapsed(); rest > 0)
            QTest::qWait(int(rest));
        EXPECT_FALSE(shownEarly) << "shown before the desktop's picture";
        EXPECT_FALSE(window.isVisible()) << "shown before the desktop's picture";
        if (pictureComes) {
            pictureTold = true;
            engine->heldPicture();
            EXPECT_TRUE(window.isVisible()) << "not shown when the picture was told";
        } else {
            ASSERT_TRUE(shown.wait(5000));
            EXPECT_GE(sinceLaunch.elapsed(), AppDelegate::mainWindowLatest.count());
            EXPECT_TRUE(window.isVisible());
        }
        EXPECT_EQ(shown.size(), 1);
        EXPECT_EQ(appDelegate->primaryWindow(), &window);

        // The latest time passes, or the picture is told late: nothing more
        // (a fixed time, as it proves that nothing happens).
        QTest::qWait(int(AppDelegate::mainWindowLatest.count() - sinceLaunch.elapsed()) + 100);
        if (!pictureComes)
            engine->heldPicture();
        EXPECT_EQ(shown.size(), 1) << "shown twice";
        appDelegate->applicationWillTerminate();
    }
}

TEST_F(AppDelegateTest, TheApplicationPaletteFollowsTheAppearance)
{
    defaults->setString("ui_appearance_mode", "light");
    auto appDelegate = makeDelegate();
    appDelegate->finishLaunching();
    EXPECT_EQ(QGuiApplication::palette(), applicationPalette(UIAppearanceMode::light));

    appDelegate->settingsStore().setUiAppearanceMode(UIAppearanceMode::dark);
    EXPECT_EQ(QGuiApplication::palette(), applicationPalette(UIAppearanceMode::dark));
    appDelegate->settingsStore().setUiAppearanceMode(UIAppearanceMode::light);
    EXPECT_EQ(QGuiApplication::palette(), applicationPalette(UIAppearanceMode::light));
}

TEST_F(AppDelegateTest, SettingsSubscriptionsFollowLaterChanges)
{
    auto appDelegate = makeDelegate();
    appDelegate->finishLaunching();
    journal.clear();
    SettingsStore& store = appDelegate->settingsStore();

    store.setLaunchAtLogin(false);
    store.setDockIconStyle(AppDockIconStyle::classic);
    store.setShowDockIcon(false);
    store.setShowDockIcon(false); // already accessory: not set again
    store.setShowDockIcon(true);

    const Journal expected{
        "syncLaunchAtLogin(false)",
        "applyDockIconStyle(classic)",
        "setShowsInTaskbar(false)",
        "setShowsInTaskbar(true)",
    };
    EXPECT_EQ(journal, expected);
}

TEST_F(AppDelegateTest, TaskbarPresenceIsSetOnlyWhenItDiffersFromTheSetting)
{
    struct Case {
        bool showDockIcon;
        bool current;
        std::vector<std::string> policyCalls;
    };
    const Case cases[] = {
        {true, true, {}},
        {false, false, {}},
        {false, true, {"setShowsInTaskbar(false)"}},
        {true, false, {"setShowsInTaskbar(true)"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        initiallyInTaskbar = c.current;
        defaults->setBool("show_dock_icon_enabled", c.showDockIcon);
        auto appDelegate = makeDelegate();
        appDelegate->finishLaunching();
        std::vector<std::string> policyCalls;
        for (const auto& entry : journal)
            if (entry.rfind("setShowsInTaskbar", 0) == 0)
                policyCalls.push_back(entry);
        EXPECT_EQ(policyCalls, c.policyCalls) << "showDockIcon " << c.showDockIcon << ", current "
                                              << shownText(c.current);
    }
}

// The main window's preview reaches the engine through the delegate: none
// before launch has made it, the delegate's afterwards, none once the
// delegate is gone.
TEST_F(AppDelegateTest, ThePreviewFindsTheEngineThroughTheDelegate)
{
    alignas(std::max_align_t) std::byte standIn[64] = {};
    auto* const marker = reinterpret_cast<HalcyoniteCoordinator*>(standIn);
    auto appDelegate = makeDelegate();
    EXPECT_EQ(CurrentCoordinator::get(), nullptr);
    appDelegate->finishLaunching();
    ASSERT_NE(engine, nullptr);
    engine->reportedCoordinator = marker;
    EXPECT_EQ(CurrentCoordinator::get(), marker);
    appDelegate->applicationWillTerminate();
    appDelegate.reset();
    EXPECT_EQ(CurrentCoordinator::get(), nullptr);
}

TEST_F(AppDelegateTest, WithoutAnEngineLaunchGoesOnAndQuitTouchesNoEngine)
{
    MainWindow window;
    auto appDelegate = makeDelegate(false);

    appDelegate->finishLaunching();
    EXPECT_EQ(appDelegate->coordinator(), nullptr);
    ASSERT_TRUE(waitForMainWindow(*appDelegate));
    EXPECT_TRUE(window.isVisible());

    const int writesBefore = fileWrites;
    appDelegate->applicationWillTerminate();
    EXPECT_EQ(fileWrites, writesBefore + 1) << "the state is still flushed";
    EXPECT_EQ(journal.back(), "makeCoordinator(updater started, store handed over)");
}

// Hiding the tray icon from its own menu while the taskbar button is off:
// the button and the main window come back first, the tray icon goes 0.1 s
// later, so the application is never out of reach.
TEST_F(AppDelegateTest, HidingTheTrayIconBringsTheTaskbarButtonAndWindowFirst)
{
    defaults->setBool("show_dock_icon_enabled", false);
    MainWindow window;
    auto appDelegate = makeDelegate();
    appDelegate->finishLaunching();
    ASSERT_TRUE(waitForMainWindow(*appDelegate));
    window.hide();
    SettingsStore& store = appDelegate->settingsStore();

    appDelegate->requestHideMenuBarIcon();
    EXPECT_TRUE(store.showDockIcon());
    EXPECT_EQ(journal.back(), "setShowsInTaskbar(true)");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(store.showMenuBarIcon()) << "not yet";

    QSignalSpy hidden(&store, &SettingsStore::showMenuBarIconChanged);
    ASSERT_TRUE(hidden.wait(2000));
    EXPECT_FALSE(store.showMenuBarIcon());
    EXPECT_TRUE(store.showDockIcon());
}

// The application's activation reaches the delegate queued, after the event
// that brought it: a close that comes in between (the close button pressed
// as the window comes up) is not undone by the activation that follows.
// Activated by another window of ours, the application still brings its
// closed main window up.
TEST_F(AppDelegateTest, AMainWindowClosedAsTheApplicationBecomesActiveStaysClosed)
{
    MainWindow window;
    auto appDelegate = makeDelegate();
    appDelegate->finishLaunching();
    ASSERT_TRUE(waitForMainWindow(*appDelegate));
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    window.close();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible()) << "the close was undone";

    QWindow other; // a dialog of ours: titled, not taken for a stray window
    other.setTitle(QStringLiteral("About Halcyonite"));
    other.resize(200, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 2000));
}

TEST_F(AppDelegateTest, UnforcedFlushesComeAtMostEveryQuarterSecond)
{
    struct Step {
        double time;
        bool force;
        bool writes;
    };
    const Step steps[] = {
        {1000.00, false, true},
        {1000.10, false, false}, // 0.1 s after the last: nothing
        {1000.15, true, true},   // forced: always, and the interval starts again
        {1000.30, false, false}, // 0.15 s after the forced one
        {1000.40, false, true},  // 0.25 s after it
        {1000.40, true, true},
    };
    auto appDelegate = makeDelegate();
    QSignalSpy persisted(&appDelegate->settingsStore(), &SettingsStore::runtimeStatePersisted);
    for (const Step& step : steps) {
        now = step.time;
        const int writesBefore = fileWrites;
        const int persistedBefore = static_cast<int>(persisted.count());
        appDelegate->flushState("test", step.force);
        EXPECT_EQ(fileWrites - writesBefore, step.writes ? 1 : 0) << "at " << step.time;
        EXPECT_EQ(persisted.count() - persistedBefore, step.writes ? 1 : 0) << "at " << step.time;
    }
}

// The last change must be on disk before the engine stops: the process may be
// gone right after quitting.
TEST_F(AppDelegateTest, QuitWritesTheLastChangeToDiskBeforeTheEngineStops)
{
    auto appDelegate = makeDelegate();
    appDelegate->finishLaunching();
    SettingsStore& store = appDelegate->settingsStore();
    store.setTheme(FluidTheme::neon);
    store.setMasterIntensity(0.375);
    // Within the quarter second of an unforced flush: quitting flushes anyway.
    appDelegate->flushState("applicationDidResignActive", false);
    store.setMasterIntensity(0.625);

    std::optional<QJsonObject> onDiskAtShutdown;
    ASSERT_NE(engine, nullptr);
    engine->onShutdown = [&] { onDiskAtShutdown = test::readSettingsFile(settingsPath()); };
    appDelegate->applicationWillTerminate();
    appDelegate->applicationWillTerminate(); // once only

    ASSERT_TRUE(onDiskAtShutdown) << "python could not read the settings file";
    const QJsonObject payload = onDiskAtShutdown->value("runtime_scene_payload_v1").toObject();
    EXPECT_EQ(payload.value("themeRawValue").toString(), "neon");
    EXPECT_DOUBLE_EQ(payload.value("numbers").toObject().value("masterIntensity").toDouble(), 0.625);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "engine.shutdown"), 1);
}

TEST_F(AppDelegateTest, SessionEndFlushesRightAwayEvenAfterARecentFlush)
{
    auto appDelegate = makeDelegate();
    appDelegate->flushState("applicationDidResignActive", false);
    appDelegate->settingsStore().setMasterIntensity(0.25);
    now += 0.01;

    const int writesBefore = fileWrites;
    appDelegate->commitData();
    EXPECT_EQ(fileWrites, writesBefore + 1);
    const auto onDisk = test::readSettingsFile(settingsPath());
    ASSERT_TRUE(onDisk);
    const QJsonObject numbers = onDisk->value("runtime_scene_payload_v1").toObject().value("numbers").toObject();
    EXPECT_DOUBLE_EQ(numbers.value("masterIntensity").toDouble(), 0.25);
}

} // namespace
} // namespace halcyonite

namespace halcyonite {
namespace {

bool sendSignal(QDBusConnection& bus, const char* path, const char* interface, const char* name, bool value)
{
    QDBusMessage message = QDBusMessage::createSignal(QString::fromLatin1(path), QString::fromLatin1(interface),
                                                      QString::fromLatin1(name));
    message << value;
    return bus.send(message);
}

// logind and the screensaver are played on a bus of the test's own.
TEST_F(AppDelegateTest, SleepFlushesAndSuspendsAndWakingResumes)
{
    test::PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon";
    sleepBus = bus.connect(QStringLiteral("delegate"));
    QDBusConnection services = bus.connect(QStringLiteral("services"));
    ASSERT_TRUE(services.registerService(QString::fromLatin1(platform::Workspace::logindService)));
    ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    auto appDelegate = makeDelegate();
    appDelegate->finishLaunching();
    journal.clear();
    const int writesBefore = fileWrites;
    const auto journalHas = [&](std::size_t size) {
        return QTest::qWaitFor([&] { return journal.size() >= size; }, 5000) && journal.size() == size;
    };

    // The machine and its screens go to sleep at once: two forced flushes
    // within the quarter second, two requests the engine answers once.
    sendSignal(services, platform::Workspace::logindPath, platform::Workspace::logindInterface, "PrepareForSleep",
               true);
    sendSignal(services, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", true);
    ASSERT_TRUE(journalHas(2));
    EXPECT_EQ(fileWrites - writesBefore, 2);
    sendSignal(services, platform::Workspace::logindPath, platform::Workspace::logindInterface, "PrepareForSleep",
               false);
    sendSignal(services, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", false);
    ASSERT_TRUE(journalHas(4));
    const Journal expected{"engine.suspendRendering", "engine.suspendRendering", "engine.resumeRendering(false)",
                           "engine.resumeRendering(false)"};
    EXPECT_EQ(journal, expected);

    // After quitting nothing listens any more.
    appDelegate->applicationWillTerminate();
    journal.clear();
    sendSignal(services, platform::Workspace::logindPath, platform::Workspace::logindInterface, "PrepareForSleep",
               true);
    // A fixed time, as it proves that nothing happens: a listener left
    // behind would have answered the signal within it.
    QTest::qWait(200);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace halcyonite
