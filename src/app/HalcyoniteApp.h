#pragma once
// The application object: makes the application lifecycle first, then the
// two faces of the application — the main settings window and the tray icon
// with its menu — and hands them what the lifecycle owns. The lifecycle's
// start-up runs once the event loop runs; its shutdown when the application
// quits (also on SIGTERM, SIGINT and SIGHUP through the quit path) and its
// forced flush when the desktop session ends.
//
// Needs the widgets application object (the tray menu).

#include "app/ApplicationLifecycle.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace halcyonite {

class MainWindow;
class MainWindowCommands;
class MainWindowContent;
class TrayIcon;
class TrayIconVisibility;

class HalcyoniteApp : public QObject {
    Q_OBJECT
public:
    using PreviewCapture = std::function<std::optional<QImage>()>;

    HalcyoniteApp();
    explicit HalcyoniteApp(LifecycleDependencies dependencies, QObject* parent = nullptr);
    ~HalcyoniteApp() override;

    ApplicationLifecycle& lifecycle() { return *lifecycle_; }
    TrayIconVisibility& showTrayIcon() { return *showTrayIcon_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    MainWindowContent& mainWindowContent() { return *mainWindowContent_; }

    // For a saved scene's preview: the engine's still, or none without an
    // engine. Call it off the main thread.
    PreviewCapture previewCapture();

private:
    std::unique_ptr<ApplicationLifecycle> lifecycle_;
    std::unique_ptr<TrayIconVisibility> showTrayIcon_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<MainWindowCommands> mainWindowCommands_;
    std::unique_ptr<MainWindowContent> mainWindowContent_;
    std::unique_ptr<TrayIcon> trayIcon_;
};

} // namespace halcyonite
