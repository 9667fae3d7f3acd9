// What the wallpaper costs while the user works: the CPU share (all threads,
// from /proc/<pid>/stat) of a running process, the context switches a second
// of its busiest thread (from /proc/<pid>/task: every sleep counts, so a tick
// that waits for three X replies counts four), and every thread's wake-ups a
// second (its voluntary switches: each time it slept and woke).
//
// Two parts. Under a real window manager (openbox, started here on the X
// server), the application binary as a user meets it (fresh home, contour),
// 30 s each while the pointer is moved all the time through the X server's
// test extension (xdotool) except where said:
//
//   running at rest  the wallpaper drawn as usual, main window closed, the
//                    pointer still: only the idle plan's polls are left
//   covered          a maximised terminal of another program (xterm) over
//                    the whole screen, active, the pointer moving over it
//   paused           the pause hot key pressed (the default Ctrl+Alt+Shift+P,
//                    as xdotool types it), the terminal gone, the pointer
//                    moving over the desktop
//   paused, covered  both
//
// Without a window manager, 10 s each, as before: the application running and
// with every screen covered by a window made here (the root properties a
// window manager publishes, _NET_CLIENT_LIST_STACKING, _NET_ACTIVE_WINDOW and
// each window's _NET_WM_PID, set by hand, naming this process as the
// frontmost application), and an engine stand-in: this same binary run with
// --engine, which builds the settings store and the wallpaper engine as
// the application does (same frame timer, frame loop, render thread and
// desktop windows, no main window or tray) and switches the enabled flag
// through the store when told "pause" on its standard input.
//
// Needs openbox, xterm and xdotool (scripts/packages-bench.txt); without
// them the window manager's part is left out and says so.
//
// A third part, on its own ("costs" as the first argument; see runCosts):
// the contour theme at rest and ascii and glyphs under load, this build and
// another side by side, round by round, then every theme at rest.
//
// Run under an X server of its own, e.g.:  bash bench/engine/idle_cpu.sh
// Arguments: "openbox" measures only the part under the window manager;
// "costs [other binary]" only the third part; any other names another
// application binary to measure (an older build).
// It is a measurement, never a test: nothing here passes or fails.

#include "MeasuredProcess.h"
#include "app/XServerPeer.h"
#include "engine/FrameLog.h"
#include "engine/WallpaperEngine.h"
#include "platform/SettingsFile.h"
#include "platform/X11TestDesktop.h"
#include "settings/Theme.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>

#include <fmt/format.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace halcyonite;
using bench::processCpuSeconds;
using Seconds = std::chrono::duration<double>;

constexpr auto kMeasured = std::chrono::seconds(10);
// Past the performance plan's 8 s warm-up after start.
constexpr auto kSettle = std::chrono::seconds(10);
// The frame loop reads the window list every 0.07 ... 0.12 s; the windows
// then go on the main thread.
constexpr auto kCoverSettle = std::chrono::seconds(2);

// --- The stand-in -----------------------------------------------------------

int runEngineStandIn(int argc, char** argv)
{
    WallpaperEngine::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Halcyonite");
    QApplication::setOrganizationName("Halcyonite");
    platform::SettingsFile& defaults = platform::SettingsFile::standard();
    SettingsStore store(defaults);
    auto made = WallpaperEngine::create(store);
    if (!made.engine) {
        std::cerr << "no engine: " << (made.error ? made.error->what() : "unknown") << std::endl;
        return 1;
    }
    made.engine->start();

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            QApplication::quit();
            return;
        }
        if (line == "pause")
            store.setIsEnabled(false);
        else if (line == "resume")
            store.setIsEnabled(true);
        std::cout << line << " done" << std::endl;
    });
    std::cout << "ready" << std::endl;
    const int status = QApplication::exec();
    made.engine->shutdown();
    return status;
}

// --- Measuring --------------------------------------------------------------

// Each thread's context switches so far (voluntary and not: every time it
// slept and woke, or was put aside), by thread id, with its name.
struct ThreadSwitches {
    std::string name;
    unsigned long long switches = 0;
    unsigned long long wakes = 0; // the voluntary ones
};

std::map<std::string, ThreadSwitches> threadSwitches(qint64 pid)
{
    std::map<std::string, ThreadSwitches> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream status(tasks.filePath(tid + "/status").toStdString());
        ThreadSwitches thread;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0)
                thread.name = line.substr(line.find_first_not_of(" \t", 5));
            else if (line.find("ctxt_switches:") != std::string::npos) {
                const unsigned long long count = std::stoull(line.substr(line.find(':') + 1));
                thread.switches += count;
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    thread.wakes = count;
            }
        }
        threads[tid.toStdString()] = thread;
    }
    return threads;
}

