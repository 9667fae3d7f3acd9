#include "app/MainWindowContent.h"

#include "app/MainWindow.h"
#include "app/FolderChooserDialog.h"
#include "app/MainWindowCommands.h"
#include "app/WallpaperService.h"
#include "artwork/ArtworkImageProvider.h"
#include "artwork/CoverImageManager.h"
#include "artwork/DownloadServer.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIconManager.h"
#include "artwork/FoldersPageModel.h"
#include "platform/DesktopWallpaperClient.h"
#include "platform/Log.h"
#include "platform/MonitorName.h"
#include "platform/MonitorOutputs.h"
#include "platform/X11Connection.h"
#include "platform/FreedMemory.h"
#include "platform/Paths.h"
#include "platform/SvgFontGlyphs.h"
#include "ui/controls/AppIconImageProvider.h"
#include "ui/controls/MenuBarTitleAccessible.h"
#include "ui/controls/MenuRowAccessible.h"
#include "ui/controls/ReaderEventGate.h"
#include "ui/main/LiquidGlassBackdrop.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/WindowModels.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_PickersPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_GizmosPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_MainPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_FeedbackPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_ArtworkPlugin)

namespace halcyonite {

MainWindowContent::MainWindowContent(Parts parts, QObject* parent)
    : QObject(parent), window_(parts.window), commands_(parts.commands), viewUrl_(parts.view)
{
    covers_ = std::make_unique<CoverImageManager>(DownloadServer::standard(parts.defaults));
    folderIcons_ = std::make_unique<FolderIconManager>(DownloadServer::standard(parts.defaults));
    folderAssignments_ = std::make_unique<FolderAssignmentStore>(platform::Paths::applicationSupport());
    FolderIconServices::install({folderIcons_.get(), folderAssignments_.get(), &parts.defaults, chooseFoldersInDialog});
    // The desktop's own picture for the liquid glass theme, else a picture
    // of its plain colour; under a desktop that keeps neither (a bare X
    // server) the theme keeps an empty image, the backdrop's quiet failure.
    std::shared_ptr<platform::DesktopWallpaperClient> desktop = platform::DesktopWallpaperClient::forThisSession();
    backdrop_ = std::make_unique<ui::LiquidGlassBackdrop>(
        parts.settings,
        ui::LiquidGlassBackdrop::Sources{
            .desktopPicture = [desktop] { return desktop->desktopPicture(QString()); },
            .solidColor = [desktop] { return desktop->solidColor(QString()); },
            .writeSolidColorPicture =
                [](const QColor& color) {
                    return ui::LiquidGlassBackdrop::writeSolidColorPicture(color,
                                                                           platform::Paths::applicationSupport());
                },
        });
    wallpaper_ = std::make_unique<WallpaperService>();
    state_ = std::make_unique<ui::MainWindowState>(ui::MainWindowState::Services{
        parts.settings, parts.sceneLibrary, parts.defaults, [backdrop = backdrop_.get()] { backdrop->load(); },
        [service = wallpaper_.get()](const QString& path) { service->setPictureOnEveryScreen(path); },
        parts.wallpaperStatus});
    // "Clear Image Cache" on the settings page empties the covers' cache.
    ui::WindowModels::settingsPanel(state_.get())->addCacheClearer([covers = covers_.get()] {
        return covers->clearCoverCache();
    });
    ui::WindowModels::settingsPanel(state_.get())->addCacheClearer([icons = folderIcons_.get()] {
        return icons->clearCache();
    });
    // Made now, not when the view first asks: a save can fail while the
    // window is still closed, and the window says so when it opens.
    ui::WindowModels::settingsFileNotice(state_.get());
    // The displays are titled as the desktop's display settings name their
    // monitors, read from RandR on a connection of the page's own.
    ui::WindowModels::settingsPanel(state_.get())
        ->displays()
        ->setTitleSource([x = platform::X11Connection::open()](const std::vector<std::uint32_t>& ids) {
            return platform::monitorTitles(platform::MonitorOutputs::current(x), ids);
        });
    ui::WindowModels::onboardingGuide(state_.get())->setWallpaperAction([service = wallpaper_.get()] {
        return service->apply().ok();
    });

    // Hidden, the window keeps neither its scene graph nor its GL context.
    window_.setPersistentSceneGraph(false);
    window_.setPersistentGraphics(false);
    // The view is made when the window is first shown: not on the way to the
    // wallpaper's first frame, and not at all while the window stays closed.
    if (window_.isVisible())
        makeView();
    connect(&window_, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible) {
            makeView();
            return;
        }
        // Not from inside the close: a control of the view may be what
        // closed the window, and its handler is still running.
        QMetaObject::invokeMethod(this, &MainWindowContent::releaseView, Qt::QueuedConnection);
    });
}

