#include "app/HalcyoniteApp.h"
#include "app/QuickAccessibilityTypes.h"
#include "app/ServiceAddressCommand.h"
#include "app/SingleInstance.h"
#include "engine/WallpaperEngine.h"
#include "platform/FreedMemory.h"
#include "platform/Paths.h"
#include "platform/QuitSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    halcyonite::platform::keepFewHeaps();
    // Setting a service address from a terminal: no window, no display.
    if (halcyonite::ServiceAddressCommand::requested(argc, argv))
        return halcyonite::ServiceAddressCommand::run(argc, argv, halcyonite::platform::Paths::configDirectory());
    // From here a quit signal waits for its handler (made below).
    halcyonite::platform::QuitSignals::holdUntilReady();
    // The render thread's GL context shares its textures with Qt Quick's,
    // so every window draws with OpenGL in a shared context.
    halcyonite::WallpaperEngine::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Halcyonite");
    QApplication::setOrganizationName("Halcyonite");
    QApplication::setApplicationVersion(HALCYONITE_VERSION);
    // The wallpaper and the tray icon stay when the main window is closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before the first Qt Quick item: a screen reader must see the names and
    // roles the views set, whenever it comes.
    const halcyonite::QuickAccessibilityTypes quickAccessibility;

    // A quit asked for while the application is still starting is acted on
    // as soon as the event loop runs, through the same shutdown path.
    halcyonite::platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &halcyonite::platform::QuitSignals::quitRequested, &app,
                     [] { QApplication::quit(); });

    // Starting Halcyonite again reopens the running one: this process reads
    // no setting, and leaves.
    halcyonite::SingleInstance instance(
        QString::fromStdString(halcyonite::platform::Paths::configDirectory().string()));
    if (instance.claim() == halcyonite::SingleInstance::Role::another)
        return 0;

    halcyonite::HalcyoniteApp halcyonite;
    QObject::connect(&instance, &halcyonite::SingleInstance::showRequested, &halcyonite,
                     [&halcyonite] { halcyonite.lifecycle().showMainWindow(true); });
    return QApplication::exec();
}
