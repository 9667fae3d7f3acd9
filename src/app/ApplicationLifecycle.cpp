#include "app/ApplicationLifecycle.h"

#include "app/AppUpdater.h"
#include "app/ApplicationPalette.h"
#include "app/RunningEngineHandle.h"
#include "app/GlobalHotkeyManager.h"
#include "app/LinuxSystemIntegration.h"
#include "app/LocalShortcutMonitor.h"
#include "app/MainWindow.h"
#include "app/MainWindowCandidates.h"
#include "engine/CurrentEngine.h"
#include "platform/Log.h"
#include "platform/SettingsFile.h"
#include "platform/SessionEvents.h"
#include "weather/LiveWeatherSync.h"

#include <QGuiApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <utility>

namespace halcyonite {

namespace log = platform::log;

namespace {

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string visibilityText(bool visible)
{
    return visible ? "visible" : "hidden";
}

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

ApplicationLifecycle::ApplicationLifecycle(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      defaults_(dependencies.settingsFile ? *dependencies.settingsFile : platform::SettingsFile::standard()),
      system_(dependencies.system ? std::move(dependencies.system) : std::make_unique<LinuxSystemIntegration>()),
      makeEngine_(dependencies.makeEngine ? std::move(dependencies.makeEngine)
                                          : EngineFactory([this](SettingsStore& settings) {
                                                return makeEngineHandle(settings, wallpaperStatus_);
                                            })),
      uptime_(dependencies.uptime ? std::move(dependencies.uptime) : Uptime(monotonicSeconds)),
      mainWindowLatest_(dependencies.mainWindowLatest.value_or(mainWindowLatest)),
      makeHotkeyManager_(std::move(dependencies.makeHotkeyManager)),
      makeWorkspace_(dependencies.makeWorkspace ? std::move(dependencies.makeWorkspace)
                                                : [] { return std::make_unique<platform::SessionEvents>(); })
{
    if (!dependencies.settingsServices.liveWeather)
        dependencies.settingsServices.liveWeather =
            std::make_unique<LiveWeatherSync>(LiveWeatherSync::Options::fromDefaults(defaults_));
    settingsStore_ = std::make_unique<SettingsStore>(defaults_, std::move(dependencies.settingsServices));
    sceneLibraryStore_ = std::make_unique<SceneLibraryStore>(std::move(dependencies.sceneLibrary));
    updater_ = std::make_unique<AppUpdater>();
    // The main window's preview finds the engine through the lifecycle.
    CurrentEngine::setProvider([this] { return engine_ ? engine_->engine() : nullptr; });
}

ApplicationLifecycle::ApplicationLifecycle() : ApplicationLifecycle(Dependencies{}) {}

ApplicationLifecycle::~ApplicationLifecycle()
{
    CurrentEngine::setProvider({});
}

void ApplicationLifecycle::quit()
{
    if (hasTerminated_)
        return;
    hasTerminated_ = true;
    shutDown();
}

void ApplicationLifecycle::commitData()
{
    flushState("commitDataRequest", true);
}

void ApplicationLifecycle::start()
{
    // Process settings: a Linux process is never ended for being idle nor
    // throttled while it renders in the background, so there is no
    // termination control and no process activity to begin.
    system_->registerBundledFonts();
    // Saved application state: the toolkit writes none, so none is removed.

    const bool wanted = settingsStore_->showTaskbarButton();
    if (system_->showsInTaskbar() != wanted)
        system_->setShowsInTaskbar(wanted);
    system_->applyTaskbarIconStyle(settingsStore_->taskbarIconStyle());
    subscribeToSettings();
    system_->syncLaunchAtLogin(settingsStore_->launchAtLogin());

    updater_->setSettingsStore(settingsStore_.get(), &defaults_);
    updater_->startUpdater();

    engine_ = makeEngine_(*settingsStore_);
    if (engine_) {
        engine_->start();
    } else {
        // Said where a person looks: the main window, its power button, the
        // tray menu; and here, in the same words.
        if (wallpaperStatus_.isDrawable())
            wallpaperStatus_.setUndrawable(WallpaperStatus::unknownReason());
        log::error("Halcyonite: no wallpaper engine; the application runs without drawing the desktop. "
                   + wallpaperStatus_.notice().toStdString());
    }

    // Windows are never restored by the toolkit, so none is marked
    // non-restorable; and it opens no duplicate main windows to hide.
    installLifecycleObservers();
    installGlobalHotkey();

    connections_.push_back(connect(settingsStore_.get(), &SettingsStore::uiAppearanceModeChanged, this,
                                   [this] { applyAppearance(settingsStore_->uiAppearanceMode()); }));
    applyAppearance(settingsStore_->uiAppearanceMode());

    // The main window's first frame holds the main thread until Qt Quick's
    // shaders are compiled (most of a second on a software renderer with an
    // empty shader cache, several on a loaded machine), and the desktop's
    // windows are synchronised on the main thread too: shown before the
    // desktop's first picture, it would put that picture off by as long.
    const auto showOnce = [this, shown = std::make_shared<bool>(false)] {
        if (std::exchange(*shown, true) || hasTerminated_)
            return;
        normalizeMainWindows();
        showMainWindow(true);
        applyAppearance(settingsStore_->uiAppearanceMode());
        emit mainWindowShown();
    };
    QTimer::singleShot(mainWindowDelay, this, [this, showOnce] {
        if (engine_)
            engine_->whenFirstPictureShown(this, showOnce);
        else
            showOnce();
    });
    QTimer::singleShot(mainWindowLatest_, this, showOnce);
    emit launchFinished();
}

// The four subscriptions of start-up. Each but the last hands over the
// current value at once, as a subscription to a published setting does.
void ApplicationLifecycle::subscribeToSettings()
{
    SettingsStore* store = settingsStore_.get();
    connections_.push_back(connect(store, &SettingsStore::showTaskbarButtonChanged, this,
                                   [this] { applyTaskbarButtonVisibility(settingsStore_->showTaskbarButton()); }));
    applyTaskbarButtonVisibility(store->showTaskbarButton());

    const auto logTrayIcon = [this] {
        log::info("Tray icon visibility changed: " + visibilityText(settingsStore_->showTrayIcon()));
    };
    connections_.push_back(connect(store, &SettingsStore::showTrayIconChanged, this, logTrayIcon));
    logTrayIcon();

    connections_.push_back(connect(store, &SettingsStore::taskbarIconStyleChanged, this,
                                   [this] { system_->applyTaskbarIconStyle(settingsStore_->taskbarIconStyle()); }));
    system_->applyTaskbarIconStyle(store->taskbarIconStyle());

    // The current value is applied once, right after, by start-up itself.
    connections_.push_back(connect(store, &SettingsStore::launchAtLoginChanged, this,
                                   [this] { system_->syncLaunchAtLogin(settingsStore_->launchAtLogin()); }));
}

void ApplicationLifecycle::flushState(std::string_view reason, bool force)
{
    const double now = uptime_();
    if (!force && now - lastStateFlushUptime_ < stateFlushMinimumInterval)
        return;
    lastStateFlushUptime_ = now;
    settingsStore_->persistRuntimeState();
    if (defaults_.synchronize())
        log::info("Persisted state due to lifecycle event: " + std::string(reason));
    else
        log::error("Could not persist state due to lifecycle event " + std::string(reason)
                   + ": the settings file could not be written");
}

void ApplicationLifecycle::shutDown()
{
    flushState("quit", true);
    // No process activity to end (see start).
    if (engine_)
        engine_->shutdown();
    removeLocalShortcutMonitor();
    removeLifecycleObservers();
}

void ApplicationLifecycle::normalizeMainWindows()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    std::vector<WindowTraits> traits;
    traits.reserve(std::size_t(windows.size()));
    for (const QWindow* window : windows)
        traits.push_back(WindowTraits::of(*window));

    for (std::size_t i = 0; i < traits.size(); ++i)
        if (windows[qsizetype(i)] != primaryWindow_ && isStrayWindow(traits[i]))
            windows[qsizetype(i)]->hide();

    const std::vector<std::size_t> candidates = mainWindowCandidates(traits);
    if (!primaryWindow_) {
        if (candidates.empty())
            return;
        primaryWindow_ = windows[qsizetype(candidates.front())];
    }
    configureMainWindow(*primaryWindow_);
    for (const std::size_t i : candidates)
        if (windows[qsizetype(i)] != primaryWindow_)
            windows[qsizetype(i)]->hide();
}

void ApplicationLifecycle::configureMainWindow(QWindow& window)
{
    // Closing the main window only hides it (MainWindow::closeEvent), and
    // nothing restores windows here; what is left is its appearance.
    if (auto* mainWindow = qobject_cast<MainWindow*>(&window))
        mainWindow->applyAppearance(settingsStore_->uiAppearanceMode());
}

void ApplicationLifecycle::showMainWindow(bool activate)
{
    // X11 has no activation of an application apart from focusing one of
    // its windows, which presenting the window does either way.
    Q_UNUSED(activate);
    normalizeMainWindows();
    if (primaryWindow_)
        presentWindow(*primaryWindow_);
}

void ApplicationLifecycle::presentWindow(QWindow& window)
{
    if (window.windowState() & Qt::WindowMinimized)
        window.showNormal();
    else
        window.show();
    window.raise();
    window.requestActivate();
}

void ApplicationLifecycle::applyAppearance(UIAppearanceMode mode)
{
    // The views read the appearance from the settings store themselves; the
    // windows take its background, and what Qt draws itself (the tray menu,
    // dialogs) the application palette.
    QGuiApplication::setPalette(applicationPalette(mode));
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* mainWindow = qobject_cast<MainWindow*>(window))
            mainWindow->applyAppearance(mode);
}

void ApplicationLifecycle::applyTaskbarButtonVisibility(bool visible)
{
    log::info("Taskbar button visibility changed: " + visibilityText(visible));
    if (system_->showsInTaskbar() != visible)
        system_->setShowsInTaskbar(visible);
}

void ApplicationLifecycle::requestHideTrayIcon()
{
    log::info("Hide Tray Icon requested from menu. Current state: showTaskbarButton="
              + boolText(settingsStore_->showTaskbarButton())
              + " showTrayIcon=" + boolText(settingsStore_->showTrayIcon()));
    if (!settingsStore_->showTaskbarButton())
        settingsStore_->setShowTaskbarButton(true);
    showMainWindow(true);
    QTimer::singleShot(mainWindowDelay, this, [this] { applyHideTrayIcon(); });
}

void ApplicationLifecycle::applyHideTrayIcon()
{
    settingsStore_->setShowTrayIcon(false);
    log::info("Hide Tray Icon applied. New state: showTaskbarButton=" + boolText(settingsStore_->showTaskbarButton())
              + " showTrayIcon=" + boolText(settingsStore_->showTrayIcon()));
}

void ApplicationLifecycle::showAboutPanel()
{
    // The box QMessageBox::about shows (the application's icon beside the
    // text, one OK), with names for the two parts it leaves unnamed to a
    // screen reader: the icon and the row its button sits in.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Halcyonite"),
                    QStringLiteral("<b>Halcyonite</b> %1<br>A live wallpaper for the Linux desktop.")
                        .arg(QCoreApplication::applicationVersion()),
                    QMessageBox::Ok);
    const QIcon icon = box.windowIcon();
    box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        picture->setAccessibleName(QStringLiteral("Halcyonite icon"));
    if (auto* buttons = box.findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox")))
        buttons->setAccessibleName(QStringLiteral("Buttons"));
    box.exec();
}

void ApplicationLifecycle::installLifecycleObservers()
{
    removeLifecycleObservers();
    // Losing the focus to another application keeps what is unsaved.
    lifecycleObservers_.push_back(
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationInactive)
                flushState("deactivated", false);
            else if (state == Qt::ApplicationHidden)
                flushState("hidden", false);
            else if (state == Qt::ApplicationActive)
                // After the activation event is through:
                // showing and raising windows from inside it
                // lets Qt deliver events to a window it is
                // still setting up.
                QMetaObject::invokeMethod(
                    this, [this] { activate(); }, Qt::QueuedConnection);
        }));
    if (!workspace_)
        workspace_ = makeWorkspace_();
    if (!workspace_)
        return;
    // What is unsaved goes to disk before the machine or its screens sleep;
    // a sleeping engine draws nothing.
    const auto sleepObserver = [this](const char* reason) {
        return [this, reason] {
            flushState(reason, true);
            if (engine_)
                engine_->suspendRendering();
        };
    };
    const auto wakeObserver = [this] {
        if (engine_)
            engine_->resumeRendering(false);
    };
    const platform::SessionEvents* workspace = workspace_.get();
    lifecycleObservers_.push_back(
        connect(workspace, &platform::SessionEvents::willSleep, this, sleepObserver("workspaceWillSleep")));
    lifecycleObservers_.push_back(
        connect(workspace, &platform::SessionEvents::screensDidSleep, this, sleepObserver("workspaceScreensDidSleep")));
    lifecycleObservers_.push_back(connect(workspace, &platform::SessionEvents::didWake, this, wakeObserver));
    lifecycleObservers_.push_back(connect(workspace, &platform::SessionEvents::screensDidWake, this, wakeObserver));
}

