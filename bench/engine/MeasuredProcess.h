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

#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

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

} // namespace halcyonite::bench
