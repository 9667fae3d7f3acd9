#include "app/HalcyoniteApp.h"

#include <QThreadPool>

#include "app/AppUpdater.h"
#include "app/MainWindow.h"
#include "app/MainWindowCommands.h"
#include "app/MainWindowContent.h"
#include "app/MainWindowMenus.h"
#include "app/TrayMenu.h"
#include "app/TrayIcon.h"
#include "app/TrayIconVisibility.h"
#include "ui/controls/AppIconImageProvider.h"
#include "ui/pickers/SegmentedOptionModel.h"

#include <QApplication>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QThreadPool>

namespace halcyonite {

HalcyoniteApp::HalcyoniteApp() : HalcyoniteApp(LifecycleDependencies{}) {}

HalcyoniteApp::HalcyoniteApp(LifecycleDependencies dependencies, QObject* parent)
    : QObject(parent), lifecycle_(std::make_unique<ApplicationLifecycle>(std::move(dependencies)))
{
    ApplicationLifecycle& lifecycle = *lifecycle_;
    showTrayIcon_ = std::make_unique<TrayIconVisibility>(lifecycle.settingsFile(), lifecycle.settingsStore());

    // The main window: made now, shown by the lifecycle shortly after launch.
    mainWindow_ = std::make_unique<MainWindow>();
    // The Dock-icon style picker previews the tiles the taskbar shows.
    ui::SegmentedOptionModel::setPreviewImages(QStringLiteral("TaskbarIconSegmentedControl"),
                                               ui::AppIconImageProvider::previewUrls());

    // The actions the tray menu and the main window's menus share.
    const TrayMenu::Action checkForUpdates = [&lifecycle] { lifecycle.updater().checkForUpdatesManually(); };
    const TrayMenu::Action showAbout = [&lifecycle] { lifecycle.showAboutPanel(); };
    const TrayMenu::Action quit = [] { QCoreApplication::quit(); };

    TrayMenu menu(
        lifecycle.settingsStore(), [&lifecycle] { lifecycle.showMainWindow(true); }, // Open Halcyonite
        [&lifecycle] { lifecycle.requestHideTrayIcon(); },                           // Hide Tray Icon
        checkForUpdates, showAbout, quit);
    menu.setWallpaperStatus(&lifecycle.wallpaperStatus());
    trayIcon_ = std::make_unique<TrayIcon>(*showTrayIcon_, std::move(menu));
    // A run that cannot draw the wallpaper says so on the icon as in its
    // menu.
    connect(&lifecycle.wallpaperStatus(), &WallpaperStatus::changed, trayIcon_.get(),
            [tray = trayIcon_.get(), status = &lifecycle.wallpaperStatus()] {
                tray->trayIcon().setToolTip(status->isDrawable() ? TrayIcon::title
                                                                 : TrayIcon::title + QStringLiteral(": ")
                                                                       + status->notice());
                tray->rebuildMenu();
            });
    // The main window's menus: their keys work in our windows from now on.
    MainWindowMenus windowMenus(lifecycle.settingsStore(), checkForUpdates, showAbout, quit, mainWindow_.get());
    windowMenus.setWallpaperStatus(&lifecycle.wallpaperStatus());
    windowMenus.installShortcuts(*mainWindow_);
    // The window's content: its view, its state and the menu bar drawn from
    // the same table as the shortcuts.
    mainWindowCommands_ = std::make_unique<MainWindowCommands>(lifecycle.settingsStore(), std::move(windowMenus));
    mainWindowContent_ = std::make_unique<MainWindowContent>(
        MainWindowContent::Parts{*mainWindow_, lifecycle.settingsStore(), lifecycle.sceneLibraryStore(),
                                 lifecycle.settingsFile(), mainWindowCommands_.get(), &lifecycle.wallpaperStatus()});
    // A new scene's preview is the wallpaper as drawn at the save.
    lifecycle.sceneLibraryStore().setPreviewCapture(previewCapture());
    // Queued: a menu entry's own action may change these while its menu is
    // being used.
    for (auto changed : {&SettingsStore::isEnabledChanged, &SettingsStore::pauseResumeShortcutChanged,
                         &SettingsStore::uiAppearanceModeChanged, &SettingsStore::themeChanged,
                         &SettingsStore::autoPilotEnabledChanged})
        connect(&lifecycle.settingsStore(), changed, trayIcon_.get(), &TrayIcon::rebuildMenu, Qt::QueuedConnection);

    QMetaObject::invokeMethod(&lifecycle, &ApplicationLifecycle::start, Qt::QueuedConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, &lifecycle, &ApplicationLifecycle::quit);
    connect(qApp, &QGuiApplication::commitDataRequest, &lifecycle,
            [&lifecycle](QSessionManager&) { lifecycle.commitData(); });
}

HalcyoniteApp::~HalcyoniteApp()
{
    // Quit normally ends the run first; a run left any other way still
    // shuts the engine down before the windows and stores go.
    lifecycle_->quit();
    // A preview capture still running on a worker thread reads the engine
    // through the lifecycle: let it end (it is bounded to about a second)
    // before the lifecycle goes.
    QThreadPool::globalInstance()->waitForDone(2000);
    trayIcon_.reset();
    mainWindowContent_.reset();
    mainWindowCommands_.reset();
    mainWindow_.reset();
}

HalcyoniteApp::PreviewCapture HalcyoniteApp::previewCapture()
{
    return [lifecycle = lifecycle_.get()]() -> std::optional<QImage> {
        if (EngineHandle* engine = lifecycle->engine())
            return engine->captureSnapshotImage();
        return std::nullopt;
    };
}

} // namespace halcyonite