void ApplicationLifecycle::removeLifecycleObservers()
{
    for (const auto& connection : lifecycleObservers_)
        disconnect(connection);
    lifecycleObservers_.clear();
}

void ApplicationLifecycle::activate()
{
    // A quit under way closes the windows: nothing comes back up, and the
    // engine it has stopped stays stopped.
    if (hasTerminated_)
        return;
    if (engine_)
        engine_->resumeRendering(true);
    normalizeMainWindows();
    // The tray menu is a window of ours too: opening it makes the
    // application active, and must not pull the main window up behind it.
    // No shown window of ours with the focus: the activation was over
    // before this queued call came (the main window closed as it came up;
    // Qt names a hidden window focused until the X server says otherwise),
    // and bringing the window back would undo the close.
    const QWindow* focused = QGuiApplication::focusWindow();
    if (!focused || !focused->isVisible() || focused->type() == Qt::Popup)
        return;
    if (primaryWindow_)
        presentWindow(*primaryWindow_);
}

void ApplicationLifecycle::installGlobalHotkey()
{
    QPointer<ApplicationLifecycle> self(this);
    auto action = [self] {
        if (self)
            self->scheduleTogglePause();
    };
    globalHotkeyManager_ =
        makeHotkeyManager_ ? makeHotkeyManager_(action) : std::make_unique<GlobalHotkeyManager>(action);
    connections_.push_back(connect(settingsStore_.get(), &SettingsStore::pauseResumeShortcutChanged, this,
                                   [this] { applyPauseShortcut(settingsStore_->pauseResumeShortcut()); }));
    applyPauseShortcut(settingsStore_->pauseResumeShortcut());
}

