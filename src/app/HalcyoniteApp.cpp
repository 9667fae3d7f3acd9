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
#include "ui/components/AppIconImageProvider.h"
#include "ui/components/SegmentedOptionModel.h"

#include <QApplication>
#include <QSessionManager>
#include <QThreadPool>

namespace halcyonite {

HalcyoniteApp::HalcyoniteApp() : HalcyoniteApp(AppDelegateDependencies{}) {}

HalcyoniteApp::HalcyoniteApp(AppDelegateDependencies dependencies, QObject* parent)
    : QObject(parent), appDelegate_(std::make_unique<AppDelegate>(std::move(dependencies)))
{
    AppDelegate& delegate = *appDelegate_;
    showMenuBarIcon_ = std::make_unique<TrayIconVisibility>(delegate.userDefaults(), delegate.settingsStore());

    // The main window: made now, shown by the delegate shortly after launch.
    mainWindow_ = std::make_unique<MainWindow>();
    // The Dock-icon style picker previews the tiles the taskbar shows.
    ui::SegmentedOptionModel::setPreviewImages(QStringLiteral("DockIconSegmentedControl"),
                                               ui::AppIconImageProvider::previewUrls());

    // The actions the tray menu and the main window's menus share.
    const TrayMenu::Action checkForUpdates = [&delegate] { delegate.updater().checkForUpdatesManually(); };
    const TrayMenu::Action showAbout = [&delegate] { delegate.showAboutPanel(); };
    const TrayMenu::Action quit = [] { QCoreApplication::quit(); };

    TrayMenu menu(
        delegate.settingsStore(),
        [&delegate] { delegate.showMainWindow(true); },     // Open Halcyonite
        [&delegate] { delegate.requestHideMenuBarIcon(); }, // Hide Menu Bar Icon
        checkForUpdates, showAbout, quit);
    trayIcon_ = std::make_unique<TrayIcon>(*showMenuBarIcon_, std::move(menu));
    // The main window's menus: their keys work in our windows from now on.
    MainWindowMenus windowMenus(delegate.settingsStore(), checkForUpdates, showAbout, quit, mainWindow_.get());
    windowMenus.installShortcuts(*mainWindow_);
    // The window's content: its view, its state and the menu bar drawn from
    // the same table as the shortcuts.
    mainWindowCommands_ = std::make_unique<MainWindowCommands>(delegate.settingsStore(), std::move(windowMenus));
    mainWindowContent_ = std::make_unique<MainWindowContent>(MainWindowContent::Parts{
        *mainWindow_, delegate.settingsStore(), delegate.sceneLibraryStore(), delegate.userDefaults(),
        mainWindowCommands_.get()});
    // A new scene's preview is the wallpaper as drawn at the save.
    delegate.sceneLibraryStore().setPreviewCapture(previewCapture());
    // Queued: a menu entry's own action may change these while its menu is
    // being used.
    for (auto changed : {&SettingsStore::isEnabledChanged, &SettingsStore::pauseResumeShortcutChanged,
                         &SettingsStore::uiAppearanceModeChanged, &SettingsStore::themeChanged,
                         &SettingsStore::autoPilotEnabledChanged})
        connect(&delegate.settingsStore(), changed, trayIcon_.get(), &TrayIcon::rebuildMenu,
                Qt::QueuedConnection);

    delegate.applicationWillFinishLaunching();
    QMetaObject::invokeMethod(&delegate, &AppDelegate::applicationDidFinishLaunching, Qt::QueuedConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    connect(qApp, &QGuiApplication::commitDataRequest, &delegate, [&delegate](QSessionManager&) {
        delegate.commitData();
    });
}

HalcyoniteApp::~HalcyoniteApp()
{
    // Quit normally ends the run first; a run left any other way still
    // shuts the engine down before the windows and stores go.
    appDelegate_->applicationWillTerminate();
    // A preview capture still running on a worker thread reads the engine
    // through the delegate: let it end (it is bounded to about a second)
    // before the delegate goes.
    QThreadPool::globalInstance()->waitForDone(2000);
    trayIcon_.reset();
    mainWindowContent_.reset();
    mainWindowCommands_.reset();
    mainWindow_.reset();
}

HalcyoniteApp::PreviewCapture HalcyoniteApp::previewCapture()
{
    return [delegate = appDelegate_.get()]() -> std::optional<QImage> {
        if (WallpaperEngine* engine = delegate->coordinator())
            return engine->captureSnapshotImage();
        return std::nullopt;
    };
}

} // namespace halcyonite
