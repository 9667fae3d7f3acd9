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
#include "platform/Paths.h"
#include "ui/components/AppIconImageProvider.h"
#include "ui/main/LiquidGlassBackdrop.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/WindowModels.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_MainPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_FeedbackPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_ArtworkPlugin)

namespace halcyonite {

MainWindowContent::MainWindowContent(Parts parts, QObject* parent) : QObject(parent)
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
    state_ = std::make_unique<ui::MainWindowState>(ui::MainWindowState::Services{
        parts.settings, parts.sceneLibrary, parts.defaults, [backdrop = backdrop_.get()] { backdrop->load(); }});
    // "Clear Image Cache" on the settings page empties the covers' cache.
    ui::WindowModels::settingsPanel(state_.get())->addCacheClearer([covers = covers_.get()] {
        return covers->clearCoverCache();
    });
    ui::WindowModels::settingsPanel(state_.get())->addCacheClearer([icons = folderIcons_.get()] {
        return icons->clearCache();
    });
    wallpaper_ = std::make_unique<WallpaperService>();
    ui::WindowModels::onboardingGuide(state_.get())->setWallpaperAction([service = wallpaper_.get()] {
        return service->apply().ok();
    });

    engine_ = std::make_unique<QQmlEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine_->addImageProvider(QString::fromLatin1(CoverImageManager::providerName),
                              ArtworkImageProvider::forCovers(*covers_));
    engine_->addImageProvider(QString::fromLatin1(FolderIconManager::providerName),
                              ArtworkImageProvider::forFolderIcons(*folderIcons_));
    // The taskbar icon styles' tiles, for the settings' icon style picker.
    engine_->addImageProvider(QLatin1String(ui::AppIconImageProvider::providerId), new ui::AppIconImageProvider);
    QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/qt/qml/Halcyonite/Main/ContentView.qml")));
    QObject* created = component.createWithInitialProperties(
        {{QStringLiteral("windowState"), QVariant::fromValue(state_.get())},
         {QStringLiteral("covers"), QVariant::fromValue(static_cast<QObject*>(covers_.get()))},
         {QStringLiteral("commands"), QVariant::fromValue(static_cast<QObject*>(parts.commands))},
         {QStringLiteral("blurBehind"), parts.window.isTranslucent()}});
    view_ = qobject_cast<QQuickItem*>(created);
    if (!view_) {
        platform::log::error("Halcyonite: the main window's view cannot be made: " +
                             component.errorString().toStdString());
        delete created;
        return;
    }
    MainWindow& window = parts.window;
    view_->setParentItem(window.contentItem());
    view_->setSize(window.size());
    QQuickItem* view = view_;
    connect(&window, &QWindow::widthChanged, view, [view](int width) { view->setWidth(width); });
    connect(&window, &QWindow::heightChanged, view, [view](int height) { view->setHeight(height); });
}

MainWindowContent::~MainWindowContent()
{
    delete view_;
    FolderIconServices::install({});
}

} // namespace halcyonite