void ApplicationLifecycle::applyPauseShortcut(const KeyboardShortcut& shortcut)
{
    const KeyboardShortcut fallback = KeyboardShortcut::defaultPauseResume();
    const std::optional<KeyboardShortcut> before =
        globalHotkeyManager_ ? globalHotkeyManager_->registeredShortcut() : std::nullopt;
    const auto error =
        globalHotkeyManager_ ? globalHotkeyManager_->registerShortcut(shortcut) : GlobalHotkeyManager::check(shortcut);
    if (!error) {
        installLocalShortcutMonitor(shortcut);
        settingsStore_->setPauseHotkeyStatusMessage(QString());
        return;
    }
    const std::optional<KeyboardShortcut> held =
        globalHotkeyManager_ ? globalHotkeyManager_->registeredShortcut() : std::nullopt;
    if (held && held == before) {
        // A new shortcut that cannot pause is not kept: the store goes back
        // to the one the hot key still holds, so the settings show what
        // pauses and the next start grabs it again.
        settingsStore_->setPauseResumeShortcut(*held);
        settingsStore_->setPauseHotkeyStatusMessage(GlobalHotkeyManager::refusedStatus(shortcut, *error, *held, false));
        return;
    }
    // Nothing held (the start, or the X server lost): the default pauses
    // instead, and the store keeps what the person chose for the next time.
    if (globalHotkeyManager_ && shortcut != fallback && !globalHotkeyManager_->registerShortcut(fallback)) {
        installLocalShortcutMonitor(fallback);
        settingsStore_->setPauseHotkeyStatusMessage(
            GlobalHotkeyManager::refusedStatus(shortcut, *error, fallback, true));
        return;
    }
    // No hot key at all (no X server, or every candidate taken): the
    // window's own key still answers, but never to a combination that would
    // swallow a plain key in every field of the window.
    installLocalShortcutMonitor(shortcut.refusal() ? fallback : shortcut);
    settingsStore_->setPauseHotkeyStatusMessage(error->errorDescription());
}

void ApplicationLifecycle::installLocalShortcutMonitor(const KeyboardShortcut& shortcut)
{
    removeLocalShortcutMonitor();
    QPointer<ApplicationLifecycle> self(this);
    localShortcutMonitor_ = std::make_unique<LocalShortcutMonitor>(shortcut, [self] {
        if (self)
            self->scheduleTogglePause();
    });
}

void ApplicationLifecycle::removeLocalShortcutMonitor()
{
    localShortcutMonitor_.reset();
}

void ApplicationLifecycle::scheduleTogglePause()
{
    QMetaObject::invokeMethod(this, &ApplicationLifecycle::togglePause, Qt::QueuedConnection);
}

void ApplicationLifecycle::togglePause()
{
    // Setting the switch rebuilds the snapshot the next frame reads.
    settingsStore_->setIsEnabled(!settingsStore_->isEnabled());
}

} // namespace halcyonite
