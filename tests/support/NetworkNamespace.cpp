#include "support/NetworkNamespace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace halcyonite::test {

namespace {

constexpr const char* insideVariable = "HALCYONITE_TEST_OWN_NETWORK_NAMESPACE";

struct Finished {
    int exitCode = -1;
    QString output;
};

Finished run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {-1, program + " did not start: " + process.errorString()};
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return {-1, program + " did not finish: " + QString::fromLocal8Bit(process.readAll())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

QString ip(const QStringList& arguments)
{
    const Finished done = run("ip", arguments, QProcessEnvironment::systemEnvironment(), 10000);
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
    const Finished probe = run("unshare", {"-rn", "true"}, environment, 10000);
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
    const Finished done = run(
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
