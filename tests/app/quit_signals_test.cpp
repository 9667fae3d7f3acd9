#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

// The application binary must leave through its normal shutdown path on the
// signals a session manager or a terminal sends, and report success.
// Each case: the signal, and how long after start it arrives. A signal that
// lands while Qt is still starting is held until the handlers are in place.
struct QuitCase {
    int signalNumber;
    int delayMs;
};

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
    app.waitForFinished(GetParam().delayMs);
    ASSERT_EQ(app.state(), QProcess::Running) << "the application quit on its own";

    ::kill(static_cast<pid_t>(app.processId()), GetParam().signalNumber);
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalsTest,
                         testing::Values(QuitCase{SIGTERM, 1500}, QuitCase{SIGINT, 1500}, QuitCase{SIGHUP, 1500}));
