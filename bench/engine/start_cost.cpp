// What starting the wallpaper costs and what it then keeps: the time from
// starting the application binary to the first picture of the theme on the
// desktop, and the memory the running process keeps resident with its main
// window closed, by what is mapped: the LLVM that llvmpipe compiles shaders
// with, QtWebEngine, the rest of Qt, the GL driver, anonymous memory (heaps,
// GL objects in system memory) and every other file.
//
// Each run starts the application as a user meets it (fresh home, contour,
// its own settings file), waits for a desktop window to show more than a few
// colours (read back from the X server, as a screenshot would; polled, so
// the time is good to a few milliseconds), closes the main window as a window
// manager's close button does, lets the engine settle and reads
// /proc/<pid>/smaps. The states a person reaches, each from its own start and
// all in turn, round after round (ROUNDS, default 3): a cold start (a shader
// cache of its own, empty), the same with the main window left open 5 s, a
// warm one (the cache the earlier runs filled), the main window left open for
// 5 s before it is closed, the pointer moving all through the settling, and
// the video theme playing an H.264 movie (made here; needs x264enc and
// xdotool, scripts/packages-bench.txt). No web page is shown: contour has
// none, and the main window is closed before memory is read. Where the main
// window is left open, the time to its first drawn frame is taken too (its
// content on the X server), and whether it came after the desktop's first
// picture. STATES (words of the state names, comma-separated, e.g.
// STATES="cold shown") measures only the states whose names hold one of them.
//
// Run under an X server, e.g.:  bash bench/engine/start_cost.sh
// An argument names another application binary to measure (an older build,
// for a comparison).
// It is a measurement, never a test: nothing here passes or fails.

#include "MeasuredProcess.h"
#include "app/XServerPeer.h"
#include "platform/X11TestDesktop.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QStandardPaths>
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
using bench::closeMainWindow;
using bench::Measured;
using bench::PointerMover;
using bench::waitFor;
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
    // Written pages (private or shared): only these cost memory the system
    // cannot take back without swap; the rest of a mapping's resident pages
    // are clean file pages, which it drops under pressure.
    long dirtyKb = 0;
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
        else if (!mappings.empty() && (line.rfind("Private_Dirty:", 0) == 0 || line.rfind("Shared_Dirty:", 0) == 0))
            mappings.back().dirtyKb += std::stol(line.substr(line.find(':') + 1));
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

double dirtyMegabytes(const std::vector<Mapping>& mappings)
{
    long kilobytes = 0;
    for (const Mapping& mapping : mappings)
        kilobytes += mapping.dirtyKb;
    return static_cast<double>(kilobytes) / 1024.0;
}

// A state a person reaches, each measured from its own start of the
// application: how it starts, how long the main window stays open, what
// happens while the process settles.
struct State {
    std::string name;
    bool emptyCache = false;          // a shader cache of its own, empty
    std::chrono::seconds shownFor{0}; // 0: closed as it appears
    bool pointerMoving = false;       // through the settling and the reading
    bool video = false;               // the video theme playing an H.264 movie
};

struct Run {
    std::string what;
    std::optional<double> firstPicture;    // s
    std::optional<double> mainWindowDrawn; // s, where the window stays open
    std::map<std::string, long> resident;  // kB
    std::vector<Mapping> mappings;
};

QJsonObject settingsFor(const State& state, const QString& movie)
{
    if (!state.video)
        return {{"launch_at_login_enabled", false}, {"selected_theme_raw_value", "contour"}};
    const QJsonObject payload{{"themeRawValue", "video"},
                              {"numbers", QJsonObject{}},
                              {"bools", QJsonObject{}},
                              {"strings", QJsonObject{{"videoFilePath", movie}}},
                              {"colors", QJsonObject{}}};
    return {{"launch_at_login_enabled", false},
            {"selected_theme_raw_value", "video"},
            {"runtime_scene_payload_v1", payload}};
}

