// What the video theme costs beside a plain player: the application playing
// a movie as its desktop, and mpv playing the same movie in a window of the
// same size, both on the same software GL (llvmpipe), one after the other in
// the same run, a few rounds in turn so a change of the machine's load falls
// on both.
//
// The movie is made here with GStreamer: 1280x720, 30 frames a second,
// Theora in Ogg (I420, a format the application plays without conversion on
// the CPU), a test pattern that scrolls so every frame differs; both players
// loop it.
//
// Application: started as a user meets it (fresh home, the video theme with
// that movie, its own settings file), main window closed, measured after the
// settling time: CPU of all its threads (and by thread), and from its frame
// log (halcyonite.frames) the movie frames decoded and the frames its
// desktop window presented over the same time — one presented frame per
// decoded frame is the aim.
// mpv: `--vo=gpu --gpu-api=opengl` (software GL allowed), borderless at
// 1280x720 on the same screen, no audio, no configuration of the user's;
// the frame rate it shows at is read through its IPC socket, to show it kept
// up.
//
// Run under an X server, e.g.:  bash bench/engine/video_cost.sh
// Arguments: another application binary to measure (an older build), and
// the seconds measured each time (25).
// It is a measurement, never a test: nothing here passes or fails.

#include "MeasuredProcess.h"
#include "app/XServerPeer.h"
#include "engine/FrameLog.h"
#include "platform/X11TestDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace halcyonite;
using bench::Measured;
using bench::processCpuSeconds;
using bench::waitFor;
using test::XServer;
using Seconds = std::chrono::duration<double>;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesPerSecond = 30;
constexpr int kMovieSeconds = 10;
constexpr int kRounds = 2;
// Past the performance plan's 8 s warm-up after start.
constexpr auto kSettle = std::chrono::seconds(10);

bool makeMovie(const QString& path)
{
    static_assert(kWidth == 1280 && kHeight == 720 && kFramesPerSecond == 30, "the test movie's size and rate");
    return bench::makeTestMovie(path, QStringLiteral("theoraenc ! oggmux"), kMovieSeconds);
}

// CPU seconds so far by thread name; numbered pool threads ("llvmpipe-3")
// go under their pool's name.
std::map<std::string, double> cpuByThread(qint64 pid)
{
    std::map<std::string, double> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream comm(tasks.filePath(tid + "/comm").toStdString());
        std::string name;
        std::getline(comm, name);
        const auto dash = name.find_last_of('-');
        if (dash != std::string::npos && dash + 1 < name.size()
            && name.find_first_not_of("0123456789", dash + 1) == std::string::npos)
            name.resize(dash);
        if (const auto seconds = bench::threadCpuSeconds(pid, tid.toLongLong()))
            threads[name] += *seconds;
    }
    return threads;
}

struct Sample {
    std::optional<double> cpu;
    std::map<std::string, double> threads;
    std::chrono::steady_clock::time_point at;
};

Sample sample(qint64 pid)
{
    return {processCpuSeconds(pid), cpuByThread(pid), std::chrono::steady_clock::now()};
}

struct Result {
    std::optional<double> percent; // of one core
    std::map<std::string, double> threads;
    double seconds = 0.0;
    // Application: frames of its log; mpv: the frame rate it shows at (its
    // own estimate at the end).
    int decoded = 0;
    int presented = 0;
    std::optional<double> framesPerSecond;
};

Result difference(const Sample& before, const Sample& after)
{
    Result result;
    result.seconds = Seconds(after.at - before.at).count();
    if (before.cpu && after.cpu)
        result.percent = 100.0 * (*after.cpu - *before.cpu) / result.seconds;
    for (const auto& [name, seconds] : after.threads) {
        const auto earlier = before.threads.find(name);
        result.threads[name] =
            100.0 * (seconds - (earlier == before.threads.end() ? 0.0 : earlier->second)) / result.seconds;
    }
    return result;
}

