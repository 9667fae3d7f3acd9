#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace halcyonite::test {

// A program run to its end: its exit status (-1 when it did not start, did
// not finish in time or died of a signal) and its output and errors, merged.
struct FinishedProcess {
    int exitCode = -1;
    QString output;
};

FinishedProcess runToEnd(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment, int timeoutMs);

} // namespace halcyonite::test
