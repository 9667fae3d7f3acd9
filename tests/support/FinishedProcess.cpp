/*
 * Runs a child process to its end while the caller blocks, and folds a failed start, a time-out or
 * a crash into one result with exit code -1.
 */
#include "support/FinishedProcess.h"

#include <QProcess>

namespace halcyonite::test {

FinishedProcess runToEnd(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {-1, program + " did not start: " + process.errorString()};
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Reaps the killed child, so that readAll() below still gets what it wrote before.
        process.waitForFinished(5000);
        return {-1, program + " did not finish: " + QString::fromLocal8Bit(process.readAll())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

} // namespace halcyonite::test
