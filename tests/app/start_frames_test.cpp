// A start of the application binary as a person meets it, read through its
// frame log (QT_LOGGING_RULES="halcyonite.frames.debug=true"): the main window
// shown and closed, the desktop windows made once for the whole start (one
// per screen), and no frame rendered that a desktop window did not show, from
// the first frame on. Each start runs on a private Xvfb of its own
// (scripts/with-xvfb.sh) with one screen, or with two as the test servers
// have.

#include "app/SettingsFilePeer.h"
#include "app/XServerPeer.h"
#include "support/ProcessEventsUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>

namespace halcyonite {
namespace {

using test::XServer;

// The frame log's lines (engine/FrameLog.h), as an outside reader counts them.
constexpr char madeWindowLine[] = "made desktop window";
constexpr char renderedFrameLine[] = "rendered desktop frame";
constexpr char shownEngineFrameLine[] = "showed engine frame";

struct ScreenSetup {
    const char* name;
    const char* xvfbScreens; // HALCYONITE_XVFB_SCREENS
    int screens;
};

void PrintTo(const ScreenSetup& setup, std::ostream* out)
{
    *out << setup.name;
}

// The application on its own X server, its output kept.
class PrivateStart {
public:
    explicit PrivateStart(const ScreenSetup& setup)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        env.insert("XDG_DATA_HOME", home_.path() + "/data");
        env.insert("XDG_CACHE_HOME", home_.path() + "/cache");
        env.insert("XDG_RUNTIME_DIR", home_.path() + "/runtime");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_LOGGING_RULES", "halcyonite.frames.debug=true");
        env.insert("QT_FORCE_STDERR_LOGGING", "1");
        env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        env.insert("HALCYONITE_XVFB_SCREENS", setup.xvfbScreens);
        QDir().mkpath(home_.path() + "/config/Halcyonite");
        QDir().mkpath(home_.path() + "/runtime");
        QFile::setPermissions(home_.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~PrivateStart()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        // The application first: the script then stops its server.
        if (pid_ > 0)
            ::kill(static_cast<pid_t>(pid_), SIGKILL);
        else
            process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }

    bool seed(const QJsonObject& values)
    {
        return test::writeSettingsFile(home_.path() + "/config/Halcyonite/settings.plist", values);
    }

    // Starts the server and the application on it; true once both are up
    // and the application's process and display are known.
    bool start()
    {
        process_.start("bash",
                       {HALCYONITE_SOURCE_DIR "/scripts/with-xvfb.sh", "bash", "-c",
                        "echo \"private server $DISPLAY application $$\"; exec \"$0\"",
                        HALCYONITE_BINARY_DIR "/src/app/halcyonite"});
        if (!process_.waitForStarted(10000))
            return false;
        static const QRegularExpression announced(QStringLiteral("private server (:\\d+) application (\\d+)"));
        QRegularExpressionMatch match;
        if (!waitForOutput([&] { return (match = announced.match(output_)).hasMatch(); }, 30000))
            return false;
        display_ = match.captured(1).toStdString();
        pid_ = match.captured(2).toLongLong();
        return true;
    }

    // Reads what the application said until `condition` holds, it ends, or
    // the time is up; whether the condition held.
    bool waitForOutput(const std::function<bool()>& condition, int milliseconds)
    {
        const auto done = [&] {
            output_ += QString::fromUtf8(process_.readAll());
            return condition() || process_.state() == QProcess::NotRunning;
        };
        return test::processEventsUntil(done, std::chrono::milliseconds(milliseconds)) && condition();
    }

    // Whatever the application said so far.
    void takeOutput() { output_ += QString::fromUtf8(process_.readAll()); }

    const std::string& display() const { return display_; }
    qint64 pid() const { return pid_; }
    const QString& output() const { return output_; }
    int count(const char* line) const { return int(output_.count(QLatin1String(line))); }

private:
    QTemporaryDir home_;
    QProcess process_;
    QString output_;
    std::string display_;
    qint64 pid_ = 0;
};

// How far the render calls ran ahead of the frames the desktop windows
// showed, at the worst moment of the log.
int greatestLead(const QString& log)
{
    int lead = 0;
    int greatest = 0;
    for (const QStringView line : QStringView(log).split(u'\n')) {
        if (line.contains(QLatin1String(renderedFrameLine)))
            ++lead;
        else if (line.contains(QLatin1String(shownEngineFrameLine)))
            --lead;
        greatest = std::max(greatest, lead);
    }
    return greatest;
}

class StartFrames : public ::testing::TestWithParam<ScreenSetup> {};

// Contour with the pointer still: the picture rests once drawn, so the log
// can be read whole once the start has settled.
TEST_P(StartFrames, OneDesktopWindowPerScreenForTheWholeStartAndEveryRenderedFrameShown)
{
    const ScreenSetup& setup = GetParam();
    PrivateStart app(setup);
    ASSERT_TRUE(app.seed({{"launch_at_login_enabled", false}, {"selected_theme_raw_value", "contour"}}));
    ASSERT_TRUE(app.start()) << app.output().toStdString();
    XServer x(app.display().c_str());
    ASSERT_TRUE(x) << "cannot reach " << app.display();

    xcb_window_t mainWindow = 0;
    ASSERT_TRUE(app.waitForOutput(
        [&] {
            for (const xcb_window_t w : x.windowsNamed("Halcyonite"))
                if (x.isViewable(w) && x.belongsTo(w, app.pid()))
                    mainWindow = w;
            return mainWindow != 0;
        },
        120000))
        << "no main window\n"
        << app.output().toStdString();
    ASSERT_TRUE(app.waitForOutput([&] { return app.count(shownEngineFrameLine) > 0; }, 60000))
        << "no picture on the desktop\n"
        << app.output().toStdString();
    // Drawn, as a person would see it, before it is closed.
    EXPECT_TRUE(app.waitForOutput([&] { return x.distinctPixels(mainWindow) > 16; }, 60000));

    // Bounds as generous as the start's: on a busy machine the close and the
    // last frames have taken longer than 20 s.
    x.askToClose(mainWindow);
    EXPECT_TRUE(app.waitForOutput([&] { return !x.isViewable(mainWindow); }, 120000))
        << "closing did not hide the window";
    // Settled: every frame rendered so far is on the desktop.
    EXPECT_TRUE(
        app.waitForOutput([&] { return app.count(renderedFrameLine) == app.count(shownEngineFrameLine); }, 120000))
        << app.count(renderedFrameLine) << " rendered, " << app.count(shownEngineFrameLine) << " shown";
    app.takeOutput();

    const QString& log = app.output();
    EXPECT_EQ(app.count(madeWindowLine), setup.screens) << "desktop windows made over one start";
    EXPECT_GT(app.count(shownEngineFrameLine), 0);
    EXPECT_EQ(app.count(renderedFrameLine), app.count(shownEngineFrameLine)) << "frames rendered and never shown";
    // At most the frame each window is about to show.
    EXPECT_LE(greatestLead(log), setup.screens) << "render calls ran ahead of the frames shown";
}

INSTANTIATE_TEST_SUITE_P(Screens, StartFrames,
                         ::testing::Values(ScreenSetup{"one screen", "-screen 0 1280x720x24", 1},
                                           ScreenSetup{"two screens", "-screen 0 1280x720x24 -screen 1 1024x768x24",
                                                       2}),
                         [](const ::testing::TestParamInfo<ScreenSetup>& setup) {
                             return setup.param.screens == 1 ? std::string("OneScreen") : std::string("TwoScreens");
                         });

} // namespace
} // namespace halcyonite
