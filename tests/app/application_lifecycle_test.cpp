#include "app/ApplicationLifecycle.h"
#include "app/AppUpdater.h"
#include "app/ApplicationPalette.h"
#include "app/MainWindow.h"
#include "app/SettingsFilePeer.h"
#include "engine/CurrentEngine.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsFile.h"
#include "platform/SessionEvents.h"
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
#include <optional>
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
    void applyTaskbarIconStyle(TaskbarIconStyle style) override
    {
        journal_.push_back(std::string("applyTaskbarIconStyle(")
                           + (style == TaskbarIconStyle::light ? "light" : "classic") + ")");
    }
    void syncLaunchAtLogin(bool enabled) override
    {
        journal_.push_back(std::string("syncLaunchAtLogin(") + (enabled ? "true" : "false") + ")");
    }

private:
    Journal& journal_;
    bool showsInTaskbar_;
};

class RecordingEngine : public EngineHandle {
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
    WallpaperEngine* engine() override { return reportedEngine; }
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
    // Compared only, never used as an engine.
    WallpaperEngine* reportedEngine = nullptr;

private:
    Journal& journal_;
};

// A lifecycle over its own settings file (written only when synchronised),
// a recording desktop, a recording engine and a clock the test moves.
class ApplicationLifecycleTest : public testing::Test {
protected:
    ApplicationLifecycleTest()
    {
        platform::SettingsFile::Options options;
        options.flushDelay = std::chrono::hours(1);
        options.writer = [this](const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
            ++fileWrites;
            return platform::writeFileAtomically(path, bytes);
        };
        defaults = std::make_unique<platform::SettingsFile>(settingsPath().toStdString(), options);
    }

    QString settingsPath() const { return home.path() + "/settings.plist"; }

    std::unique_ptr<ApplicationLifecycle> makeLifecycle(bool engineCanBeMade = true)
    {
        LifecycleDependencies dependencies;
        dependencies.settingsFile = defaults.get();
        dependencies.sceneLibrary.libraryDirectory = (home.dataHome() + "/SceneLibrary").toStdString();
        dependencies.system = std::make_unique<RecordingSystem>(journal, initiallyInTaskbar);
        dependencies.makeEngine = [this, engineCanBeMade](SettingsStore& store) -> std::unique_ptr<EngineHandle> {
            // What must already stand when the engine is made.
            journal.push_back(std::string("makeEngine(updater ")
                              + (current->updater().isStarted() ? "started" : "not started") + ", store "
                              + (current->updater().settingsStore() == &store ? "handed over" : "missing") + ")");
            if (!engineCanBeMade)
                return nullptr;
            auto made = std::make_unique<RecordingEngine>(journal);
            made->holdsPicture = engineHoldsPicture;
            engine = made.get();
            return made;
        };
        dependencies.uptime = [this] { return now; };
        dependencies.mainWindowLatest = mainWindowLatest;
        // Sleep is heard on the test's own bus, or not at all.
        dependencies.makeWorkspace = [this] {
            return std::make_unique<platform::SessionEvents>(nullptr, sleepBus, sleepBus);
        };
        auto made = std::make_unique<ApplicationLifecycle>(std::move(dependencies));
        current = made.get();
        return made;
    }

    bool waitForMainWindow(ApplicationLifecycle& lifecycle)
    {
        QSignalSpy shown(&lifecycle, &ApplicationLifecycle::mainWindowShown);
        return shown.wait(5000);
    }

    test::TempHome home;
    int fileWrites = 0;
    std::unique_ptr<platform::SettingsFile> defaults;
    Journal journal;
    bool initiallyInTaskbar = true;
    double now = 1000.0;
    ApplicationLifecycle* current = nullptr;
    RecordingEngine* engine = nullptr;
    bool engineHoldsPicture = false;
    std::optional<std::chrono::milliseconds> mainWindowLatest;
    std::optional<QDBusConnection> sleepBus;
};