int countOf(const std::string& text, const std::string& line)
{
    int count = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

Result measureApplication(XServer& x, const QString& app, const QString& movie, std::chrono::seconds span)
{
    const QJsonObject payload{{"themeRawValue", "video"},
                              {"numbers", QJsonObject{}},
                              {"bools", QJsonObject{}},
                              {"strings", QJsonObject{{"videoFilePath", movie}}},
                              {"colors", QJsonObject{}}};
    const QJsonObject settings{{"launch_at_login_enabled", false},
                               {"selected_theme_raw_value", "video"},
                               {"runtime_scene_payload_v1", payload}};
    Measured application(app, {}, settings,
                         {{"QT_LOGGING_RULES", "halcyonite.frames.debug=true"}, {"QT_FORCE_STDERR_LOGGING", "1"}},
                         true);
    const auto desktopUp = [&] {
        for (const int shown : x.desktopWindowsPerScreen())
            if (shown > 0)
                return true;
        return false;
    };
    if (!waitFor(desktopUp, std::chrono::seconds(60))) {
        std::fprintf(stderr, "the application's desktop window did not come up\n");
        return {};
    }
    waitFor([&] { return bench::closeMainWindow(x); }, std::chrono::seconds(20));
    application.readFor(kSettle);
    const std::string earlier = application.output();
    const Sample before = sample(application.pid());
    application.readFor(span);
    const Sample after = sample(application.pid());
    const std::string later = application.output().substr(earlier.size());
    Result result = difference(before, after);
    result.decoded = countOf(later, decodedFrameLine);
    result.presented = countOf(later, presentedFrameLine);
    if (result.decoded == 0)
        std::fprintf(stderr, "the application decoded no frame (a build without the frame log?); it said:\n%s\n",
                     earlier.substr(0, 4000).c_str());
    std::fprintf(stderr, "measured the application\n");
    return result;
}

// One of mpv's properties through its IPC socket; none when it does not answer.
std::optional<double> mpvProperty(const QString& socket, const char* name)
{
    QLocalSocket ipc;
    ipc.connectToServer(socket);
    if (!ipc.waitForConnected(2000))
        return std::nullopt;
    ipc.write(QByteArray(R"({"command":["get_property",")") + name + R"("]})" + "\n");
    ipc.waitForBytesWritten(2000);
    QByteArray reply;
    while (ipc.waitForReadyRead(2000)) {
        reply += ipc.readAll();
        // Events may come first; the answer carries "error".
        for (const QByteArray& line : reply.split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.contains("error"))
                return object.value("error").toString() == "success"
                    ? std::optional<double>(object.value("data").toDouble())
                    : std::nullopt;
        }
    }
    return std::nullopt;
}

Result measureMpv(const QString& movie, const QString& folder, std::chrono::seconds span)
{
    const QString socket = folder + "/mpv.socket";
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::ForwardedChannels);
    mpv.start("mpv",
              {"--no-config", "--vo=gpu", "--gpu-api=opengl", "--gpu-sw=yes", "--loop-file=inf", "--no-audio",
               "--no-border", "--no-osc", "--really-quiet", QString("--geometry=%1x%2+0+0").arg(kWidth).arg(kHeight),
               "--input-ipc-server=" + socket, movie});
    if (!mpv.waitForStarted(10000)) {
        std::fprintf(stderr, "mpv did not start (is it installed? scripts/packages-bench.txt)\n");
        return {};
    }
    std::this_thread::sleep_for(kSettle);
    const Sample before = sample(mpv.processId());
    std::this_thread::sleep_for(span);
    const Sample after = sample(mpv.processId());
    Result result = difference(before, after);
    result.framesPerSecond = mpvProperty(socket, "estimated-vf-fps");
    mpv.terminate();
    if (!mpv.waitForFinished(10000))
        mpv.kill();
    std::fprintf(stderr, "measured mpv\n");
    return result;
}

std::string percent(const std::optional<double>& value)
{
    return value ? fmt::format("{:.1f}", *value) : "n/a";
}

std::string threadLine(const std::map<std::string, double>& threads)
{
    return bench::rankedLine(threads, 0.5);
}

int runMeasurements(const QString& app, std::chrono::seconds span)
{
    XServer x;
    if (!x) {
        std::fprintf(stderr, "video_cost needs an X server (DISPLAY)\n");
        return 1;
    }
    const auto keepServerUp = halcyonite::testing::X11TestDesktop::keepServerUp();
    const QTemporaryDir folder;
    const QString movie = folder.filePath("movie.ogv");
    std::fprintf(stderr, "making the movie\n");
    if (!makeMovie(movie)) {
        std::fprintf(stderr, "gst-launch-1.0 could not make the movie\n");
        return 1;
    }

    std::vector<std::pair<Result, Result>> rounds;
    for (int round = 0; round < kRounds; ++round)
        rounds.emplace_back(measureApplication(x, app, movie, span), measureMpv(movie, folder.path(), span));

    std::printf("\napplication: %s\n", app.toLocal8Bit().constData());
    std::printf("A %dx%d movie at %d frames a second, %lld s measured each time, CPU of all threads in percent of "
                "one core:\n",
                kWidth, kHeight, kFramesPerSecond, static_cast<long long>(span.count()));
    std::printf("%-6s %12s %8s %8s   %14s %16s %20s %12s\n", "round", "application", "mpv", "ratio", "decoded/s",
                "presented/s", "presented/decoded", "mpv frames/s");
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const auto& [application, mpv] = rounds[i];
        const std::string ratio = application.percent && mpv.percent && *mpv.percent > 0.0
            ? fmt::format("{:.2f}", *application.percent / *mpv.percent)
            : "n/a";
        const double seconds = std::max(application.seconds, 1e-9);
        const std::string perDecoded = application.decoded > 0
            ? fmt::format("{:.3f}", static_cast<double>(application.presented) / application.decoded)
            : "n/a";
        std::printf("%-6zu %12s %8s %8s   %14.1f %16.1f %20s %12s\n", i + 1, percent(application.percent).c_str(),
                    percent(mpv.percent).c_str(), ratio.c_str(), application.decoded / seconds,
                    application.presented / seconds, perDecoded.c_str(),
                    mpv.framesPerSecond ? fmt::format("{:.1f}", *mpv.framesPerSecond).c_str() : "n/a");
    }
    std::printf("\nCPU by thread (percent of one core; threads of one pool added up; under 0.5 left out):\n");
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        std::printf("round %zu application: %s\n", i + 1, threadLine(rounds[i].first.threads).c_str());
        std::printf("round %zu mpv:         %s\n", i + 1, threadLine(rounds[i].second.threads).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString app = argc > 1 && argv[1][0] != '\0' ? QString::fromLocal8Bit(argv[1])
                                                       : QStringLiteral(HALCYONITE_BINARY_DIR "/src/app/halcyonite");
    const std::chrono::seconds span(argc > 2 ? std::max(1, std::atoi(argv[2])) : 25);
    return runMeasurements(app, span);
}
