// What the video theme costs beside a plain player: the application playing
// a movie as its desktop, and mpv playing the same movie over the whole
// screen, once drawing through OpenGL (`--vo=gpu`) and once through plain X
// images (`--vo=x11`), all on the same software GL (llvmpipe), one after the
// other for each movie, a few rounds with the order turned each round so a
// change of the machine's load falls on every player alike.
//
// The movies are made with ffmpeg at the start of each run and never kept:
// a moving test picture (testsrc2) 20 s long, 1280x720 and 1920x1080, H.264
// (MP4) and VP9 (WebM), 30 and 60 frames a second; every player loops them.
//
// Application: started as a user meets it (fresh home, the video theme with
// that movie, its own settings file), main window closed, measured after the
// settling time: CPU of all its threads (and by thread), and from its frame
// log (halcyonite.frames) the movie frames decoded and the frames its
// desktop window presented over the same time. Frames shown a second are the
// fewer of the two; dropped, the movie's rate less those. Its log is also
// searched for Qt Multimedia's "main thread blocked" warning.
// mpv: no configuration of the user's, no audio, borderless over the screen;
// through its IPC socket the playback time and its drop counters before and
// after: frames shown are the movie's frames in the time played less those
// it dropped (in its decoder and at its output).
//
// Run under an X server:  bash bench/engine/video_cost.sh  (one 1920x1080
// screen). Arguments: another application binary to measure (an older
// build; "" for this build's), the seconds measured each time (12), the
// rounds (3), and the movies, names joined by commas (all eight when none:
// 720p-h264-30, 720p-h264-60, 720p-vp9-30, ..., 1080p-vp9-60).
// Needs ffmpeg and mpv (scripts/packages-bench.txt).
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
#include <QSize>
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

constexpr int kMovieSeconds = 20;
// Past the start of playback; the movie stays within its first loop.
constexpr auto kSettle = std::chrono::seconds(5);
constexpr char kBlockedWarning[] = "main thread blocked";

struct Movie {
    QString name;
    int width = 0;
    int height = 0;
    QString codec; // "h264" or "vp9"
    int rate = 0;
    QString path;
};

std::vector<Movie> allMovies()
{
    std::vector<Movie> movies;
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}})
        for (const QString codec : {QStringLiteral("h264"), QStringLiteral("vp9")})
            for (const int rate : {30, 60})
                movies.push_back({QString("%1p-%2-%3").arg(height).arg(codec).arg(rate), width, height, codec, rate, {}});
    return movies;
}

