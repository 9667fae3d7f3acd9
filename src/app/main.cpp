#include "app/HalcyoniteApp.h"
#include "engine/HalcyoniteCoordinator.h"
#include "platform/QuitSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The render thread's GL context shares its textures with Qt Quick's,
    // so every window draws with OpenGL in a shared context.
    halcyonite::HalcyoniteCoordinator::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Halcyonite");
    QApplication::setOrganizationName("Halcyonite");
    QApplication::setApplicationVersion(HALCYONITE_VERSION);
    // The wallpaper and the tray icon stay when the main window is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    // A quit asked for while the application is still starting is acted on
    // as soon as the event loop runs, through the same shutdown path.
    halcyonite::platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &halcyonite::platform::QuitSignals::quitRequested, &app,
                     [] { QApplication::quit(); });

    halcyonite::HalcyoniteApp halcyonite;
    return QApplication::exec();
}
