#pragma once

// Runs a short Python script as the other side of a file format test:
// Python's plistlib reads what we write and writes what we must read.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace halcyonite::test {

struct PythonRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    bool ok() const { return exitCode == 0; }
};

inline PythonRun runPython(const QString& script, const QStringList& arguments = {})
{
    QProcess process;
    process.start("python3", QStringList{"-c", script} + arguments);
    PythonRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.errors = "python3 did not finish: " + process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

} // namespace halcyonite::test
