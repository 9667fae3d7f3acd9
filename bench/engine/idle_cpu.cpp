// What the wallpaper costs while the user works: the CPU share (all threads,
// from /proc/<pid>/stat) of a running process over 10 s, and the context
// switches a second of its busiest thread (from /proc/<pid>/task: every sleep
// counts, so a tick that waits for three X replies counts four), and every
// thread's wake-ups a second (its voluntary switches: each time it slept and
// woke), in three states:
//
//   running  the wallpaper drawn as usual (main window closed, cursor still)
//   covered  every screen covered by a window of the frontmost application
//   paused   the wallpaper switched off (the settings' enabled flag)
//
// The first two are measured on the application binary itself, started as a
// user meets it (fresh home, its own settings file). The application takes no
// command from outside to pause, so "paused" is measured on a stand-in: this
// same binary run with --engine, which builds the settings store and the
// engine's coordinator as the application does (same frame timer, frame loop,
// render thread and desktop windows, no main window or tray) and switches the
// enabled flag through the store when told "pause" on its standard input. The
// stand-in is measured running and covered too, so its figures line up with
// the application's.
//
// There is no window manager: covering windows are made here, one per X
// screen, and the root properties a window manager publishes
// (_NET_CLIENT_LIST_STACKING, _NET_ACTIVE_WINDOW, each window's _NET_WM_PID)
// are set by hand, naming this process as the frontmost application.
//
// Run under an X server, e.g.:  bash bench/engine/idle_cpu.sh
// It is a measurement, never a test: nothing here passes or fails.

#include "MeasuredProcess.h"
#include "app/XServerPeer.h"
#include "engine/HalcyoniteCoordinator.h"
#include "platform/UserDefaults.h"
#include "platform/X11TestDesktop.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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
    HalcyoniteCoordinator::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Halcyonite");
    QApplication::setOrganizationName("Halcyonite");
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    SettingsStore store(defaults);
    auto made = HalcyoniteCoordinator::create(store);
    if (!made.coordinator) {
        std::cerr << "no engine: " << (made.error ? made.error->what() : "unknown") << std::endl;
        return 1;
    }
    made.coordinator->start();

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
    made.coordinator->shutdown();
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
};

// Share of one core, in percent, over `span`, and the most wakeful thread.
Share cpuShare(qint64 pid, std::chrono::seconds span)
{
    const auto before = processCpuSeconds(pid);
    const auto switchesBefore = threadSwitches(pid);
    const auto start = std::chrono::steady_clock::now();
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
        share.wakesByThread[thread.name] += static_cast<double>(thread.wakes - wokeBefore) / wall;
    }
    return share;
}

// --- The X server, seen from outside ----------------------------------------

using test::XServer;
using bench::Measured;
using bench::waitFor;
using bench::closeMainWindow;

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
            const xcb_window_t w = desktop->createWindow(QRect(0, 0, width, height), static_cast<std::uint32_t>(getpid()));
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
};

void printRows(const std::vector<Row>& rows)
{
    std::printf("\nCPU over %lld s, all threads, percent of one core:\n",
                static_cast<long long>(kMeasured.count()));
    std::printf("%-34s %-10s %10s %16s   %s\n", "process", "state", "CPU %", "desktop windows",
                "switches/s of busiest thread");
    for (const Row& row : rows) {
        const std::string percent = row.percent ? fmt::format("{:.2f}", *row.percent) : "n/a";
        const std::string wakes =
            row.percent ? fmt::format("{:.1f} ({})", row.wakesPerSecond, row.busiestThread) : "";
        std::printf("%-34s %-10s %10s %16d   %s\n", row.what.c_str(), row.state.c_str(), percent.c_str(),
                    row.shownWindows, wakes.c_str());
    }
    std::printf("\nWake-ups a second by thread (voluntary switches; threads of one name added up; those under "
                "0.1 left out):\n");
    for (const Row& row : rows) {
        if (!row.percent)
            continue;
        std::vector<std::pair<double, std::string>> threads;
        for (const auto& [name, rate] : row.wakesByThread)
            if (rate >= 0.1)
                threads.emplace_back(rate, name);
        std::sort(threads.rbegin(), threads.rend());
        std::string line;
        for (const auto& [rate, name] : threads)
            line += fmt::format("{}{} {:.1f}", line.empty() ? "" : ", ", name, rate);
        std::printf("%-34s %-10s %s\n", row.what.c_str(), row.state.c_str(), line.empty() ? "-" : line.c_str());
    }
}

Row measureNow(XServer& x, const Measured& process, const std::string& what, const std::string& state)
{
    const Share share = cpuShare(process.pid(), kMeasured);
    Row row{what, state, share.percent, 0, share.busiestThread, share.wakesPerSecond, share.wakesByThread};
    row.shownWindows = shownDesktopWindows(x);
    std::fprintf(stderr, "measured %s, %s\n", what.c_str(), state.c_str());
    return row;
}

int runMeasurements(const char* self)
{
    XServer x;
    if (!x) {
        std::fprintf(stderr, "idle_cpu needs an X server (DISPLAY)\n");
        return 1;
    }
    // The server resets when its last client leaves; keep one for the run.
    const auto keepServerUp = halcyonite::testing::X11TestDesktop::keepServerUp();
    const int screens = static_cast<int>(x.desktopWindowsPerScreen().size());
    const QString app = QStringLiteral(HALCYONITE_BINARY_DIR "/src/app/halcyonite");
    const QJsonObject quiet{{"launch_at_login_enabled", false}};
    const auto desktopsUp = [&] { return shownDesktopWindows(x) >= screens; };
    std::vector<Row> rows;

    for (const char* theme : {"contour", "smoke"}) {
        QJsonObject settings = quiet;
        settings.insert("selected_theme_raw_value", theme);
        Measured application(app, {}, settings);
        const std::string what = std::string("application (") + theme + ")";
        if (!waitFor(desktopsUp, std::chrono::seconds(60))) {
            std::fprintf(stderr, "the application's desktop windows did not come up\n");
            return 1;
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
        return 1;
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

    printRows(rows);
    std::printf("n/a: the application takes no pause command from outside; the stand-in pauses through the "
                "settings store as the menu does.\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--engine")
        return runEngineStandIn(argc, argv);
    QCoreApplication app(argc, argv);
    return runMeasurements(argv[0]);
}
