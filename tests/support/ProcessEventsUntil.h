#pragma once
// A checked wait that runs the event loop in short steps.
//
// QTest::qWaitFor hands all the time left to one processEvents call; while
// a web page keeps the event loop busy that call runs to its end, and a
// page's finished load (or a script's answer) is told only after it. Short
// steps let each through as it comes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <functional>

namespace halcyonite::test {

// Runs the event loop until done() or the timeout; whether done() held.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

} // namespace halcyonite::test
