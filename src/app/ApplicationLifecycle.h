#pragma once
// ApplicationLifecycle: the owner of every long-lived object of the
// application — the settings store, the scene library, the update wrapper,
// the wallpaper engine — for the whole run, and the one place that starts,
// flushes and stops them.
//
//   construction   settings store, scene library, update wrapper
//   start()        once the event loop runs: system integration, the settings
//                  subscriptions, launch at login, updates, the engine,
//                  observers, and 0.1 s later the main window
//   activate()     the application became active: the engine draws again
//   flushState()   runtime payload + settings file to disk, at most once per
//                  0.25 s unless forced
//   quit()         at quit (also on SIGTERM/SIGINT/SIGHUP and at the end of
//                  the session), once: forced flush, engine shut down
//
// Main thread only. Closing the last window does not end the application.

#include "app/SystemIntegration.h"
#include "app/EngineHandle.h"
#include "engine/WallpaperStatus.h"
#include "scenes/SceneLibraryStore.h"
#include "settings/SettingsStore.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {

namespace platform {
class SettingsFile;
class SessionEvents;
} // namespace platform
class AppUpdater;
class GlobalHotkeyManager;
class LocalShortcutMonitor;

// What the application lifecycle is built on; every empty field means the
// real one.
struct LifecycleDependencies {
    // Makes the engine; null when it cannot be made (no GL 4.5, no shaders).
    using EngineFactory = std::function<std::unique_ptr<EngineHandle>(SettingsStore&)>;
    // Seconds on a monotonic clock.
    using Uptime = std::function<double()>;

    platform::SettingsFile* settingsFile = nullptr; // the standard settings file
    SettingsStoreServices settingsServices;         // no liveWeather: LiveWeatherSync over the defaults
    SceneLibraryStore::Options sceneLibrary;
    std::unique_ptr<SystemIntegration> system; // LinuxSystemIntegration
    EngineFactory makeEngine;                  // the wallpaper engine
    Uptime uptime;                             // CLOCK_MONOTONIC
    // The system-wide pause shortcut's manager, given the action of a press;
    // by default over a hot key on $DISPLAY.
    std::function<std::unique_ptr<GlobalHotkeyManager>(std::function<void()>)> makeHotkeyManager;
    // The session's sleep and screen-sleep events (logind, the screensaver).
    std::function<std::unique_ptr<platform::SessionEvents>()> makeWorkspace;
    // How long the main window waits at most for the desktop's first picture
    // (ApplicationLifecycle::mainWindowLatest).
    std::optional<std::chrono::milliseconds> mainWindowLatest;
};

class ApplicationLifecycle : public QObject {
    Q_OBJECT
public:
    using EngineFactory = LifecycleDependencies::EngineFactory;
    using Uptime = LifecycleDependencies::Uptime;
    using Dependencies = LifecycleDependencies;

    static constexpr double stateFlushMinimumInterval = 0.25; // s
    static constexpr std::chrono::milliseconds mainWindowDelay{100};
    // The main window waits for the desktop's first picture (or for the
    // engine to find it has none to show), but no longer than this after the
    // engine started: a cold start on a loaded machine takes several seconds
    // to its first picture, and a GPU that never shows one must not leave
    // the person without a window.
    static constexpr std::chrono::milliseconds mainWindowLatest{10000};

    ApplicationLifecycle();
    explicit ApplicationLifecycle(Dependencies dependencies, QObject* parent = nullptr);
    ~ApplicationLifecycle() override;
    ApplicationLifecycle(const ApplicationLifecycle&) = delete;
    ApplicationLifecycle& operator=(const ApplicationLifecycle&) = delete;

    SettingsStore& settingsStore() { return *settingsStore_; }
    SceneLibraryStore& sceneLibraryStore() { return *sceneLibraryStore_; }
    AppUpdater& updater() { return *updater_; }
    platform::SettingsFile& settingsFile() { return defaults_; }
    // Absent until launch finishes, and for good when the engine could not
    // be made.
    EngineHandle* engine() const { return engine_.get(); }
    // Whether the wallpaper is drawn in this run, and why not; told once,
    // when launch finds the engine cannot be made.
    WallpaperStatus& wallpaperStatus() { return wallpaperStatus_; }
    QWindow* primaryWindow() const { return primaryWindow_; }

