#pragma once
// For tests that run Qt on a real X server.
//
// Including this header switches the test binary to Qt's xcb platform when
// DISPLAY names a server (else the offscreen default stays and such tests
// skip), and gives the event-loop waits those tests share.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <cstdlib>
#include <functional>

namespace halcyonite::testing {

inline const bool x11QtPlatform = [] {
    if (std::getenv("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

inline bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the event loop until `done` or the time is up; true when done.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

inline void spin(int ms)
{
    waitUntil([] { return false; }, ms);
}

} // namespace halcyonite::testing