TEST_F(ApplicationLifecycleTest, LaunchRunsItsStepsInOrderAndShowsTheMainWindowAfterwards)
{
    defaults->setBool("show_dock_icon_enabled", false);
    defaults->setString("ui_appearance_mode", "light");
    MainWindow window;
    auto lifecycle = makeLifecycle();

    lifecycle->start();

    const Journal expected{
        "registerBundledFonts",
        "setShowsInTaskbar(false)",
        "applyTaskbarIconStyle(light)", // the explicit step
        "applyTaskbarIconStyle(light)", // the subscription's first delivery
        "syncLaunchAtLogin(true)",      // once: its subscription skips the current value
        "makeEngine(updater started, store handed over)",
        "engine.start",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(window.isVisible()) << "the main window comes 0.1 s after launch, not during it";

    ASSERT_TRUE(waitForMainWindow(*lifecycle));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(lifecycle->primaryWindow(), &window);
    EXPECT_EQ(window.color(), MainWindow::backgroundColor(UIAppearanceMode::light));
    EXPECT_EQ(journal, expected) << "showing the window touches nothing else";

    // The appearance subscription follows later changes.
    lifecycle->settingsStore().setUiAppearanceMode(UIAppearanceMode::dark);
    EXPECT_EQ(window.color(), MainWindow::backgroundColor(UIAppearanceMode::dark));
}

// The main window's first frame would hold the main thread while the desktop's
// first picture is due: it waits for that picture, but never past its bound
// (here 1.5 s, to keep the test short), and comes once either way.
TEST_F(ApplicationLifecycleTest, TheMainWindowWaitsForTheDesktopsFirstPictureButNotLonger)
{
    using std::chrono::milliseconds;
    engineHoldsPicture = true;
    mainWindowLatest = milliseconds(1500);
    const qint64 latest = mainWindowLatest->count();
    for (const bool pictureComes : {true, false}) {
        SCOPED_TRACE(pictureComes ? "the picture is told" : "the picture never comes");
        MainWindow window;
        auto lifecycle = makeLifecycle();
        QSignalSpy shown(lifecycle.get(), &ApplicationLifecycle::mainWindowShown);
        QElapsedTimer sinceLaunch;
        sinceLaunch.start();
        bool pictureTold = false;
        bool shownEarly = false;
        QObject watching;
        QObject::connect(&window, &QWindow::visibleChanged, &watching, [&](bool visible) {
            if (visible && !pictureTold && sinceLaunch.elapsed() < latest)
                shownEarly = true;
        });
        lifecycle->start();

        // The lifecycle asks the engine after the main window's delay, which a
        // loaded machine draws out; the window stays hidden all along, and
        // for a stated time (three delays from launch) while no picture comes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(engine->heldPicture); }, 5000))
            << "the current never asked the engine for the desktop's picture";
        if (const qint64 rest = 3 * ApplicationLifecycle::mainWindowDelay.count() - sinceLaunch.elapsed(); rest > 0)
            QTest::qWait(int(rest));
        EXPECT_FALSE(shownEarly) << "shown before the desktop's picture";
        EXPECT_FALSE(window.isVisible()) << "shown before the desktop's picture";
        if (pictureComes) {
            pictureTold = true;
            engine->heldPicture();
            EXPECT_TRUE(window.isVisible()) << "not shown when the picture was told";
        } else {
            ASSERT_TRUE(shown.wait(5000));
            EXPECT_GE(sinceLaunch.elapsed(), latest);
            EXPECT_TRUE(window.isVisible());
        }
        EXPECT_EQ(shown.size(), 1);
        EXPECT_EQ(lifecycle->primaryWindow(), &window);

        // The latest time passes, or the picture is told late: nothing more
        // (a fixed time, as it proves that nothing happens).
        QTest::qWait(int(latest - sinceLaunch.elapsed()) + 100);
        if (!pictureComes)
            engine->heldPicture();
        EXPECT_EQ(shown.size(), 1) << "shown twice";
        lifecycle->quit();
    }
}

TEST_F(ApplicationLifecycleTest, TheApplicationPaletteFollowsTheAppearance)
{
    defaults->setString("ui_appearance_mode", "light");
    auto lifecycle = makeLifecycle();
    lifecycle->start();
    EXPECT_EQ(QGuiApplication::palette(), applicationPalette(UIAppearanceMode::light));

    lifecycle->settingsStore().setUiAppearanceMode(UIAppearanceMode::dark);
    EXPECT_EQ(QGuiApplication::palette(), applicationPalette(UIAppearanceMode::dark));
    lifecycle->settingsStore().setUiAppearanceMode(UIAppearanceMode::light);
    EXPECT_EQ(QGuiApplication::palette(), applicationPalette(UIAppearanceMode::light));
}

TEST_F(ApplicationLifecycleTest, SettingsSubscriptionsFollowLaterChanges)
{
    auto lifecycle = makeLifecycle();
    lifecycle->start();
    journal.clear();
    SettingsStore& store = lifecycle->settingsStore();

    store.setLaunchAtLogin(false);
    store.setTaskbarIconStyle(TaskbarIconStyle::classic);
    store.setShowTaskbarButton(false);
    store.setShowTaskbarButton(false); // already accessory: not set again
    store.setShowTaskbarButton(true);

    const Journal expected{
        "syncLaunchAtLogin(false)",
        "applyTaskbarIconStyle(classic)",
        "setShowsInTaskbar(false)",
        "setShowsInTaskbar(true)",
    };
    EXPECT_EQ(journal, expected);
}

TEST_F(ApplicationLifecycleTest, TaskbarPresenceIsSetOnlyWhenItDiffersFromTheSetting)
{
    struct Case {
        bool showTaskbarButton;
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
        defaults->setBool("show_dock_icon_enabled", c.showTaskbarButton);
        auto lifecycle = makeLifecycle();
        lifecycle->start();
        std::vector<std::string> policyCalls;
        for (const auto& entry : journal)
            if (entry.rfind("setShowsInTaskbar", 0) == 0)
                policyCalls.push_back(entry);
        EXPECT_EQ(policyCalls, c.policyCalls)
            << "showTaskbarButton " << c.showTaskbarButton << ", current " << shownText(c.current);
    }
}

// The main window's preview reaches the engine through the current: none
// before launch has made it, the current's afterwards, none once the
// current is gone.
TEST_F(ApplicationLifecycleTest, ThePreviewFindsTheEngineThroughTheDelegate)
{
    alignas(std::max_align_t) std::byte standIn[64] = {};
    auto* const marker = reinterpret_cast<WallpaperEngine*>(standIn);
    auto lifecycle = makeLifecycle();
    EXPECT_EQ(CurrentEngine::get(), nullptr);
    lifecycle->start();
    ASSERT_NE(engine, nullptr);
    engine->reportedEngine = marker;
    EXPECT_EQ(CurrentEngine::get(), marker);
    lifecycle->quit();
    lifecycle.reset();
    EXPECT_EQ(CurrentEngine::get(), nullptr);
}

TEST_F(ApplicationLifecycleTest, WithoutAnEngineLaunchGoesOnAndQuitTouchesNoEngine)
{
    MainWindow window;
    auto lifecycle = makeLifecycle(false);

    lifecycle->start();
    EXPECT_EQ(lifecycle->engine(), nullptr);
    ASSERT_TRUE(waitForMainWindow(*lifecycle));
    EXPECT_TRUE(window.isVisible());

    const int writesBefore = fileWrites;
    lifecycle->quit();
    EXPECT_EQ(fileWrites, writesBefore + 1) << "the state is still flushed";
    EXPECT_EQ(journal.back(), "makeEngine(updater started, store handed over)");
}

// Hiding the tray icon from its own menu while the taskbar button is off:
// the button and the main window come back first, the tray icon goes 0.1 s
// later, so the application is never out of reach.
TEST_F(ApplicationLifecycleTest, HidingTheTrayIconBringsTheTaskbarButtonAndWindowFirst)
{
    defaults->setBool("show_dock_icon_enabled", false);
    MainWindow window;
    auto lifecycle = makeLifecycle();
    lifecycle->start();
    ASSERT_TRUE(waitForMainWindow(*lifecycle));
    window.hide();
    SettingsStore& store = lifecycle->settingsStore();

    lifecycle->requestHideTrayIcon();
    EXPECT_TRUE(store.showTaskbarButton());
    EXPECT_EQ(journal.back(), "setShowsInTaskbar(true)");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(store.showTrayIcon()) << "not yet";

    QSignalSpy hidden(&store, &SettingsStore::showTrayIconChanged);
    ASSERT_TRUE(hidden.wait(2000));
    EXPECT_FALSE(store.showTrayIcon());
    EXPECT_TRUE(store.showTaskbarButton());
}

// The application's activation reaches the current queued, after the event
// that brought it: a close that comes in between (the close button pressed
// as the window comes up) is not undone by the activation that follows.
// Activated by another window of ours, the application still brings its
// closed main window up.
TEST_F(ApplicationLifecycleTest, AMainWindowClosedAsTheApplicationBecomesActiveStaysClosed)
{
    MainWindow window;
    auto lifecycle = makeLifecycle();
    lifecycle->start();
    ASSERT_TRUE(waitForMainWindow(*lifecycle));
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

TEST_F(ApplicationLifecycleTest, UnforcedFlushesComeAtMostEveryQuarterSecond)
{
    struct Step {
        double time;
        bool force;
        bool writes;
    };
    const Step steps[] = {
        {1000.00, false, true},  {1000.10, false, false}, // 0.1 s after the last: nothing
        {1000.15, true, true},                            // forced: always, and the interval starts again
        {1000.30, false, false},                          // 0.15 s after the forced one
        {1000.40, false, true},                           // 0.25 s after it
        {1000.40, true, true},
    };
    auto lifecycle = makeLifecycle();
    QSignalSpy persisted(&lifecycle->settingsStore(), &SettingsStore::runtimeStatePersisted);
    for (const Step& step : steps) {
        now = step.time;
        const int writesBefore = fileWrites;
        const int persistedBefore = static_cast<int>(persisted.count());
        lifecycle->flushState("test", step.force);
        EXPECT_EQ(fileWrites - writesBefore, step.writes ? 1 : 0) << "at " << step.time;
        EXPECT_EQ(persisted.count() - persistedBefore, step.writes ? 1 : 0) << "at " << step.time;
    }
}

// The last change must be on disk before the engine stops: the process may be
// gone right after quitting.
TEST_F(ApplicationLifecycleTest, QuitWritesTheLastChangeToDiskBeforeTheEngineStops)
{
    auto lifecycle = makeLifecycle();
    lifecycle->start();
    SettingsStore& store = lifecycle->settingsStore();
    store.setTheme(Theme::neon);
    store.setMasterIntensity(0.375);
    // Within the quarter second of an unforced flush: quitting flushes anyway.
    lifecycle->flushState("deactivated", false);
    store.setMasterIntensity(0.625);

    std::optional<QJsonObject> onDiskAtShutdown;
    ASSERT_NE(engine, nullptr);
    engine->onShutdown = [&] { onDiskAtShutdown = test::readSettingsFile(settingsPath()); };
    lifecycle->quit();
    lifecycle->quit(); // once only

    ASSERT_TRUE(onDiskAtShutdown) << "python could not read the settings file";
    const QJsonObject payload = onDiskAtShutdown->value("runtime_scene_payload_v1").toObject();
    EXPECT_EQ(payload.value("themeRawValue").toString(), "neon");
    EXPECT_DOUBLE_EQ(payload.value("numbers").toObject().value("masterIntensity").toDouble(), 0.625);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "engine.shutdown"), 1);
}