Run measureStart(XServer& x, const QString& app, const State& state, const QString& cache, const QString& movie)
{
    Measured application(app, {}, settingsFor(state, movie),
                         {{"MESA_SHADER_CACHE_DIR", cache + "/mesa"}, {"XDG_CACHE_HOME", cache}});
    Run run{state.name, std::nullopt, {}};
    const auto shown = [&] {
        for (const xcb_window_t w : x.desktopWindows())
            if (x.distinctPixels(w) >= kPictureColours)
                return true;
        return false;
    };
    // The main window's content (its bar and cards), not its first clear.
    const auto mainWindowDrawn = [&] {
        for (const xcb_window_t w : x.windowsNamed("Halcyonite"))
            if (x.isViewable(w) && x.distinctPixels(w) > 16)
                return true;
        return false;
    };
    const bool watchMainWindow = state.shownFor.count() > 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (application.running() && std::chrono::steady_clock::now() < limit
           && (!run.firstPicture || (watchMainWindow && !run.mainWindowDrawn))) {
        const double now = Seconds(std::chrono::steady_clock::now() - application.startedAt()).count();
        if (!run.firstPicture && shown())
            run.firstPicture = now;
        if (watchMainWindow && !run.mainWindowDrawn && mainWindowDrawn())
            run.mainWindowDrawn = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (state.shownFor.count() > 0) {
        // Open long enough to draw its pages, as a person would see it.
        waitFor(
            [&] {
                for (const xcb_window_t w : x.windowsNamed("Halcyonite"))
                    if (x.isViewable(w))
                        return true;
                return false;
            },
            std::chrono::seconds(20));
        std::this_thread::sleep_for(state.shownFor);
    }
    waitFor([&] { return closeMainWindow(x); }, std::chrono::seconds(20));
    std::optional<PointerMover> mover;
    if (state.pointerMoving)
        mover.emplace(kSettle + std::chrono::seconds(5));
    std::this_thread::sleep_for(kSettle);
    // A figure taken with the window still open says nothing of a closed one.
    for (const xcb_window_t w : x.windowsNamed("Halcyonite"))
        if (x.isViewable(w))
            std::fprintf(stderr, "the main window did not close (%s): its memory is counted\n", state.name.c_str());
    run.mappings = mappingsOf(application.pid());
    run.resident = residentByGroup(run.mappings);
    std::fprintf(stderr, "measured %s\n", state.name.c_str());
    return run;
}

// Starts the application until its first picture only, so that the shared
// shader cache holds what `state` compiles.
void warmCache(XServer& x, const QString& app, const State& state, const QString& cache, const QString& movie)
{
    Measured application(app, {}, settingsFor(state, movie),
                         {{"MESA_SHADER_CACHE_DIR", cache + "/mesa"}, {"XDG_CACHE_HOME", cache}});
    waitFor([&] { return closeMainWindow(x); }, std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::seconds(3));
}

const std::vector<std::string> kGroups{"anonymous", "LLVM",   "QtWebEngine", "other Qt",
                                       "GL driver", "stacks", "other files"};

double megabytes(const Run& run, const std::string& group)
{
    const auto found = run.resident.find(group);
    return found == run.resident.end() ? 0.0 : static_cast<double>(found->second) / 1024.0;
}

double totalOf(const Run& run)
{
    double total = 0;
    for (const auto& [group, kilobytes] : run.resident)
        total += static_cast<double>(kilobytes) / 1024.0;
    return total;
}

// "min / median / max" of some figures (the median of an even count is the
// upper middle one).
std::string spread(std::vector<double> values, const char* format)
{
    if (values.empty())
        return "none";
    std::sort(values.begin(), values.end());
    const auto show = [format](double value) { return fmt::format(fmt::runtime(format), value); };
    if (values.size() == 1)
        return show(values.front());
    return show(values.front()) + "/" + show(values[values.size() / 2]) + "/" + show(values.back());
}

void printRuns(const std::vector<State>& states, const std::vector<Run>& runs)
{
    std::printf("\nResident memory %lld s after the main window closed (MB, by mapping; min/median/max over the "
                "runs of each state; \"written\": the pages of it that are not clean file pages), and the first "
                "picture on the desktop after starting (s):\n",
                static_cast<long long>(kSettle.count()));
    std::printf("%-26s %4s %16s %16s %11s %18s %18s %18s %18s", "state", "runs", "first picture", "main window",
                "desk first", "total", "without driver", "written", "anonymous");
    for (const auto& group : kGroups)
        if (group != "anonymous")
            std::printf(" %12s", group.c_str());
    std::printf("\n");
    for (const State& state : states) {
        std::vector<double> first, mainWindow, total, withoutDriver, written;
        int desktopFirst = 0;
        std::map<std::string, std::vector<double>> groups;
        for (const Run& run : runs) {
            if (run.what != state.name)
                continue;
            if (run.firstPicture)
                first.push_back(*run.firstPicture);
            if (run.mainWindowDrawn) {
                mainWindow.push_back(*run.mainWindowDrawn);
                desktopFirst += run.firstPicture && *run.firstPicture <= *run.mainWindowDrawn ? 1 : 0;
            }
            total.push_back(totalOf(run));
            // What the application holds apart from the GL driver's own
            // files (LLVM's and Mesa's code and data pages), which every
            // program that draws with llvmpipe maps alike.
            withoutDriver.push_back(totalOf(run) - megabytes(run, "LLVM") - megabytes(run, "GL driver"));
            written.push_back(dirtyMegabytes(run.mappings));
            for (const auto& group : kGroups)
                groups[group].push_back(megabytes(run, group));
        }
        const std::string order =
            mainWindow.empty() ? std::string("-") : fmt::format("{}/{}", desktopFirst, mainWindow.size());
        std::printf("%-26s %4zu %16s %16s %11s %18s %18s %18s %18s", state.name.c_str(), total.size(),
                    spread(first, "{:.2f}").c_str(), spread(mainWindow, "{:.2f}").c_str(), order.c_str(),
                    spread(total, "{:.1f}").c_str(), spread(withoutDriver, "{:.1f}").c_str(),
                    spread(written, "{:.1f}").c_str(), spread(groups["anonymous"], "{:.1f}").c_str());
        for (const auto& group : kGroups)
            if (group != "anonymous")
                std::printf(" %12s", spread(groups[group], "{:.1f}").c_str());
        std::printf("\n");
    }
}

// A run's largest resident pieces: each file with all its mappings added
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
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.residentKb > b.residentKb; });
    std::printf("\nLargest resident pieces of the last run (%s; MB resident / mapped):\n", run.what.c_str());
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
    const QStringList wanted = qEnvironmentVariable("STATES").split(u',', Qt::SkipEmptyParts);
    const auto chosen = [&wanted](const std::string& name) {
        return wanted.isEmpty() || std::any_of(wanted.begin(), wanted.end(), [&name](const QString& word) {
                   return QString::fromStdString(name).contains(word);
               });
    };
    const QTemporaryDir cache;
    const QString movie = cache.filePath("movie.mp4");
    const bool video = chosen("video H.264") && bench::makeTestMovie(movie, QStringLiteral("x264enc ! mp4mux"), 10);
    if (chosen("video H.264") && !video)
        std::fprintf(stderr, "no H.264 movie (x264enc: scripts/packages-bench.txt): no video state\n");
    const bool moving = !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    if (chosen("pointer moving") && !moving)
        std::fprintf(stderr, "no xdotool (scripts/packages-bench.txt): no pointer-moving state\n");
    const auto seconds = std::chrono::seconds(5);
    std::vector<State> states{{"cold (empty cache)", true},
                              {"cold shown 5 s, closed", true, seconds},
                              {"warm"},
                              {"shown 5 s, closed", false, seconds}};
    if (moving)
        states.push_back({"pointer moving", false, {}, true});
    if (video)
        states.push_back({"video H.264", false, {}, false, true});
    std::erase_if(states, [&chosen](const State& state) { return !chosen(state.name); });
    const int rounds = std::max(1, qEnvironmentVariableIntValue("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS") : 3);
    std::printf("application: %s\n", app.toLocal8Bit().constData());
    for (const State& state : states)
        if (!state.emptyCache)
            warmCache(x, app, state, cache.path(), movie);
    std::vector<Run> runs;
    // The states in turn, round after round, so a change of the machine's
    // load falls on all of them.
    for (int round = 0; round < rounds; ++round) {
        for (const State& state : states) {
            const QTemporaryDir empty;
            runs.push_back(measureStart(x, app, state, state.emptyCache ? empty.path() : cache.path(), movie));
        }
    }
    printRuns(states, runs);
    for (const State& state : states)
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            if (run->what == state.name && (state.name == "warm" || state.name.rfind("shown", 0) == 0)) {
                printLargest(*run, 30);
                break;
            }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runMeasurements(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(HALCYONITE_BINARY_DIR "/src/app/halcyonite"));
}