struct Share {
    std::optional<double> percent;
    // The thread that woke most often, and how often a second.
    std::string busiestThread;
    double wakesPerSecond = 0.0;
    // Wake-ups a second by thread name (threads of one name added up).
    std::map<std::string, double> wakesByThread;
    // The main (GUI) thread's wake-ups a second.
    double mainThreadWakes = 0.0;
};

// How the span is waited out: asleep, or reading what the process writes.
using Wait = std::function<void(std::chrono::milliseconds)>;

// Share of one core, in percent, over `span`, and the most wakeful thread.
Share cpuShare(qint64 pid, std::chrono::seconds span, const Wait& wait = {})
{
    const auto before = processCpuSeconds(pid);
    const auto switchesBefore = threadSwitches(pid);
    const auto start = std::chrono::steady_clock::now();
    if (wait)
        wait(span);
    else
        std::this_thread::sleep_for(span);
    const auto after = processCpuSeconds(pid);
    const auto switchesAfter = threadSwitches(pid);
    const double wall = Seconds(std::chrono::steady_clock::now() - start).count();
    Share share;
    if (before && after)
        share.percent = 100.0 * (*after - *before) / wall;
    for (const auto& [tid, thread] : switchesAfter) {
        const auto earlier = switchesBefore.find(tid);
        const auto from = earlier == switchesBefore.end() ? 0ULL : earlier->second.switches;
        const double rate = static_cast<double>(thread.switches - from) / wall;
        if (rate > share.wakesPerSecond) {
            share.wakesPerSecond = rate;
            share.busiestThread = thread.name;
        }
        const auto wokeBefore = earlier == switchesBefore.end() ? 0ULL : earlier->second.wakes;
        const double wakes = static_cast<double>(thread.wakes - wokeBefore) / wall;
        share.wakesByThread[thread.name] += wakes;
        if (tid == std::to_string(pid))
            share.mainThreadWakes = wakes;
    }
    return share;
}

// --- The X server, seen from outside ----------------------------------------

using bench::closeMainWindow;
using bench::Helper;
using bench::Measured;
using bench::PointerMover;
using bench::waitFor;
using test::XServer;

int shownDesktopWindows(XServer& x)
{
    int count = 0;
    for (const int onScreen : x.desktopWindowsPerScreen())
        count += onScreen;
    return count;
}

// One window of this process over each whole screen, this process the
// frontmost application, as a window manager would publish it.
class CoveringWindows {
public:
    explicit CoveringWindows(XServer& x)
    {
        const auto sizes = x.rootSizes();
        for (int screen = 0; screen < static_cast<int>(sizes.size()); ++screen) {
            auto desktop = halcyonite::testing::X11TestDesktop::open(screen);
            if (!desktop)
                continue;
            const auto [width, height] = sizes[static_cast<std::size_t>(screen)];
            const xcb_window_t w =
                desktop->createWindow(QRect(0, 0, width, height), static_cast<std::uint32_t>(getpid()));
            desktop->publish({w}, w);
            desktops_.push_back(std::move(desktop));
        }
    }

private:
    std::vector<std::unique_ptr<halcyonite::testing::X11TestDesktop>> desktops_;
};

struct Row {
    std::string what;
    std::string state;
    std::optional<double> percent;
    int shownWindows = 0;
    std::string busiestThread;
    double wakesPerSecond = 0.0;
    std::map<std::string, double> wakesByThread;
    std::chrono::seconds span = kMeasured;
};

// Each thread's wake-ups a second, the most wakeful first; those under 0.1
// left out.
std::string wakeLine(const std::map<std::string, double>& wakes)
{
    return bench::rankedLine(wakes, 0.1);
}

