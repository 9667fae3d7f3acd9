/*
 * Reruns the current GoogleTest case in a child process under an unprivileged user id and hands
 * back its exit code and output. A probe first checks that the other user can execute this binary;
 * only then is it started, filtered to the one case. An environment variable marks the child, so
 * that it runs the case body instead of starting another child.
 */
#include "support/AnotherUser.h"

#include "support/FinishedProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>

#include <unistd.h>

namespace halcyonite::test {

namespace {

constexpr const char* againVariable = "HALCYONITE_TEST_AS_ANOTHER_USER";
constexpr const char* setpriv = "/usr/bin/setpriv";
// Debian's nobody and nogroup.
constexpr const char* otherId = "65534";

QStringList asOtherUser(const QStringList& command)
{
    // Supplementary groups are dropped because root's could still grant access; "--" keeps setpriv
    // from reading the command's own options.
    return QStringList{QStringLiteral("--reuid=%1").arg(otherId), QStringLiteral("--regid=%1").arg(otherId),
                       "--clear-groups", "--"}
        + command;
}

} // namespace

bool AnotherUser::needed()
{
    // Only the variable's presence counts, not its value.
    return ::geteuid() == 0 && !qEnvironmentVariableIsSet(againVariable);
}

AnotherUser::Run AnotherUser::runCurrentTest()
{
    Run result;
    if (!QFile::exists(setpriv)) {
        result.refused = true;
        result.output = QStringLiteral("%1 is not installed").arg(setpriv);
        return result;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(againVariable, "1");
    environment.remove("XDG_RUNTIME_DIR");
    const QString self = QCoreApplication::applicationFilePath();
    // A build under a folder closed to others (root's home) cannot be run by
    // another user: said here, before the case would be blamed.
    const FinishedProcess probe = runToEnd(setpriv, asOtherUser({"/usr/bin/test", "-x", self}), environment, 10000);
    if (probe.exitCode != 0) {
        // exitCode stays -1 here, so callers must look at refused first.
        result.refused = true;
        result.output = QStringLiteral("the user nobody cannot run %1 (a folder above it is closed to others) %2")
                            .arg(self, probe.output.trimmed());
        return result;
    }
    // Null outside a running test, so call this only from a test body.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(test->test_suite_name()) + '.' + QString::fromUtf8(test->name());
    const FinishedProcess done =
        runToEnd(setpriv, asOtherUser({self, "--gtest_filter=" + filter}), environment, 300000);
    result.exitCode = done.exitCode;
    result.output = done.output;
    return result;
}

} // namespace halcyonite::test
