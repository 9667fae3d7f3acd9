// What starting the wallpaper costs: the time from starting the application
// binary to the first picture of the theme on the desktop, with an empty and
// then a warm GL shader cache (MESA_SHADER_CACHE_DIR and the home's cache
// folder, shared by the two runs), and the memory the running process keeps
// resident, by what is mapped: the LLVM that llvmpipe compiles shaders with,
// QtWebEngine, the rest of Qt, the GL driver, anonymous memory (heaps, GL
// objects in system memory) and every other file.
//
// Each run starts the application as a user meets it (fresh home, contour,
// its own settings file), waits for a desktop window to show more than a few
// colours (read back from the X server, as a screenshot would; polled, so
// the time is good to a few milliseconds), closes the main window as a window
// manager's close button does, lets the engine settle and reads
// /proc/<pid>/smaps. No web page is shown: contour has none, and the main
// window is closed before memory is read.
//
// Run under an X server, e.g.:  bash bench/engine/start_cost.sh
// An argument names another application binary to measure (an older build,
// for a comparison).
// It is a measurement, never a test: nothing here passes or fails.

#include "MeasuredProcess.h"
#include "app/XServerPeer.h"
#include "platform/X11TestDesktop.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace halcyonite;
using bench::Measured;
using bench::waitFor;
using bench::closeMainWindow;
using test::XServer;
using Seconds = std::chrono::duration<double>;

// Past the performance plan's 8 s warm-up after start.
constexpr auto kSettle = std::chrono::seconds(10);
// A cleared or single-coloured window shows a handful of values at most.
constexpr std::size_t kPictureColours = 8;

// What a mapping is, by the file it maps.
std::string groupOf(const std::string& path)
{
    if (path.find("LLVM") != std::string::npos)
        return "LLVM";
    if (path.find("WebEngine") != std::string::npos)
        return "QtWebEngine";
    if (path.find("libQt6") != std::string::npos)
        return "other Qt";
    if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos
        || path.find("libGL") != std::string::npos || path.find("libEGL") != std::string::npos)
        return "GL driver";
    if (path.empty() || path == "[heap]" || path.rfind("[anon", 0) == 0)
        return "anonymous";
    if (path.rfind("[stack", 0) == 0)
        return "stacks";
    return "other files";
}

// One mapping of the process (adjacent anonymous mappings stay apart).
struct Mapping {
    std::string range;
    std::string path;
    long sizeKb = 0;
    long residentKb = 0;
};

// Every mapping with its size and resident kilobytes, from /proc/<pid>/smaps.
std::vector<Mapping> mappingsOf(qint64 pid)
{
    std::vector<Mapping> mappings;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    static const std::regex header(R"(^([0-9a-f]+-[0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)$)");
    for (std::string line; std::getline(smaps, line);) {
        std::smatch match;
        if (std::regex_match(line, match, header))
            mappings.push_back({match[1].str(), match[2].str()});
        else if (!mappings.empty() && line.rfind("Size:", 0) == 0)
            mappings.back().sizeKb = std::stol(line.substr(5));
        else if (!mappings.empty() && line.rfind("Rss:", 0) == 0)
            mappings.back().residentKb = std::stol(line.substr(4));
    }
    return mappings;
}

// Resident kilobytes by group.
std::map<std::string, long> residentByGroup(const std::vector<Mapping>& mappings)
{
    std::map<std::string, long> groups;
    for (const Mapping& mapping : mappings)
        groups[groupOf(mapping.path)] += mapping.residentKb;
    return groups;
}

struct Run {
    std::string what;
    std::optional<double> firstPicture; // s
    std::map<std::string, long> resident; // kB
    std::vector<Mapping> mappings;
};