void printRows(const std::vector<Row>& rows)
{
    std::printf("\nCPU, all threads, percent of one core:\n");
    std::printf("%-34s %-20s %6s %8s %16s   %s\n", "process", "state", "over", "CPU %", "desktop windows",
                "switches/s of busiest thread");
    for (const Row& row : rows) {
        const std::string percent = row.percent ? fmt::format("{:.2f}", *row.percent) : "n/a";
        const std::string wakes = row.percent ? fmt::format("{:.1f} ({})", row.wakesPerSecond, row.busiestThread) : "";
        const std::string span = fmt::format("{} s", row.span.count());
        std::printf("%-34s %-20s %6s %8s %16d   %s\n", row.what.c_str(), row.state.c_str(), span.c_str(),
                    percent.c_str(), row.shownWindows, wakes.c_str());
    }
    std::printf("\nWake-ups a second by thread (voluntary switches; threads of one name added up; those under "
                "0.1 left out):\n");
    for (const Row& row : rows) {
        if (!row.percent)
            continue;
        std::printf("%-34s %-20s %s\n", row.what.c_str(), row.state.c_str(), wakeLine(row.wakesByThread).c_str());
    }
}

Row measureNow(XServer& x, const Measured& process, const std::string& what, const std::string& state,
               std::chrono::seconds span = kMeasured)
{
    const Share share = cpuShare(process.pid(), span);
    Row row{what, state, share.percent, 0, share.busiestThread, share.wakesPerSecond, share.wakesByThread};
    row.span = span;
    // Root children without a window manager; its clients under one (in frames).
    row.shownWindows = std::max(shownDesktopWindows(x), static_cast<int>(x.listedDesktopWindows().size()));
    std::fprintf(stderr, "measured %s, %s\n", what.c_str(), state.c_str());
    return row;
}

// --- Under a window manager -------------------------------------------------

constexpr auto kMeasuredUnderWindowManager = std::chrono::seconds(30);

