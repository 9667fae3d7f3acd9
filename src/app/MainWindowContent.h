#pragma once
// Puts the main window's view (ContentView) into the main window: one QML
// engine for the window, the window's state on the settings store, the
// scene library and the user defaults, the cover cache of the theme cards,
// the liquid glass backdrop, and the menu bar's table. The view fills the
// window and follows its size.
//
// Made after the stores (it reads them) and destroyed before them.

#include <QObject>
#include <QPointer>
#include <QQuickItem>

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
namespace platform {
class UserDefaults;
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
        platform::UserDefaults& defaults;
        // The menu bar's rows; none shows no menu bar.
        MainWindowCommands* commands = nullptr;
    };
    explicit MainWindowContent(Parts parts, QObject* parent = nullptr);
    ~MainWindowContent() override;

    ui::MainWindowState& state() { return *state_; }
    QQuickItem* view() const { return view_; }
    QQmlEngine& engine() { return *engine_; }

private:
    std::unique_ptr<CoverImageManager> covers_;
    // The folders page's catalogue pictures and the folders given icons.
    std::unique_ptr<FolderIconManager> folderIcons_;
    std::unique_ptr<FolderAssignmentStore> folderAssignments_;
    std::unique_ptr<ui::LiquidGlassBackdrop> backdrop_;
    // The guide's "Set Pure Black Wallpaper".
    std::unique_ptr<WallpaperService> wallpaper_;
    std::unique_ptr<ui::MainWindowState> state_;
    std::unique_ptr<QQmlEngine> engine_;
    QPointer<QQuickItem> view_;
};

} // namespace halcyonite
