#include "platform/QuitSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Halcyonite");
    QApplication::setOrganizationName("Halcyonite");
    QApplication::setQuitOnLastWindowClosed(false);

    halcyonite::platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &halcyonite::platform::QuitSignals::quitRequested,
                     &app, [] { QApplication::quit(); });
    return QApplication::exec();
}