    // --- The application's life, called by the application object ---
    // Once; later calls do nothing.
    void quit();
    // The session is ending: the desktop may end the process without a quit.
    void commitData();

    void start();
    void flushState(std::string_view reason, bool force);
    void shutDown();

    // --- Windows ---
    // Hides stray small untitled windows, picks the primary window when
    // there is none (the best of the candidates: MainWindowCandidates.h),
    // configures it and hides the other candidates.
    void normalizeMainWindows();
    void configureMainWindow(QWindow& window);
    // Shows the main window in front (and gives it the focus).
    void showMainWindow(bool activate);
    void applyAppearance(UIAppearanceMode mode);

    // --- Icons ---
    void applyTaskbarButtonVisibility(bool visible);
    // The tray menu's "Hide Tray Icon": the taskbar button and the main
    // window come first, the tray icon goes 0.1 s later.
    void requestHideTrayIcon();
    void applyHideTrayIcon();
    // The About box.
    void showAboutPanel();

    // --- Observers ---
    // Losing the focus or being hidden flushes the state; sleep and screen
    // sleep flush (forced) and suspend the engine; waking resumes it; coming
    // to the front resumes it and brings the main window up.
    void installLifecycleObservers();
    void removeLifecycleObservers();
    void activate();
    void installGlobalHotkey();
    // Watches for the shortcut inside the application and grabs it
    // system-wide. One that cannot pause (refused by the shortcut rule, or
    // held by another program) leaves the shortcut grabbed before in place
    // and puts it back in the store; with none grabbed before (at start) the
    // default pauses instead. The status message says which, and why.
    void applyPauseShortcut(const KeyboardShortcut& shortcut);
    void installLocalShortcutMonitor(const KeyboardShortcut& shortcut);
    void removeLocalShortcutMonitor();
    GlobalHotkeyManager* globalHotkeyManager() const { return globalHotkeyManager_.get(); }
    LocalShortcutMonitor* localShortcutMonitor() const { return localShortcutMonitor_.get(); }
    // Queues togglePause on the main thread.
    void scheduleTogglePause();
    // Flips the wallpaper switch; the next frame sees it.
    void togglePause();

signals:
    // start() has run its immediate steps (the main window follows
    // 0.1 s later).
    void launchFinished();
    // The deferred step has shown the main window.
    void mainWindowShown();

private:
    void presentWindow(QWindow& window);
    void subscribeToSettings();

    platform::SettingsFile& defaults_;
    std::unique_ptr<SystemIntegration> system_;
    WallpaperStatus wallpaperStatus_;
    EngineFactory makeEngine_;
    Uptime uptime_;
    std::chrono::milliseconds mainWindowLatest_;

    // In this order: what is made first is destroyed last, so the engine goes
    // before the stores it reads.
    std::unique_ptr<SettingsStore> settingsStore_;
    std::unique_ptr<SceneLibraryStore> sceneLibraryStore_;
    std::unique_ptr<AppUpdater> updater_;
    std::unique_ptr<EngineHandle> engine_;
    QPointer<QWindow> primaryWindow_;
    std::function<std::unique_ptr<GlobalHotkeyManager>(std::function<void()>)> makeHotkeyManager_;
    std::function<std::unique_ptr<platform::SessionEvents>()> makeWorkspace_;
    std::unique_ptr<platform::SessionEvents> workspace_;
    std::unique_ptr<GlobalHotkeyManager> globalHotkeyManager_;
    std::unique_ptr<LocalShortcutMonitor> localShortcutMonitor_;
    std::vector<QMetaObject::Connection> lifecycleObservers_;
    std::vector<QMetaObject::Connection> connections_;
    double lastStateFlushUptime_ = 0.0;
    bool hasTerminated_ = false;
};

} // namespace halcyonite
