#include "app/CommandLine.h"
#include "app/HalcyoniteApp.h"
#include "app/QuickAccessibilityTypes.h"
#include "app/ServiceAddressCommand.h"
#include "app/SingleInstance.h"
#include "engine/WallpaperEngine.h"
#include "platform/DriverShaderCache.h"
#include "platform/FreedMemory.h"
#include "platform/Paths.h"
#include "platform/QuitSignals.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace {

QtMessageHandler qtMessages = nullptr;

// Qt ends the process (abort) when no window system it tries will start,
// as with a display no server answers on; the person is told instead, and
// the exit status says it failed.
void refuseAbortAtStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        qtMessages(type, context, message);
        return;
    }
    std::fprintf(stderr,
                 "Halcyonite cannot start: the window system did not start (see above). Start it in a "
                 "desktop session, with DISPLAY or WAYLAND_DISPLAY naming a display that runs.\n");
    std::fflush(stderr);
    ::_exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    using halcyonite::CommandLine;
    halcyonite::platform::keepFewHeaps();
    // Read before anything of the window system, which help, the version
    // and the service addresses do not need.
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::help: std::fputs(CommandLine::usage().c_str(), stdout); return 0;
    case CommandLine::Action::version: std::printf("Halcyonite %s\n", HALCYONITE_VERSION); return 0;
    case CommandLine::Action::refuse:
        std::fprintf(stderr, "halcyonite: %s\n\n%s", commandLine.refusal.c_str(), CommandLine::usage().c_str());
        return 2;
    case CommandLine::Action::setAddresses:
        return halcyonite::ServiceAddressCommand::run(commandLine.addresses,
                                                      halcyonite::platform::Paths::configDirectory());
    case CommandLine::Action::start: break;
    }
    if (const auto missing = commandLine.missingDisplay()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    // Before the GL driver loads: a full disk under its shader cache would
    // stop the program at the first shader.
    halcyonite::platform::DriverShaderCache::keepOffAFullDisk();
    // From here a quit signal waits for its handler (made below).
    halcyonite::platform::QuitSignals::holdUntilReady();
    // The render thread's GL context shares its textures with Qt Quick's,
    // so every window draws with OpenGL in a shared context.
    halcyonite::WallpaperEngine::prepareApplication();
    qtMessages = qInstallMessageHandler(refuseAbortAtStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtMessages);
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
