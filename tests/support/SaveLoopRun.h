#pragma once
// The child process of a kill test: a program that saves in a loop, prints
// "loaded <n>" once it has read its file and "saved <n>" after every save
// that returned, and is killed at a random moment.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QThread>

namespace halcyonite::test {

struct SaveLoopRun {
    bool started = false;
    bool killed = false;
    // -1 where nothing of the kind was printed.
    long long loaded = -1;
    long long lastSaved = -1;
    QByteArray errors;

    // Starts `program`, waits until it has loaded, lets it save for a random
    // `minMs` to `maxMs` milliseconds, kills it (unless it already ended) and
    // reads what it printed.
    static SaveLoopRun killWhileSaving(const QString& program, const QStringList& arguments, QRandomGenerator& random,
                                       int minMs, int maxMs)
    {
        SaveLoopRun run;
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted(10000))
            return run;
        run.started = true;
        while (!process.canReadLine() && process.state() == QProcess::Running)
            process.waitForReadyRead(100);
        QThread::msleep(random.bounded(minMs, maxMs));
        if (process.state() == QProcess::Running) {
            process.kill();
            run.killed = true;
        }
        process.waitForFinished(10000);
        run.errors = process.readAllStandardError();
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (line.startsWith("loaded "))
                run.loaded = line.mid(7).toLongLong();
            else if (line.startsWith("saved "))
                run.lastSaved = line.mid(6).toLongLong();
        }
        return run;
    }
};

} // namespace halcyonite::test
