#pragma once
// Puts the main window's view (ContentView) into the main window: one QML
// engine for the window, the window's state on the settings store, the
// scene library and the user defaults, the cover cache of the theme cards,
// the liquid glass backdrop, and the menu bar's table. The view fills the
// window and follows its size.
//
// The view and its QML engine live only while the window is shown: made when
// it is shown (the first time after the wallpaper has started), let go (from
// the event loop, once the window is still hidden) after it closes. A wallpaper runs
// for days with its window closed, and the view is most of what the process
// would otherwise keep. Everything that must outlast a close - the page, the
// selections, the sheets asked for - is in the window's state, which stays.
//
// Made after the stores (it reads them) and destroyed before them.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

#include <functional>
#include <memory>

class QQmlEngine;

namespace halcyonite {

class CoverImageManager;
class FolderAssignmentStore;
class FolderIconManager;
class MainWindow;
class MainWindowCommands;
class SceneLibraryStore;
class SettingsStore;
class WallpaperService;
class WallpaperStatus;
namespace platform {
class SettingsFile;
}
namespace ui {
class LiquidGlassBackdrop;
class MainWindowState;
} // namespace ui

class MainWindowContent : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow& window;
        SettingsStore& settings;
        SceneLibraryStore& sceneLibrary;
        platform::SettingsFile& defaults;
        // The menu bar's rows; none shows no menu bar.
        MainWindowCommands* commands = nullptr;
        // Whether the wallpaper is drawn in this run; none: it is.
        WallpaperStatus* wallpaperStatus = nullptr;
        // The view's QML: the window's own unless a test gives another.
        QUrl view = QUrl(QStringLiteral("qrc:/qt/qml/Halcyonite/Main/ContentView.qml"));
    };
    explicit MainWindowContent(Parts parts, QObject* parent = nullptr);
    ~MainWindowContent() override;

    ui::MainWindowState& state() { return *state_; }
    // None while the window is closed.
    QQuickItem* view() const { return view_; }

private:
    void makeView();
    void releaseView();

    std::unique_ptr<CoverImageManager> covers_;
    // The folders page's catalogue pictures and the folders given icons.
    std::unique_ptr<FolderIconManager> folderIcons_;
    std::unique_ptr<FolderAssignmentStore> folderAssignments_;
    std::unique_ptr<ui::LiquidGlassBackdrop> backdrop_;
    // The guide's "Set Pure Black Wallpaper".
    std::unique_ptr<WallpaperService> wallpaper_;
    std::unique_ptr<ui::MainWindowState> state_;
    MainWindow& window_;
    MainWindowCommands* commands_;
    QUrl viewUrl_;
    std::unique_ptr<QQmlEngine> engine_;
    QPointer<QQuickItem> view_;
};

} // namespace halcyonite