bool makeMovie(Movie& movie, const QString& folder)
{
    const bool h264 = movie.codec == "h264";
    movie.path = folder + "/" + movie.name + (h264 ? ".mp4" : ".webm");
    QStringList arguments{"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                          QString("testsrc2=size=%1x%2:rate=%3").arg(movie.width).arg(movie.height).arg(movie.rate),
                          "-t", QString::number(kMovieSeconds), "-pix_fmt", "yuv420p", "-g",
                          QString::number(2 * movie.rate)};
    if (h264)
        arguments << "-c:v" << "libx264" << "-preset" << "veryfast" << "-crf" << "20";
    else
        arguments << "-c:v" << "libvpx-vp9" << "-deadline" << "realtime" << "-cpu-used" << "8" << "-row-mt" << "1"
                  << "-b:v" << (movie.height > 720 ? "6M" : "3M");
    arguments << movie.path;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    ffmpeg.start("ffmpeg", arguments);
    return ffmpeg.waitForFinished(900000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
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
    std::optional<double> shown;   // frames a second
    std::optional<double> dropped; // frames a second
    std::string note;              // application: decoded and presented a second, warnings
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

Result measureApplication(XServer& x, const QString& app, const Movie& movie, std::chrono::seconds span)
{
    const QJsonObject payload{{"themeRawValue", "video"},
                              {"numbers", QJsonObject{}},
                              {"bools", QJsonObject{}},
                              {"strings", QJsonObject{{"videoFilePath", movie.path}}},
                              {"colors", QJsonObject{}}};
    const QJsonObject settings{{"launch_at_login_enabled", false},
                               {"selected_theme_raw_value", "video"},
                               {"runtime_scene_payload_v1", payload}};
    Measured application(app, {}, settings,
                         {{"QT_LOGGING_RULES", "halcyonite.frames.debug=true"}, {"QT_FORCE_STDERR_LOGGING", "1"}},
                         true);
    const auto playing = [&] {
        return countOf(application.output(), decodedFrameLine) > 0;
    };
    if (!waitFor(playing, std::chrono::seconds(60))) {
        std::fprintf(stderr, "the application showed no movie frame; it said:\n%s\n",
                     application.output().substr(0, 4000).c_str());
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
    const double decoded = countOf(later, decodedFrameLine) / result.seconds;
    const double presented = countOf(later, presentedFrameLine) / result.seconds;
    result.shown = std::min(decoded, presented);
    result.dropped = std::max(0.0, movie.rate - *result.shown);
    result.note = fmt::format("decoded {:.1f}/s presented {:.1f}/s", decoded, presented);
    if (const int blocked = countOf(application.output(), kBlockedWarning))
        result.note += fmt::format(", \"{}\" {} times", kBlockedWarning, blocked);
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

struct MpvCounters {
    std::optional<double> time;
    std::optional<double> outputDrops;
    std::optional<double> decoderDrops;
};

MpvCounters mpvCounters(const QString& socket)
{
    return {mpvProperty(socket, "playback-time"), mpvProperty(socket, "frame-drop-count"),
            mpvProperty(socket, "decoder-frame-drop-count")};
}

Result measureMpv(const QString& output, const Movie& movie, const QString& folder, const QSize& screen,
                  std::chrono::seconds span)
{
    const QString socket = folder + "/mpv.socket";
    QStringList arguments{"--no-config", "--vo=" + output, "--loop-file=inf", "--no-audio", "--no-border",
                          "--no-osc", "--really-quiet",
                          QString("--geometry=%1x%2+0+0").arg(screen.width()).arg(screen.height()),
                          "--input-ipc-server=" + socket};
    if (output == "gpu")
        arguments << "--gpu-api=opengl" << "--gpu-sw=yes";
    arguments << movie.path;
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::ForwardedChannels);
    mpv.start("mpv", arguments);
    if (!mpv.waitForStarted(10000)) {
        std::fprintf(stderr, "mpv did not start (is it installed? scripts/packages-bench.txt)\n");
        return {};
    }
    waitFor([&] { return mpvProperty(socket, "playback-time").value_or(0.0) > 0.0; }, std::chrono::seconds(30));
    std::this_thread::sleep_for(kSettle);
    const MpvCounters first = mpvCounters(socket);
    const Sample before = sample(mpv.processId());
    std::this_thread::sleep_for(span);
    const Sample after = sample(mpv.processId());
    const MpvCounters last = mpvCounters(socket);
    Result result = difference(before, after);
    if (first.time && last.time && first.outputDrops && last.outputDrops && first.decoderDrops && last.decoderDrops) {
        double played = *last.time - *first.time;
        if (played < 0.0) // looped
            played += kMovieSeconds;
        const double drops = (*last.outputDrops - *first.outputDrops) + (*last.decoderDrops - *first.decoderDrops);
        result.shown = (played * movie.rate - drops) / result.seconds;
        // Played slower than the clock: the frames it never reached are lost too.
        result.dropped = std::max(0.0, movie.rate - *result.shown);
        result.note = fmt::format("played {:.1f} s in {:.1f} s, {:.0f} dropped", played, result.seconds, drops);
    }
    mpv.terminate();
    if (!mpv.waitForFinished(10000))
        mpv.kill();
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// "min / median / max" of the figures present.
std::string spread(const std::vector<std::optional<double>>& figures, const char* format)
{
    std::vector<double> values;
    for (const auto& figure : figures)
        if (figure)
            values.push_back(*figure);
    if (values.empty())
        return "n/a";
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return fmt::format(fmt::runtime(std::string(format) + " / " + format + " / " + format), *least, median(values),
                       *most);
}

std::optional<double> ratio(const Result& a, const Result& b)
{
    if (!a.percent || !b.percent || *b.percent <= 0.0)
        return std::nullopt;
    return *a.percent / *b.percent;
}

const std::vector<QString> kPlayers{"application", "mpv --vo=gpu", "mpv --vo=x11"};

int runMeasurements(const QString& app, std::chrono::seconds span, int rounds, const QStringList& wanted)
{
    XServer x;
    if (!x) {
        std::fprintf(stderr, "video_cost needs an X server (DISPLAY)\n");
        return 1;
    }
    const auto keepServerUp = halcyonite::testing::X11TestDesktop::keepServerUp();
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(x.connection())).data;
    const QSize screen(root->width_in_pixels, root->height_in_pixels);
    const QTemporaryDir folder;
    std::vector<Movie> movies;
    for (Movie& movie : allMovies()) {
        if (!wanted.isEmpty() && !wanted.contains(movie.name))
            continue;
        std::fprintf(stderr, "making %s\n", qPrintable(movie.name));
        if (!makeMovie(movie, folder.path())) {
            std::fprintf(stderr, "ffmpeg could not make %s (is it installed? scripts/packages-bench.txt)\n",
                         qPrintable(movie.name));
            return 1;
        }
        movies.push_back(movie);
    }

    // results[movie][player][round]
    std::vector<std::vector<std::vector<Result>>> results(movies.size(),
                                                          std::vector<std::vector<Result>>(kPlayers.size()));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t m = 0; m < movies.size(); ++m) {
            for (std::size_t turn = 0; turn < kPlayers.size(); ++turn) {
                const std::size_t p = (turn + static_cast<std::size_t>(round)) % kPlayers.size();
                std::fprintf(stderr, "round %d, %s, %s\n", round + 1, qPrintable(movies[m].name),
                             qPrintable(kPlayers[p]));
                results[m][p].push_back(p == 0 ? measureApplication(x, app, movies[m], span)
                                               : measureMpv(p == 1 ? "gpu" : "x11", movies[m], folder.path(), screen,
                                                            span));
            }
        }
    }

    std::printf("\napplication: %s\n", app.toLocal8Bit().constData());
    std::printf("Screen %dx%d, %lld s measured each time, %d rounds. CPU of all threads in percent of one core, frames "
                "a second; min / median / max of the rounds.\n\n",
                screen.width(), screen.height(), static_cast<long long>(span.count()), rounds);
    std::printf("| movie | player | CPU %% | shown/s | dropped/s | CPU × mpv gpu | CPU × mpv x11 |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (std::size_t m = 0; m < movies.size(); ++m) {
        for (std::size_t p = 0; p < kPlayers.size(); ++p) {
            std::vector<std::optional<double>> cpu, shown, dropped, toGpu, toX11;
            for (int round = 0; round < rounds; ++round) {
                const Result& r = results[m][p][round];
                cpu.push_back(r.percent);
                shown.push_back(r.shown);
                dropped.push_back(r.dropped);
                toGpu.push_back(ratio(r, results[m][1][round]));
                toX11.push_back(ratio(r, results[m][2][round]));
            }
            std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(movies[m].name), qPrintable(kPlayers[p]),
                        spread(cpu, "{:.0f}").c_str(), spread(shown, "{:.1f}").c_str(),
                        spread(dropped, "{:.1f}").c_str(), p == 1 ? "1" : spread(toGpu, "{:.2f}").c_str(),
                        p == 2 ? "1" : spread(toX11, "{:.2f}").c_str());
        }
    }
    std::printf("\nEach run (CPU by thread in percent of one core; threads of one pool added up; under 1 left out):\n");
    for (std::size_t m = 0; m < movies.size(); ++m)
        for (std::size_t p = 0; p < kPlayers.size(); ++p)
            for (int round = 0; round < rounds; ++round) {
                const Result& r = results[m][p][round];
                std::printf("%s, %s, round %d: %s%% (%s) %s\n", qPrintable(movies[m].name), qPrintable(kPlayers[p]),
                            round + 1, r.percent ? fmt::format("{:.1f}", *r.percent).c_str() : "n/a", r.note.c_str(),
                            bench::rankedLine(r.threads, 1.0).c_str());
            }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString app = argc > 1 && argv[1][0] != '\0' ? QString::fromLocal8Bit(argv[1])
                                                       : QStringLiteral(HALCYONITE_BINARY_DIR "/src/app/halcyonite");
    const std::chrono::seconds span(argc > 2 ? std::max(1, std::atoi(argv[2])) : 12);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const QStringList movies = argc > 4 ? QString::fromLocal8Bit(argv[4]).split(',', Qt::SkipEmptyParts) : QStringList();
    return runMeasurements(app, span, rounds, movies);
}