Run measureStart(XServer& x, const QString& app, const std::string& what, const QString& cache)
{
    const QJsonObject settings{{"launch_at_login_enabled", false}, {"selected_theme_raw_value", "contour"}};
    Measured application(app, {}, settings,
                         {{"MESA_SHADER_CACHE_DIR", cache + "/mesa"}, {"XDG_CACHE_HOME", cache}});
    Run run{what, std::nullopt, {}};
    const auto shown = [&] {
        for (const xcb_window_t w : x.desktopWindows())
            if (x.distinctPixels(w) >= kPictureColours)
                return true;
        return false;
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (application.running() && std::chrono::steady_clock::now() < limit) {
        if (shown()) {
            run.firstPicture = Seconds(std::chrono::steady_clock::now() - application.startedAt()).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    waitFor([&] { return closeMainWindow(x); }, std::chrono::seconds(20));
    std::this_thread::sleep_for(kSettle);
    // A figure taken with the window still open says nothing of a closed one.
    for (const xcb_window_t w : x.windowsNamed("Halcyonite"))
        if (x.isViewable(w))
            std::fprintf(stderr, "the main window did not close (%s): its memory is counted\n", what.c_str());
    run.mappings = mappingsOf(application.pid());
    run.resident = residentByGroup(run.mappings);
    std::fprintf(stderr, "measured %s\n", what.c_str());
    return run;
}

void printRuns(const std::vector<Run>& runs)
{
    std::printf("\nFirst picture of contour on the desktop after starting the application, and resident memory\n"
                "%lld s later with the main window closed (MB, by mapping):\n",
                static_cast<long long>(kSettle.count()));
    const std::vector<std::string> groups{"anonymous", "LLVM",  "QtWebEngine", "other Qt",
                                          "GL driver", "stacks", "other files"};
    std::printf("%-22s %12s", "shader cache", "first (s)");
    for (const auto& group : groups)
        std::printf(" %12s", group.c_str());
    std::printf(" %10s %14s\n", "total", "without driver");
    for (const Run& run : runs) {
        const std::string first = run.firstPicture ? fmt::format("{:.2f}", *run.firstPicture) : "none";
        std::printf("%-22s %12s", run.what.c_str(), first.c_str());
        const auto megabytes = [&run](const std::string& group) {
            const auto found = run.resident.find(group);
            return found == run.resident.end() ? 0.0 : static_cast<double>(found->second) / 1024.0;
        };
        double total = 0;
        for (const auto& [group, kilobytes] : run.resident)
            total += static_cast<double>(kilobytes) / 1024.0;
        for (const auto& group : groups)
            std::printf(" %12.1f", megabytes(group));
        // What the application holds apart from the GL driver's own files
        // (LLVM's and Mesa's code and data pages), which every program that
        // draws with llvmpipe maps alike.
        std::printf(" %10.1f %14.1f\n", total, total - megabytes("LLVM") - megabytes("GL driver"));
    }
}

// The run's largest resident pieces: each file with all its mappings added
// up, each anonymous mapping on its own (its size tells a full-size surface,
// 1280×720×4 bytes = 3.5 MB, from a thread's 64 MB heap).
void printLargest(const Run& run, std::size_t count)
{
    struct Piece {
        std::string what;
        long sizeKb = 0;
        long residentKb = 0;
    };
    std::map<std::string, Piece> files;
    std::vector<Piece> pieces;
    for (const Mapping& mapping : run.mappings) {
        if (groupOf(mapping.path) == "anonymous") {
            pieces.push_back({mapping.path.empty() ? "[anon] " + mapping.range : mapping.path + " " + mapping.range,
                              mapping.sizeKb, mapping.residentKb});
            continue;
        }
        Piece& file = files[mapping.path];
        file.what = mapping.path;
        file.sizeKb += mapping.sizeKb;
        file.residentKb += mapping.residentKb;
    }
    for (const auto& [path, file] : files)
        pieces.push_back(file);
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.residentKb > b.residentKb; });
    std::printf("\nLargest resident pieces of the last run (MB resident / mapped):\n");
    for (std::size_t i = 0; i < std::min(count, pieces.size()); ++i)
        std::printf("%8.1f %8.1f  %s\n", static_cast<double>(pieces[i].residentKb) / 1024.0,
                    static_cast<double>(pieces[i].sizeKb) / 1024.0, pieces[i].what.c_str());
}

int runMeasurements(const QString& app)
{
    XServer x;
    if (!x) {
        std::fprintf(stderr, "start_cost needs an X server (DISPLAY)\n");
        return 1;
    }
    const auto keepServerUp = halcyonite::testing::X11TestDesktop::keepServerUp();
    const QTemporaryDir cache;
    std::vector<Run> runs;
    std::printf("application: %s\n", app.toLocal8Bit().constData());
    runs.push_back(measureStart(x, app, "empty", cache.path()));
    runs.push_back(measureStart(x, app, "warm", cache.path()));
    runs.push_back(measureStart(x, app, "warm (again)", cache.path()));
    printRuns(runs);
    printLargest(runs.back(), 30);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runMeasurements(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(HALCYONITE_BINARY_DIR "/src/app/halcyonite"));
}
