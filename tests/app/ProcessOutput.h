#pragma once
// Waiting on a running binary, for the tests that start the application as
// a user does: until a line of its start-up shows on its standard error, or
// until something seen from outside holds.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <chrono>
#include <thread>

namespace halcyonite::test {

// Collects the process's standard error into `output` until it holds `text`;
// false when the process ends or `milliseconds` pass first.
inline bool waitForOutput(QProcess& process, QString& output, const QString& text, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(text)) {
        if (process.state() == QProcess::NotRunning || timer.elapsed() > milliseconds)
            return false;
        process.waitForReadyRead(100);
        output += QString::fromUtf8(process.readAllStandardError());
    }
    return true;
}

// Polls `condition` every 50 ms; false when `milliseconds` pass first.
template <typename Condition>
bool waitUntil(Condition condition, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace halcyonite::test