void MainWindowContent::makeView()
{
    if (view_)
        return;
    // A screen reader opens the menu bar's menus from their titles, and
    // reads each row's key, submenu and check mark.
    ui::MenuBarTitleAccessible::install();
    ui::MenuRowAccessible::install();
    // It hears only what changes on what it can see, not each control of a
    // panel being built or taken down.
    ui::ReaderEventGate::install();
    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine_->addImageProvider(QString::fromLatin1(CoverImageManager::providerName),
                              ArtworkImageProvider::forCovers(*covers_));
    engine_->addImageProvider(QString::fromLatin1(FolderIconManager::providerName),
                              ArtworkImageProvider::forFolderIcons(*folderIcons_));
    // The taskbar icon styles' tiles, for the settings' icon style picker.
    engine_->addImageProvider(QLatin1String(ui::AppIconImageProvider::providerId), new ui::AppIconImageProvider);
    QQmlComponent component(engine_.get(), viewUrl_);
    // A view that does not load (a QML module missing on this machine) is
    // logged and the window stays empty: creating from a component in error
    // is not safe.
    if (!component.isReady()) {
        platform::log::error("Halcyonite: the main window's view cannot be loaded: "
                             + component.errorString().toStdString());
        return;
    }
    QObject* created = component.createWithInitialProperties(
        {{QStringLiteral("windowState"), QVariant::fromValue(state_.get())},
         {QStringLiteral("covers"), QVariant::fromValue(static_cast<QObject*>(covers_.get()))},
         {QStringLiteral("commands"), QVariant::fromValue(static_cast<QObject*>(commands_))},
         {QStringLiteral("blurBehind"), window_.isTranslucent()}});
    view_ = qobject_cast<QQuickItem*>(created);
    if (!view_) {
        platform::log::error("Halcyonite: the main window's view cannot be made: "
                             + component.errorString().toStdString());
        delete created;
        return;
    }
    view_->setParentItem(window_.contentItem());
    view_->setSize(window_.size());
    // Made outside the window, the view did not see it come on screen: its
    // appearance work (the getting-started guide among it) starts here.
    state_->handleWindowAppear();
    QQuickItem* view = view_;
    connect(&window_, &QWindow::widthChanged, view, [view](int width) { view->setWidth(width); });
    connect(&window_, &QWindow::heightChanged, view, [view](int height) { view->setHeight(height); });
}

void MainWindowContent::releaseView()
{
    if (window_.isVisible() || !view_)
        return;
    delete view_;
    engine_.reset();
    // The window's scene graph and GL context go too; the next show makes
    // them again.
    window_.releaseResources();
    // The icon font's outlines were read for the window's many symbols; the
    // tray and the themes ask for few, and read the font again if they do.
    platform::SvgFontGlyphs::forgetFonts();
    // What the view and its engine held was freed into the heap; give the
    // pages back to the system rather than keep them for a window that may
    // stay closed for days.
    platform::returnFreedMemory();
}

MainWindowContent::~MainWindowContent()
{
    delete view_;
    FolderIconServices::install({});
}

} // namespace halcyonite
