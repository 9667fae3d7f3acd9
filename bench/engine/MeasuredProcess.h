#pragma once
// A process a bench measures from outside, and what it does to it: the application binary (or a
// bench's own stand-in) started as a user meets it, with a fresh home and its
// own settings file, stopped as a session end would stop it.

#include "app/SettingsFilePeer.h"
#include "app/XServerPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

namespace halcyonite::bench {

class Measured {
public:
    // The application binary, or this binary as the engine stand-in.
    // `environment` is added to this process's own. With `readErrors` its
    // standard error is read with its standard output (output()) instead of
    // passed through.
    Measured(const QString& program, const QStringList& arguments, const QJsonObject& settings,
             const std::map<QString, QString>& environment = {}, bool readErrors = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        env.insert("XDG_DATA_HOME", home_.path() + "/data");
        env.insert("QT_QPA_PLATFORM", "xcb");
        for (const auto& [name, value] : environment)
            env.insert(name, value);
        QDir().mkpath(home_.path() + "/config/Halcyonite");
        test::writeSettingsFile(home_.path() + "/config/Halcyonite/settings.plist", settings);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(readErrors ? QProcess::MergedChannels : QProcess::ForwardedErrorChannel);
        startedAt_ = std::chrono::steady_clock::now();
        process_.start(program, arguments);
        process_.waitForStarted(10000);
    }
    ~Measured() { stop(); }

    // Stops the process as a session end would.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(20000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;

    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }

    // A command to the stand-in, answered once it has been carried out.
    bool tell(const std::string& command)
    {
        process_.write((command + "\n").c_str());
        return waitForLine(command + " done");
    }

    // Started `program` (the moment start() returned), steady clock.
    std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }

    bool waitForLine(const std::string& line, int milliseconds = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds && running()) {
            process_.waitForReadyRead(100);
            output_ += process_.readAllStandardOutput().toStdString();
            if (output_.find(line) != std::string::npos)
                return true;
        }
        return false;
    }

    // Everything the process wrote so far (read now).
    const std::string& output()
    {
        while (process_.waitForReadyRead(0))
            ;
        output_ += process_.readAllStandardOutput().toStdString();
        return output_;
    }

    // Waits, reading what the process writes meanwhile, so a process that
    // writes much never blocks on a full pipe.
    void readFor(std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end && running()) {
            process_.waitForReadyRead(50);
            output_ += process_.readAllStandardOutput().toStdString();
        }
        const auto left = end - std::chrono::steady_clock::now();
        if (left.count() > 0)
            std::this_thread::sleep_for(left);
    }

private:
    QTemporaryDir home_;
    QProcess process_;
    std::string output_;
    std::chrono::steady_clock::time_point startedAt_;
};

// CPU seconds so far from a /proc stat file (a process's or a thread's).
// Named figures on one line, the largest first, those under `least` left out
// ("-" when none is left): threads by their wake-ups or their share of a core.
inline std::string rankedLine(const std::map<std::string, double>& figures, double least)
{
    std::vector<std::pair<double, std::string>> ranked;
    for (const auto& [name, figure] : figures)
        if (figure >= least)
            ranked.emplace_back(figure, name);
    std::sort(ranked.rbegin(), ranked.rend());
    std::string line;
    for (const auto& [figure, name] : ranked)
        line += fmt::format("{}{} {:.1f}", line.empty() ? "" : ", ", name, figure);
    return line.empty() ? "-" : line;
}

inline std::optional<double> cpuSecondsIn(const std::string& statPath)
{
    std::ifstream stat(statPath);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces; the fields after it do not.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            utime = std::stoull(field);
        if (number == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of every thread of a process so far.
inline std::optional<double> processCpuSeconds(qint64 pid)
{
    return cpuSecondsIn("/proc/" + std::to_string(pid) + "/stat");
}

// CPU seconds of one thread of a process so far.
inline std::optional<double> threadCpuSeconds(qint64 pid, qint64 tid)
{
    return cpuSecondsIn("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat");
}

inline bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Closes the application's main window as a window manager's close button does.
inline bool closeMainWindow(test::XServer& x)
{
    for (const xcb_window_t w : x.windowsNamed("Halcyonite")) {
        if (x.isViewable(w)) {
            x.askToClose(w);
            return true;
        }
    }
    return false;
}

// A program a bench starts and ends (its own children only, by their id).
class Helper {
public:
    Helper(const QString& program, const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(program, arguments);
        process_.waitForStarted(10000);
    }
    ~Helper()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

// The pointer moved in a circle over the middle of a 1280x720 screen, 20
// times a second, through the X server's test extension (xdotool), until
// this goes.
class PointerMover {
public:
    explicit PointerMover(std::chrono::seconds span)
    {
        QStringList steps;
        const int count = static_cast<int>(span.count()) * 20;
        for (int i = 0; i < count; ++i) {
            const double angle = 0.3 * i;
            steps << "mousemove" << QString::number(640 + static_cast<int>(250 * std::cos(angle)))
                  << QString::number(360 + static_cast<int>(250 * std::sin(angle))) << "sleep"
                  << "0.05";
        }
        mover_ = std::make_unique<Helper>(QStringLiteral("xdotool"), steps);
    }

private:
    std::unique_ptr<Helper> mover_;
};

// A 1280x720 movie of `seconds` at 30 frames a second made with GStreamer: a
// test pattern that scrolls, so every frame differs, through `encoder`
// (gst-launch elements, the encoder and its muxer: "theoraenc ! oggmux").
inline bool makeTestMovie(const QString& path, const QString& encoder, int seconds)
{
    QProcess gst;
    gst.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList pipeline{"-q",
                         "videotestsrc",
                         QString("num-buffers=%1").arg(30 * seconds),
                         "pattern=smpte",
                         "horizontal-speed=8",
                         "!",
                         "video/x-raw,format=I420,width=1280,height=720,framerate=30/1",
                         "!"};
    pipeline << encoder.split(' ', Qt::SkipEmptyParts) << "!"
             << "filesink"
             << "location=" + path;
    gst.start("gst-launch-1.0", pipeline);
    return gst.waitForFinished(600000) && gst.exitStatus() == QProcess::NormalExit && gst.exitCode() == 0;
}

} // namespace halcyonite::bench
