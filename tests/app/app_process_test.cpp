#include "app/ProcessOutput.h"
#include "app/SettingsFilePeer.h"
#include "app/XServerPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <sys/mount.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

// The application binary as a user meets it: a fresh home, the settings file
// read back by Python's plistlib, the X server inspected from outside.
namespace halcyonite {
namespace {

class RunningApp {
public:
    // In a fresh home, or in `home` when given.
    explicit RunningApp(const QString& platform, const QString& home = {}) : homePath_(home)
    {
        if (homePath_.isEmpty())
            homePath_ = home_.path();
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("HOME", homePath_);
        env_.insert("XDG_CONFIG_HOME", homePath_ + "/config");
        env_.insert("XDG_DATA_HOME", homePath_ + "/data");
        env_.insert("QT_QPA_PLATFORM", platform);
        // The runtime folder is kept out of the home (a disk of its own, as
        // /run/user is).
        env_.insert("XDG_RUNTIME_DIR", home_.path() + "/runtime");
        QDir().mkpath(configFolder());
        QDir().mkpath(home_.path() + "/runtime");
        QFile::setPermissions(home_.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The environment of a start, changed before it starts (or starts
    // again).
    QProcessEnvironment& environment() { return env_; }
    ~RunningApp()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QString configFolder() const { return homePath_ + "/config/Halcyonite"; }
    QString settingsFile() const { return configFolder() + "/settings.plist"; }
    QString autostartEntry() const { return homePath_ + "/config/autostart/halcyonite.desktop"; }

    bool seed(const QJsonObject& values) { return test::writeSettingsFile(settingsFile(), values); }

    // Starts the binary and waits until its start-up has run (the update
    // wrapper's line comes after the stores and before the engine).
    bool start()
    {
        process_.setProcessEnvironment(env_);
        process_.start(HALCYONITE_BINARY_DIR "/src/app/halcyonite", {});
        if (!process_.waitForStarted(10000))
            return false;
        return waitForOutput("Updates are disabled", 20000);
    }

    bool waitForOutput(const QString& text, int milliseconds)
    {
        return test::waitForOutput(process_, output_, text, milliseconds);
    }

    // Sends the signal; true when the process then ended by itself with 0.
    qint64 processId() const { return process_.processId(); }

    bool endWith(int signalNumber)
    {
        ::kill(static_cast<pid_t>(process_.processId()), signalNumber);
        if (!process_.waitForFinished(30000))
            return false;
        output_ += QString::fromUtf8(process_.readAllStandardError());
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    // Starts the binary once more in the same home (with `arguments`, and
    // without a runtime folder when asked); its exit code, or -1 when it
    // did not end by itself.
    int startAgain(const QStringList& arguments = {}, bool withRuntimeFolder = true)
    {
        QProcess again;
        QProcessEnvironment environment = env_;
        if (!withRuntimeFolder)
            environment.remove("XDG_RUNTIME_DIR");
        again.setProcessEnvironment(environment);
        again.start(HALCYONITE_BINARY_DIR "/src/app/halcyonite", arguments);
        if (!again.waitForFinished(20000)) {
            again.kill();
            again.waitForFinished(5000);
            return -1;
        }
        secondOutput_ = QString::fromUtf8(again.readAllStandardError());
        return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
    }
    const QString& secondOutput() const { return secondOutput_; }

    bool isRunning() const { return process_.state() == QProcess::Running; }
    // Whether the process is still running after `milliseconds`.
    bool staysUpFor(int milliseconds)
    {
        const bool ended = process_.waitForFinished(milliseconds);
        output_ += QString::fromUtf8(process_.readAllStandardError());
        if (ended)
            output_ += QStringLiteral("\n[ended: %1 %2]")
                           .arg(process_.exitStatus() == QProcess::CrashExit ? "crashed" : "exit")
                           .arg(process_.exitCode());
        return !ended;
    }
    const QString& output() const { return output_; }

private:
    QTemporaryDir home_;
    QString homePath_;
    QProcessEnvironment env_;
    QProcess process_;
    QString output_;
    QString secondOutput_;
};

class QuitFlushTest : public testing::TestWithParam<int> {};

// The runtime payload holds the configuration as it stood at quit, written
// through the normal shutdown path on the signals a desktop session sends.
TEST_P(QuitFlushTest, SignalLeavesTheLastConfigurationOnDisk)
{
    RunningApp app("offscreen");
    ASSERT_TRUE(app.seed({{"selected_theme_raw_value", "neon"}, {"launch_at_login_enabled", false}}));
    ASSERT_TRUE(app.start()) << app.output().toStdString();

    ASSERT_TRUE(app.endWith(GetParam())) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains("Persisted state due to lifecycle event: quit")) << app.output().toStdString();

    const auto settings = test::readSettingsFile(app.settingsFile());
    ASSERT_TRUE(settings) << "plistlib cannot read the settings file";
    const QJsonObject payload = settings->value("runtime_scene_payload_v1").toObject();
    EXPECT_EQ(payload.value("themeRawValue").toString(), "neon");
    EXPECT_FALSE(payload.value("numbers").toObject().isEmpty());
    EXPECT_FALSE(QFile::exists(app.autostartEntry())) << "launch at login was off";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitFlushTest, testing::Values(SIGTERM, SIGHUP));

TEST(AppProcessTest, FirstStartRegistersForLoginAsTheDefaultSays)
{
    RunningApp app("offscreen");
    ASSERT_TRUE(app.start()) << app.output().toStdString();
    ASSERT_TRUE(app.endWith(SIGTERM)) << app.output().toStdString();
    QFile entry(app.autostartEntry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=\"" HALCYONITE_BINARY_DIR "/src/app/halcyonite\""));
}

// A corrupt settings file is set aside and kept; the user switched launch
// at login off before (no entry), and losing the file does not switch it
// back on.
TEST(AppProcessTest, ACorruptSettingsFileDoesNotTurnLaunchAtLoginBackOn)
{
    RunningApp app("offscreen");
    const QByteArray garbage = "bplist00 a settings file damaged on disk";
    {
        QFile file(app.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    ASSERT_TRUE(app.start()) << app.output().toStdString();
    ASSERT_TRUE(app.endWith(SIGTERM)) << app.output().toStdString();

    EXPECT_FALSE(QFile::exists(app.autostartEntry())) << "launch at login switched back on";
    const QStringList copies =
        QDir(app.configFolder()).entryList({QStringLiteral("settings.plist.corrupt-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << app.output().toStdString();
    QFile copy(app.configFolder() + "/" + copies.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), garbage);
    const auto settings = test::readSettingsFile(app.settingsFile());
    ASSERT_TRUE(settings) << "plistlib cannot read the new settings file";
    EXPECT_EQ(settings->value("launch_at_login_enabled"), QJsonValue(false));
}

// Two starts over one settings folder, one with a runtime folder and one
// without (as from cron, su or ssh), leave one instance, whichever comes
// first; the service-address command, run with or without one, then
// refuses, and the running instance's settings keep no address it wrote.
TEST(AppProcessTest, StartsWithAndWithoutARuntimeFolderMeetTheOneInstance)
{
    for (const bool firstHasRuntimeFolder : {true, false}) {
        SCOPED_TRACE(firstHasRuntimeFolder ? "the first start has a runtime folder" : "the first start has none");
        RunningApp app("offscreen");
        ASSERT_TRUE(app.seed({{"launch_at_login_enabled", false}}));
        if (!firstHasRuntimeFolder)
            app.environment().remove("XDG_RUNTIME_DIR");
        ASSERT_TRUE(app.start()) << app.output().toStdString();

        EXPECT_EQ(app.startAgain({}, !firstHasRuntimeFolder), 0) << "a second instance ran";
        EXPECT_FALSE(app.secondOutput().contains("Updates are disabled")) << app.secondOutput().toStdString();
        for (const bool withRuntimeFolder : {true, false}) {
            EXPECT_EQ(app.startAgain({"--download-server", "https://downloads.example.org"}, withRuntimeFolder), 1);
            EXPECT_TRUE(app.secondOutput().contains("quit it first")) << app.secondOutput().toStdString();
        }
        EXPECT_TRUE(app.isRunning());
        ASSERT_TRUE(app.endWith(SIGTERM)) << app.output().toStdString();
        const auto settings = test::readSettingsFile(app.settingsFile());
        ASSERT_TRUE(settings) << "plistlib cannot read the settings file";
        EXPECT_FALSE(settings->contains("download_server_base_url"));
    }
}

// Addresses a person wrote into the settings file, each holding a password
// and malformed besides: every start says they are refused and never
// repeats the password (the log's lines go to standard error as they go to
// the system log).
TEST(AppProcessTest, APasswordInAStoredAddressIsNeverRepeated)
{
    const char* const addresses[] = {
        "https://bob:hunter2@x.example:99999",
        "http://bob:hunter2@x.example",
        "bob:hunter2@x.example",
        "https:/bob:hunter2@x.example",
    };
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        RunningApp app("offscreen");
        ASSERT_TRUE(app.seed({{"launch_at_login_enabled", false},
                              {"download_server_base_url", address},
                              {"weather_forecast_base_url", address}}));
        ASSERT_TRUE(app.start()) << app.output().toStdString();
        EXPECT_TRUE(app.waitForOutput("weather_forecast_base_url: the address carries a user name or password", 20000))
            << app.output().toStdString();
        EXPECT_TRUE(app.waitForOutput("download_server_base_url: the address carries a user name or password", 20000))
            << app.output().toStdString();
        EXPECT_TRUE(app.endWith(SIGTERM)) << app.output().toStdString();
        EXPECT_FALSE(app.output().contains("hunter2")) << app.output().toStdString();
    }
}

// --- Under X ---

using test::XServer;

using test::waitUntil;

class AppUnderXTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        if (!x)
            GTEST_SKIP() << "cannot connect to " << qgetenv("DISPLAY").toStdString();
    }

    XServer x;
};

// Started on X with the taskbar button switched off: the wallpaper comes up
// on every screen and the main window at its least size, out of the
// taskbar; closing the window only hides it, and the application keeps
// running until it is told to quit; starting it again brings the window back.
TEST_F(AppUnderXTest, StartsShowsTheWallpaperAndTheMainWindowClosingHidesItSigtermQuits)
{
    RunningApp app("xcb");
    ASSERT_TRUE(app.seed({{"show_dock_icon_enabled", false}, {"launch_at_login_enabled", false}}));
    ASSERT_TRUE(app.start()) << app.output().toStdString();

    xcb_window_t window = 0;
    ASSERT_TRUE(waitUntil([&] {
        const auto windows = x.windowsNamed("Halcyonite");
        for (xcb_window_t w : windows)
            if (x.isViewable(w) && x.belongsTo(w, app.processId()))
                window = w;
        return window != 0;
    })) << "no main window mapped\n"
        << app.output().toStdString();
    EXPECT_EQ(x.size(window), (std::pair<int, int>{980, 640}));
    // The window shows its content (bar, cards, guide), not one flat colour.
    EXPECT_TRUE(waitUntil([&] { return x.distinctPixels(window) > 16; })) << x.distinctPixels(window);
    const auto states = x.atoms(window, "_NET_WM_STATE");
    EXPECT_NE(std::find(states.begin(), states.end(), x.atom("_NET_WM_STATE_SKIP_TASKBAR")), states.end());

    std::vector<int> desktops;
    EXPECT_TRUE(waitUntil([&] {
        desktops = x.desktopWindowsPerScreen(app.processId());
        return std::all_of(desktops.begin(), desktops.end(), [](int n) { return n == 1; });
    })) << "desktop windows per screen: "
        << testing::PrintToString(desktops) << "\n"
        << app.output().toStdString();

    x.askToClose(window);
    EXPECT_TRUE(waitUntil([&] { return !x.isViewable(window); })) << "closing did not hide the window";

    // Starting it again is how the user reopens it: the running one shows
    // its window, the new process leaves at once without reading a setting.
    // It also shows that closing did not end the application: had it quit,
    // the second start would be the one running (and not leave), or would
    // hand its request to a process on its way out (no window comes back).
    EXPECT_EQ(app.startAgain(), 0);
    EXPECT_FALSE(app.secondOutput().contains("Updates are disabled")) << app.secondOutput().toStdString();
    EXPECT_TRUE(waitUntil([&] { return x.isViewable(window); })) << "the second start did not bring the window up";
    EXPECT_TRUE(app.isRunning());

    EXPECT_TRUE(app.endWith(SIGTERM)) << app.output().toStdString();
}

// With its home on a disk with no room left (a 200 kB tmpfs holding the
// config, data and cache folders), a start stays up: the GL driver's shader
// cache, whose index the driver writes through a memory mapping and which
// faults (SIGBUS) where the disk has no page left for it, is off for the run,
// and the program says the disk is full.
TEST_F(AppUnderXTest, StaysUpWithItsHomeOnAFullDisk)
{
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const QByteArray path = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=200k,mode=0755") != 0)
        GTEST_SKIP() << "cannot mount a 200 kB tmpfs at " << path.constData() << " (" << std::strerror(errno)
                     << "; needs root or CAP_SYS_ADMIN): a start on a full disk is not tested here";
    const struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{path};

    RunningApp app("xcb", mountPoint.path());
    app.environment().insert("XDG_CACHE_HOME", mountPoint.path() + "/.cache");
    for (const char* variable :
         {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"})
        app.environment().remove(variable);
    ASSERT_TRUE(app.start()) << app.output().toStdString();
    ASSERT_TRUE(app.staysUpFor(20000)) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains("is full")) << app.output().toStdString();
    EXPECT_TRUE(app.endWith(SIGTERM)) << app.output().toStdString();
}

} // namespace
} // namespace halcyonite
