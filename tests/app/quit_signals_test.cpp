#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

// The application binary must leave through its normal shutdown path on the
// signals a session manager or a terminal sends, and report success.
// Each case: the signal, and how long after the process has taken it over it
// arrives. A signal that lands while Qt is still starting (delay 0) is held
// until the handlers are in place.
struct QuitCase {
    int signalNumber;
    int delayMs;
};

// Whether the process already holds or catches the signal. Before that (the
// dynamic loader still mapping libraries) any program dies of it, so the
// test starts counting only once the process owns its signals.
bool ownsSignal(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 bit = quint64(1) << (signalNumber - 1);
    quint64 owned = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigBlk:") || line.startsWith("SigCgt:"))
            owned |= line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return (owned & bit) != 0;
}

class QuitSignalsTest : public testing::TestWithParam<QuitCase> {};

TEST_P(QuitSignalsTest, ApplicationExitsCleanly)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Signals only: without an X display the engine stays off, so this test
    // does not depend on GL (the desktop tests cover the engine under X).
    env.remove("DISPLAY");

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(HALCYONITE_BINARY_DIR "/src/app/halcyonite", {});
    ASSERT_TRUE(app.waitForStarted(10000));
    QElapsedTimer loading;
    loading.start();
    while (!ownsSignal(app.processId(), GetParam().signalNumber) && loading.elapsed() < 30000)
        QThread::msleep(5);
    ASSERT_TRUE(ownsSignal(app.processId(), GetParam().signalNumber)) << "the signal is never held nor caught";
    app.waitForFinished(GetParam().delayMs);
    ASSERT_EQ(app.state(), QProcess::Running) << "the application quit on its own";

    ::kill(static_cast<pid_t>(app.processId()), GetParam().signalNumber);
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalsTest,
                         testing::Values(QuitCase{SIGTERM, 0}, QuitCase{SIGTERM, 1500}, QuitCase{SIGINT, 1500},
                                         QuitCase{SIGHUP, 1500}));
