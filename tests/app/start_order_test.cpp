// What comes first when the application starts: the desktop's first picture,
// then the main window's first frame. The main window's first frame holds the
// main thread (Qt Quick compiles its shaders; on a software renderer with an
// empty shader cache that takes long), and the desktop windows are
// synchronised on the main thread too, so a main window first would put the
// desktop's picture off further still.
//
// The real engine draws on the test X server with an empty shader cache
// (MESA_SHADER_CACHE_DISABLE, a fresh XDG_CACHE_HOME for Qt's); its ticks are
// given by the test, which holds the first picture back as a loaded machine
// does, and the order is read from the windows' own swaps.

#include "engine/DesktopTestSupport.h"

#include "app/ApplicationLifecycle.h"
#include "app/GlobalHotkeyManager.h"
#include "app/MainWindow.h"
#include "app/RunningEngineHandle.h"
#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayManager.h"
#include "platform/SessionEvents.h"
#include "platform/SettingsFile.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace halcyonite {
namespace {

using testing::ManualTicks;
using testing::ScriptedScreenList;
using testing::spin;
using testing::waitUntil;

// Cold: Mesa keeps no compiled shader between runs, and Qt's caches start
// empty (TempHome gives each test a fresh home, where they live).
const bool coldShaderCache = [] {
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    return true;
}();

class MinimalSystem : public SystemIntegration {
public:
    void registerBundledFonts() override {}
    bool showsInTaskbar() const override { return true; }
    void setShowsInTaskbar(bool) override {}
    void applyTaskbarIconStyle(TaskbarIconStyle) override {}
    void syncLaunchAtLogin(bool) override {}
};

// The order of the first frames: a sequence number each, from any thread.
struct FirstFrames {
    std::atomic<int> next{0};
    std::atomic<int> desktop{-1};
    std::atomic<int> mainWindow{-1};

    void note(std::atomic<int>& which)
    {
        int unset = -1;
        which.compare_exchange_strong(unset, next.fetch_add(1));
    }
};

class StartOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing::onX11())
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        defaults = std::make_unique<platform::SettingsFile>((home.configHome() + "/settings.plist").toStdString());
    }

    // The application's lifecycle over the real engine, whose ticks the test
    // gives; the screens are the system's unless given.
    std::unique_ptr<ApplicationLifecycle> makeLifecycle(std::shared_ptr<platform::ScreenList> screens = {},
                                                        std::optional<std::chrono::milliseconds> latest = {})
    {
        LifecycleDependencies dependencies;
        dependencies.settingsFile = defaults.get();
        dependencies.sceneLibrary.libraryDirectory = (home.dataHome() + "/SceneLibrary").toStdString();
        dependencies.system = std::make_unique<MinimalSystem>();
        dependencies.makeEngine = [this, screens](SettingsStore& store) -> std::unique_ptr<EngineHandle> {
            EngineOptions options;
            options.screens = screens;
            options.tickSource = std::make_unique<ManualTicks>(ticks);
            options.memoryPressurePath = "/nonexistent/pressure/memory";
            auto made = WallpaperEngine::create(store, std::move(options));
            EXPECT_TRUE(made.engine) << (made.error ? made.error->what() : "");
            if (!made.engine)
                return nullptr;
            engine = made.engine.get();
            return engineHandleFor(std::move(made.engine));
        };
        // No system-wide grab: other tests press keys on this server.
        dependencies.makeHotkeyManager = [](std::function<void()>) { return std::unique_ptr<GlobalHotkeyManager>(); };
        dependencies.makeWorkspace = [] {
            return std::make_unique<platform::SessionEvents>(nullptr, std::nullopt, std::nullopt);
        };
        dependencies.mainWindowLatest = latest;
        return std::make_unique<ApplicationLifecycle>(std::move(dependencies));
    }

    // Watches every desktop window the engine has made so far.
    void watchDesktopWindows()
    {
        for (BackgroundDisplayWindow* window : engine->displayManager().windows())
            QObject::connect(
                window, &BackgroundDisplayWindow::firstPictureSwapped, window, [this] { frames.note(frames.desktop); },
                Qt::DirectConnection);
    }

    void tick()
    {
        ManualTicks::tick(*ticks);
        spin(20);
    }

    test::TempHome home;
    std::unique_ptr<platform::SettingsFile> defaults;
    std::shared_ptr<ManualTicks::State> ticks = std::make_shared<ManualTicks::State>();
    WallpaperEngine* engine = nullptr;
    FirstFrames frames;
};

// The desktop's first picture is held back, as a loaded machine's cold start
// holds it (the audit saw 6-10 s): for twice the 1.5 s the main window once
// waited at most. The main window still comes after it.
TEST_F(StartOrder, OnAColdStartTheDesktopsFirstPictureComesBeforeTheMainWindowsFirstFrame)
{
    MainWindow window;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [this] { frames.note(frames.mainWindow); },
        Qt::DirectConnection);
    auto lifecycle = makeLifecycle();
    QSignalSpy shown(lifecycle.get(), &ApplicationLifecycle::mainWindowShown);
    lifecycle->start();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(waitUntil([&] { return !engine->displayManager().windows().empty(); }));
    watchDesktopWindows();

    spin(3000);
    for (int i = 0; i < 1500 && (frames.desktop < 0 || frames.mainWindow < 0); ++i)
        tick();

    ASSERT_GE(frames.desktop, 0) << "the desktop showed no picture";
    ASSERT_GE(frames.mainWindow, 0) << "the main window drew no frame";
    EXPECT_LT(frames.desktop, frames.mainWindow) << "the main window drew before the desktop's first picture";
    EXPECT_EQ(shown.size(), 1);
    lifecycle->quit();
    spin(50);
}

// Where no picture is coming (the wallpaper switched off, no screen), the
// main window does not wait for one: it comes once the engine's first tick
// finds nothing to draw, however long it would wait for a picture.
TEST_F(StartOrder, WithNothingToDrawTheMainWindowComesWithoutAPicture)
{
    struct Case {
        const char* name;
        bool switchedOff;
        bool noScreen;
    };
    for (const Case& c : {Case{"the wallpaper switched off", true, false}, Case{"no screen", false, true}}) {
        SCOPED_TRACE(c.name);
        ticks = std::make_shared<ManualTicks::State>();
        engine = nullptr;
        MainWindow window;
        std::shared_ptr<platform::ScreenList> screens;
        if (c.noScreen)
            screens = std::make_shared<ScriptedScreenList>();
        auto lifecycle = makeLifecycle(screens, std::chrono::hours(1));
        lifecycle->settingsStore().setIsEnabled(!c.switchedOff);
        QSignalSpy shown(lifecycle.get(), &ApplicationLifecycle::mainWindowShown);
        lifecycle->start();
        ASSERT_TRUE(engine);
        ASSERT_TRUE(waitUntil([&] {
            const std::lock_guard lock(ticks->mutex);
            return ticks->running;
        }));
        watchDesktopWindows();

        for (int i = 0; i < 500 && shown.isEmpty(); ++i)
            tick();
        EXPECT_EQ(shown.size(), 1) << "the main window waited for a picture that was not coming";
        EXPECT_TRUE(window.isVisible());
        EXPECT_LT(frames.desktop, 0) << "a picture was drawn after all";
        lifecycle->quit();
        spin(50);
    }
}

} // namespace
} // namespace halcyonite