bool onPath(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// openbox with its own defaults and one rule: the terminal opens maximised,
// as a user's maximised window would be.
class WindowManager {
public:
    explicit WindowManager(XServer& x)
    {
        const QString config = folder_.filePath("rc.xml");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="XTerm"><maximized>yes</maximized></application>
  </applications>
</openbox_config>
)");
        file.close();
        openbox_ = std::make_unique<Helper>(QStringLiteral("openbox"), QStringList{"--config-file", config});
        running_ = waitFor([&] { return !x.windowsIn(x.firstRoot(), "_NET_SUPPORTING_WM_CHECK").empty(); },
                           std::chrono::seconds(20));
    }
    bool running() const { return running_ && openbox_->running(); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<Helper> openbox_;
    bool running_ = false;
};

void pressPauseHotKey()
{
    // The application's default pause shortcut.
    QProcess::execute(QStringLiteral("xdotool"), {"key", "ctrl+alt+shift+p"});
}

// Measured while the pointer moves all through the span.
Row measureMoving(XServer& x, const Measured& process, const std::string& what, const std::string& state)
{
    const PointerMover mover(kMeasuredUnderWindowManager + std::chrono::seconds(2));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return measureNow(x, process, what, state, kMeasuredUnderWindowManager);
}

bool measureUnderWindowManager(XServer& x, const QString& app, const QJsonObject& quiet, std::vector<Row>& rows)
{
    const std::string what = "application (contour), openbox";
    for (const char* program : {"openbox", "xterm", "xdotool"}) {
        if (!onPath(program)) {
            std::printf("%s is missing (scripts/packages-bench.txt): no run under a window manager\n", program);
            return true;
        }
    }
    WindowManager manager(x);
    if (!manager.running()) {
        std::fprintf(stderr, "openbox did not come up\n");
        return false;
    }
    const auto listed = [&] { return static_cast<int>(x.listedDesktopWindows().size()); };
    QJsonObject settings = quiet;
    settings.insert("selected_theme_raw_value", "contour");
    Measured application(app, {}, settings);
    if (!waitFor([&] { return listed() >= 1; }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "the application's desktop window did not come up under openbox\n");
        return false;
    }
    waitFor([&] { return closeMainWindow(x); }, std::chrono::seconds(20));
    std::this_thread::sleep_for(kSettle);
    rows.push_back(measureNow(x, application, what, "running at rest", kMeasuredUnderWindowManager));

    {
        const Helper terminal(QStringLiteral("xterm"), {});
        if (!waitFor([&] { return listed() == 0; }, std::chrono::seconds(20)))
            std::fprintf(stderr, "the terminal did not hide the desktop window\n");
        std::this_thread::sleep_for(kCoverSettle);
        rows.push_back(measureMoving(x, application, what, "covered"));
    }
    if (!waitFor([&] { return listed() >= 1; }, std::chrono::seconds(20)))
        std::fprintf(stderr, "the desktop window did not come back\n");
    std::this_thread::sleep_for(kCoverSettle);

    pressPauseHotKey();
    if (!waitFor([&] { return listed() == 0; }, std::chrono::seconds(20)))
        std::fprintf(stderr, "the pause hot key did not hide the desktop window\n");
    std::this_thread::sleep_for(kCoverSettle);
    rows.push_back(measureMoving(x, application, what, "paused"));
    {
        const Helper terminal(QStringLiteral("xterm"), {});
        std::this_thread::sleep_for(kCoverSettle);
        rows.push_back(measureMoving(x, application, what, "paused, covered"));
    }
    pressPauseHotKey();
    if (!waitFor([&] { return listed() >= 1; }, std::chrono::seconds(20)))
        std::fprintf(stderr, "the pause hot key did not show the desktop window again\n");
    return true;
}

bool measureWithoutWindowManager(XServer& x, const char* self, const QString& app, const QJsonObject& quiet,
                                 std::vector<Row>& rows)
{
    const int screens = static_cast<int>(x.desktopWindowsPerScreen().size());
    const auto desktopsUp = [&] { return shownDesktopWindows(x) >= screens; };
    for (const char* theme : {"contour", "smoke"}) {
        QJsonObject settings = quiet;
        settings.insert("selected_theme_raw_value", theme);
        Measured application(app, {}, settings);
        const std::string what = std::string("application (") + theme + ")";
        if (!waitFor(desktopsUp, std::chrono::seconds(60))) {
            std::fprintf(stderr, "the application's desktop windows did not come up\n");
            return false;
        }
        waitFor([&] { return closeMainWindow(x); }, std::chrono::seconds(20));
        std::this_thread::sleep_for(kSettle);
        rows.push_back(measureNow(x, application, what, "running"));
        {
            CoveringWindows cover(x);
            std::this_thread::sleep_for(kCoverSettle);
            rows.push_back(measureNow(x, application, what, "covered"));
        }
        rows.push_back({what, "paused", std::nullopt, 0});
    }

    Measured standIn(QString::fromLocal8Bit(self), {QStringLiteral("--engine")}, quiet);
    const std::string what = "engine stand-in (contour)";
    if (!standIn.waitForLine("ready") || !waitFor(desktopsUp, std::chrono::seconds(60))) {
        std::fprintf(stderr, "the stand-in's desktop windows did not come up\n");
        return false;
    }
    std::this_thread::sleep_for(kSettle);
    rows.push_back(measureNow(x, standIn, what, "running"));
    {
        CoveringWindows cover(x);
        std::this_thread::sleep_for(kCoverSettle);
        rows.push_back(measureNow(x, standIn, what, "covered"));
    }
    std::this_thread::sleep_for(kCoverSettle);
    standIn.tell("pause");
    std::this_thread::sleep_for(kCoverSettle);
    rows.push_back(measureNow(x, standIn, what, "paused"));

    return true;
}

// --- The costs a person pays: at rest and under load -------------------------
//
// "costs" as the first argument: under openbox (without it, on the bare
// server), this build's application and, with a second argument, another
// build's (an older one) in turn, round by round (kCostRounds):
//
//   contour at rest   the pointer still, 20 s: CPU, the busiest thread's and
//                     the main thread's wake-ups a second
//   ascii, glyphs     the pointer moving all the while, 20 s: render calls a
//     under load      second (the frame log's "rendered desktop frame" lines,
//                     where the build writes them), frames the desktop window
//                     presented a second ("presented desktop frame"), the
//                     main thread's wake-ups a second, CPU
//
// then, this build alone, once: every theme the engine draws at rest, 10 s
// each (the ticker and the garden are web pages of their own processes, the
// video a movie: left out). Each figure is given as min / median / max over
// the rounds.

constexpr int kCostRounds = 3;
constexpr auto kCostSpan = std::chrono::seconds(20);
constexpr auto kThemeSpan = std::chrono::seconds(10);

struct Cost {
    std::optional<double> percent;
    double busiestWakes = 0.0;
    std::string busiestThread;
    double mainThreadWakes = 0.0;
    std::map<std::string, double> wakesByThread;
    std::optional<double> rendered; // a second; none where the build logs no render call
    double presented = 0.0;         // a second
};

int linesIn(const std::string& text, const char* line)
{
    int count = 0;
    const std::string wanted(line);
    for (auto at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + wanted.size()))
        ++count;
    return count;
}