TEST_F(ApplicationLifecycleTest, SessionEndFlushesRightAwayEvenAfterARecentFlush)
{
    auto lifecycle = makeLifecycle();
    lifecycle->flushState("deactivated", false);
    lifecycle->settingsStore().setMasterIntensity(0.25);
    now += 0.01;

    const int writesBefore = fileWrites;
    lifecycle->commitData();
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
TEST_F(ApplicationLifecycleTest, SleepFlushesAndSuspendsAndWakingResumes)
{
    test::PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon";
    sleepBus = bus.connect(QStringLiteral("current"));
    QDBusConnection services = bus.connect(QStringLiteral("services"));
    ASSERT_TRUE(services.registerService(QString::fromLatin1(platform::SessionEvents::logindService)));
    ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    auto lifecycle = makeLifecycle();
    lifecycle->start();
    journal.clear();
    const int writesBefore = fileWrites;
    const auto journalHas = [&](std::size_t size) {
        return QTest::qWaitFor([&] { return journal.size() >= size; }, 5000) && journal.size() == size;
    };

    // The machine and its screens go to sleep at once: two forced flushes
    // within the quarter second, two requests the engine answers once.
    sendSignal(services, platform::SessionEvents::logindPath, platform::SessionEvents::logindInterface,
               "PrepareForSleep", true);
    sendSignal(services, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", true);
    ASSERT_TRUE(journalHas(2));
    EXPECT_EQ(fileWrites - writesBefore, 2);
    sendSignal(services, platform::SessionEvents::logindPath, platform::SessionEvents::logindInterface,
               "PrepareForSleep", false);
    sendSignal(services, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", false);
    ASSERT_TRUE(journalHas(4));
    const Journal expected{"engine.suspendRendering", "engine.suspendRendering", "engine.resumeRendering(false)",
                           "engine.resumeRendering(false)"};
    EXPECT_EQ(journal, expected);

    // After quitting nothing listens any more.
    lifecycle->quit();
    journal.clear();
    sendSignal(services, platform::SessionEvents::logindPath, platform::SessionEvents::logindInterface,
               "PrepareForSleep", true);
    // A fixed time, as it proves that nothing happens: a listener left
    // behind would have answered the signal within it.
    QTest::qWait(200);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace halcyonite
