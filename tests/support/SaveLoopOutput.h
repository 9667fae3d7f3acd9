#pragma once
// What a save-loop child process of a kill test printed before it was
// killed: "loaded <n>" once it had read its file, then "saved <n>" after
// every save that returned. -1 where nothing of the kind was printed.

#include <QByteArray>
#include <QList>

namespace halcyonite::test {

struct SaveLoopOutput {
    long long loaded = -1;
    long long lastSaved = -1;

    static SaveLoopOutput parse(const QByteArray& output)
    {
        SaveLoopOutput run;
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("loaded "))
                run.loaded = line.mid(7).toLongLong();
            else if (line.startsWith("saved "))
                run.lastSaved = line.mid(6).toLongLong();
        }
        return run;
    }
};

} // namespace halcyonite::test