// The application on `theme`, its main window closed, past the warm-up.
std::unique_ptr<Measured> startForCosts(XServer& x, const QString& app, const QJsonObject& quiet, const char* theme,
                                        bool logFrames)
{
    QJsonObject settings = quiet;
    settings.insert("selected_theme_raw_value", theme);
    std::map<QString, QString> environment;
    if (logFrames)
        environment = {{"QT_LOGGING_RULES", "halcyonite.frames.debug=true"}, {"QT_FORCE_STDERR_LOGGING", "1"}};
    auto application = std::make_unique<Measured>(app, QStringList{}, settings, environment, logFrames);
    const auto up = [&] { return shownDesktopWindows(x) + static_cast<int>(x.listedDesktopWindows().size()) > 0; };
    if (!waitFor(up, std::chrono::seconds(60))) {
        std::fprintf(stderr, "the application's desktop window did not come up (%s)\n", theme);
        return nullptr;
    }
    waitFor([&] { return closeMainWindow(x); }, std::chrono::seconds(20));
    application->readFor(kSettle);
    return application;
}

std::optional<Cost> measureAtRest(XServer& x, const QString& app, const QJsonObject& quiet, const char* theme,
                                  std::chrono::seconds span)
{
    const auto application = startForCosts(x, app, quiet, theme, false);
    if (!application)
        return std::nullopt;
    const Share share = cpuShare(application->pid(), span);
    std::fprintf(stderr, "measured %s at rest\n", theme);
    return Cost{share.percent,
                share.wakesPerSecond,
                share.busiestThread,
                share.mainThreadWakes,
                share.wakesByThread,
                std::nullopt,
                0.0};
}

std::optional<Cost> measureUnderLoad(XServer& x, const QString& app, const QJsonObject& quiet, const char* theme)
{
    const auto application = startForCosts(x, app, quiet, theme, true);
    if (!application)
        return std::nullopt;
    const PointerMover mover(kCostSpan + std::chrono::seconds(3));
    application->readFor(std::chrono::seconds(1));
    const std::size_t from = application->output().size();
    const Share share =
        cpuShare(application->pid(), kCostSpan, [&](std::chrono::milliseconds span) { application->readFor(span); });
    const std::string during = application->output().substr(from);
    const double seconds = static_cast<double>(kCostSpan.count());
    Cost cost{share.percent,
              share.wakesPerSecond,
              share.busiestThread,
              share.mainThreadWakes,
              share.wakesByThread,
              std::nullopt,
              linesIn(during, presentedFrameLine) / seconds};
    if (const int rendered = linesIn(during, renderedFrameLine); rendered > 0)
        cost.rendered = rendered / seconds;
    std::fprintf(stderr, "measured %s under load\n", theme);
    return cost;
}

std::string spread(std::vector<double> values, const char* format = "{:.2f}")
{
    if (values.empty())
        return "n/a";
    std::sort(values.begin(), values.end());
    const auto one = [&](double v) { return fmt::format(fmt::runtime(format), v); };
    return one(values.front()) + " / " + one(values[values.size() / 2]) + " / " + one(values.back());
}

