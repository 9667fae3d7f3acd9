#include "support/NetworkNamespace.h"

#include "support/FinishedProcess.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStringList>

namespace halcyonite::test {

namespace {

constexpr const char* insideVariable = "HALCYONITE_TEST_OWN_NETWORK_NAMESPACE";

QString ip(const QStringList& arguments)
{
    const FinishedProcess done = runToEnd("ip", arguments, QProcessEnvironment::systemEnvironment(), 10000);
    if (done.exitCode == 0)
        return {};
    return "ip " + arguments.join(' ') + ": " + done.output;
}

} // namespace

bool NetworkNamespace::inside()
{
    return qEnvironmentVariableIsSet(insideVariable);
}

NetworkNamespace::Run NetworkNamespace::runCurrentTest()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    Run result;
    // Where user namespaces are off (a sysctl, a container's seccomp policy),
    // unshare says so here, before the test would be blamed.
    const FinishedProcess probe = runToEnd("unshare", {"-rn", "true"}, environment, 10000);
    if (probe.exitCode != 0) {
        result.refused = true;
        result.output = probe.output.trimmed();
        return result;
    }
    environment.insert(insideVariable, "1");
    // The namespace's routes are the truth in there; NetworkManager on the
    // host's system bus would speak for the host.
    environment.insert("GIO_USE_NETWORK_MONITOR", "netlink");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(test->test_suite_name()) + '.' + QString::fromUtf8(test->name());
    // The loopback device comes up, with the service's address on it, before
    // the test starts again.
    const QString prepare = QStringLiteral("ip link set lo up && ip address add %1/32 dev lo && exec \"$@\"")
                                .arg(QLatin1String(serviceAddress));
    const FinishedProcess done = runToEnd(
        "unshare",
        {"-rn", "--", "sh", "-c", prepare, "sh", QCoreApplication::applicationFilePath(), "--gtest_filter=" + filter},
        environment, 300000);
    result.exitCode = done.exitCode;
    result.output = done.output;
    return result;
}

QString NetworkNamespace::addDefaultRoute(bool ipv6)
{
    return ip({ipv6 ? "-6" : "-4", "route", "add", "default", "dev", "lo"});
}

QString NetworkNamespace::removeDefaultRoute(bool ipv6)
{
    return ip({ipv6 ? "-6" : "-4", "route", "del", "default", "dev", "lo"});
}

} // namespace halcyonite::test