int runCosts(const QString& app, const std::optional<QString>& other)
{
    XServer x;
    if (!x) {
        std::fprintf(stderr, "idle_cpu needs an X server (DISPLAY)\n");
        return 1;
    }
    const auto keepServerUp = halcyonite::testing::X11TestDesktop::keepServerUp();
    std::unique_ptr<WindowManager> manager;
    if (onPath("openbox") && onPath("xdotool")) {
        manager = std::make_unique<WindowManager>(x);
        if (!manager->running())
            std::fprintf(stderr, "openbox did not come up; measuring on the bare server\n");
    } else if (!onPath("xdotool")) {
        std::printf("xdotool is missing (scripts/packages-bench.txt): no costs under load\n");
        return 1;
    }
    const QJsonObject quiet{{"launch_at_login_enabled", false}};
    std::vector<std::pair<std::string, QString>> builds{{"this build", app}};
    if (other)
        builds.emplace_back("other build", *other);
    for (const auto& [name, binary] : builds)
        std::printf("%s: %s\n", name.c_str(), binary.toLocal8Bit().constData());

    // By build, then by what was measured.
    std::map<std::string, std::map<std::string, std::vector<Cost>>> costs;
    const char* loads[] = {"ascii", "glyphs"};
    for (int round = 0; round < kCostRounds; ++round) {
        for (const auto& [name, binary] : builds) {
            if (auto rest = measureAtRest(x, binary, quiet, "contour", kCostSpan))
                costs[name]["contour at rest"].push_back(*rest);
            for (const char* theme : loads)
                if (auto load = measureUnderLoad(x, binary, quiet, theme))
                    costs[name][std::string(theme) + " under load"].push_back(*load);
        }
    }

    std::printf("\nmin / median / max over %d rounds, %lld s each:\n", kCostRounds,
                static_cast<long long>(kCostSpan.count()));
    std::printf("%-12s %-18s %-20s %-22s %-22s %-22s %-22s\n", "build", "what", "CPU %", "busiest thread wakes/s",
                "main thread wakes/s", "render calls/s", "presented/s");
    for (const auto& [name, byWhat] : costs) {
        for (const auto& [what, rounds] : byWhat) {
            std::vector<double> cpu, busiest, main, rendered, presented;
            for (const Cost& cost : rounds) {
                if (cost.percent)
                    cpu.push_back(*cost.percent);
                busiest.push_back(cost.busiestWakes);
                main.push_back(cost.mainThreadWakes);
                if (cost.rendered)
                    rendered.push_back(*cost.rendered);
                if (what.find("load") != std::string::npos)
                    presented.push_back(cost.presented);
            }
            std::printf("%-12s %-18s %-20s %-22s %-22s %-22s %-22s\n", name.c_str(), what.c_str(),
                        spread(cpu, "{:.3f}").c_str(), spread(busiest, "{:.1f}").c_str(),
                        spread(main, "{:.1f}").c_str(), spread(rendered, "{:.1f}").c_str(),
                        spread(presented, "{:.1f}").c_str());
        }
    }
    std::printf("\nWake-ups a second by thread, each round:\n");
    for (const auto& [name, byWhat] : costs)
        for (const auto& [what, rounds] : byWhat)
            for (const Cost& cost : rounds)
                std::printf("%-12s %-18s %s\n", name.c_str(), what.c_str(), wakeLine(cost.wakesByThread).c_str());

    std::printf("\nEvery theme at rest, this build, the pointer still, %lld s each:\n",
                static_cast<long long>(kThemeSpan.count()));
    std::printf("%-12s %8s   %s\n", "theme", "CPU %", "wake-ups/s by thread");
    for (const Theme theme : allCases<Theme>()) {
        if (theme == Theme::ticker || theme == Theme::garden || theme == Theme::video)
            continue;
        const std::string raw(rawValue(theme));
        const auto rest = measureAtRest(x, app, quiet, raw.c_str(), kThemeSpan);
        if (!rest)
            continue;
        std::printf("%-12s %8s   %s\n", raw.c_str(),
                    rest->percent ? fmt::format("{:.3f}", *rest->percent).c_str() : "n/a",
                    wakeLine(rest->wakesByThread).c_str());
        std::fflush(stdout);
    }
    return 0;
}

int runMeasurements(const char* self, bool windowManagerOnly, const QString& app)
{
    XServer x;
    if (!x) {
        std::fprintf(stderr, "idle_cpu needs an X server (DISPLAY)\n");
        return 1;
    }
    // The server resets when its last client leaves; keep one for the run.
    const auto keepServerUp = halcyonite::testing::X11TestDesktop::keepServerUp();
    std::printf("application: %s\n", app.toLocal8Bit().constData());
    const QJsonObject quiet{{"launch_at_login_enabled", false}};
    std::vector<Row> rows;

    if (!windowManagerOnly && !measureWithoutWindowManager(x, self, app, quiet, rows))
        return 1;
    if (!measureUnderWindowManager(x, app, quiet, rows))
        return 1;

    printRows(rows);
    std::printf("n/a: without a window manager the application's pause is not measured; the stand-in pauses "
                "through the settings store as the menu does.\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--engine")
        return runEngineStandIn(argc, argv);
    QCoreApplication app(argc, argv);
    // "openbox": only the part under the window manager; another argument
    // names another application binary (an older build, for a comparison).
    bool windowManagerOnly = false;
    QString application = QStringLiteral(HALCYONITE_BINARY_DIR "/src/app/halcyonite");
    // "costs": at rest and under load, against another build when named.
    if (argc > 1 && std::string(argv[1]) == "costs")
        return runCosts(application, argc > 2 ? std::optional<QString>(QString::fromLocal8Bit(argv[2])) : std::nullopt);
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "openbox")
            windowManagerOnly = true;
        else
            application = QString::fromLocal8Bit(argv[i]);
    }
    return runMeasurements(argv[0], windowManagerOnly, application);
}
