// What the garden board's web previews cost: a board with five plants and
// the watering can shown in a window, every page loaded, then the renderer
// processes the web engine started for it and their memory. Reported as
// counters; the time is how long the six pages took to load.
//
//     QTWEBENGINE_DISABLE_SANDBOX=1 scripts/with-xvfb.sh build/bench/ui/garden_previews_bench
//
// (the sandbox only where the machine's kernel refuses it, as for the tests).

#include "platform/SettingsFile.h"
#include "platform/web/WebView.h"
#include "settings/SettingsStore.h"
#include "ui/gizmos/WebPreviewItem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

// Links each statically built QML module into the executable and registers it with Qt. Without
// these lines nothing here refers to the plugins, the linker may drop them, and the import of
// Halcyonite.Gizmos in the board's source cannot be resolved.
Q_IMPORT_QML_PLUGIN(Halcyonite_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_GizmosPlugin)

namespace {

using namespace halcyonite;

// One entry of the /proc snapshot. The zero bytes between the arguments in commandLine are turned
// into spaces, so a switch can be found with contains().
struct Process {
    int parent = 0;
    QByteArray commandLine;
};

std::map<int, Process> processes()
{
    std::map<int, Process> all;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A process may end between the folder listing and this open; it is then left out of the
        // snapshot.
        if (!stat.open(QIODevice::ReadOnly) || !command.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces.
        const QByteArray text = stat.readAll();
        // Cutting at the last ')' also copes with a name that holds one. "42 (a b) S 7 1" becomes
        // "S 7 1", so fields[0] is the state and fields[1] the parent, 7.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        all[pid] = {fields.size() > 1 ? fields[1].toInt() : 0, command.readAll().replace('\0', ' ')};
    }
    return all;
}

// Climbs from pid through the parents in the snapshot. With 300 a child of 200 and 200 a child of
// 100, 300 descends from 100 on the second step. The comparison comes after each step up, so a
// process is not counted as its own descendant. The limit of 64 steps ends the walk even if the
// snapshot's parent links form a loop.
bool descendsFrom(const std::map<int, Process>& all, int pid, int ancestor)
{
    for (int step = 0; step < 64 && pid > 1; ++step) {
        const auto found = all.find(pid);
        if (found == all.end())
            return false;
        pid = found->second.parent;
        if (pid == ancestor)
            return true;
    }
    return false;
}

// A field of /proc/<pid>/smaps_rollup in kB ("Rss", "Pss").
double rollupKiB(int pid, const QByteArray& field)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps "Pss" from matching a longer name such as "Pss_Dirty". From "Pss:   1234 kB"
    // the result is 1234; a field or file that is not there gives 0 and so adds nothing to a sum.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Walks the visual tree depth first, through childItems() and not the QObject children, and
// appends to found without clearing it. The item must not be null.
void collect(QQuickItem* item, std::vector<ui::WebPreviewItem*>& found)
{
    if (auto* preview = qobject_cast<ui::WebPreviewItem*>(item))
        found.push_back(preview);
    for (QQuickItem* child : item->childItems())
        collect(child, found);
}

void GardenBoardWithFivePlantsAndTheCan(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared first, so the temporary folder is removed only after the settings file and the
        // store that work in it are gone.
        QTemporaryDir home;
        platform::SettingsFile defaults(std::filesystem::path(home.path().toStdString()) / "settings.plist");
        SettingsStore store(defaults);
        GardenParameters garden = store.garden();
        // Only the plants added below may count, whatever the store's garden starts with.
        garden.instances.clear();
        const GardenPlantStyle styles[] = {GardenPlantStyle::corgi, GardenPlantStyle::mochi, GardenPlantStyle::nori,
                                           GardenPlantStyle::boba, GardenPlantStyle::cactusSaguaro};
        for (int i = 0; i < 5; ++i) {
            GardenInstance plant;
            plant.setPlant(styles[i]);
            // Spreads the five plants evenly: -0.8, -0.4, 0, 0.4 and 0.8.
            plant.positionX = -0.8f + 0.4f * float(i);
            garden.instances.push_back(plant);
        }
        garden.wateringCan.isVisible = true;
        store.setGarden(garden);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The board's source binds store to this name, so it has to be set before the component is
        // created. The store is declared before the engine and therefore outlives it.
        engine.rootContext()->setContextProperty(QStringLiteral("gardenStore"), &store);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Halcyonite.Gizmos\n"
                          "GardenBoardPicker { width: 620; height: 260; store: gardenStore }",
                          QUrl(QStringLiteral("bench.qml")));
        QElapsedTimer timer;
        // Started before the board is created, so the reported time includes building the items
        // and showing the window.
        timer.start();
        std::unique_ptr<QQuickItem> board(qobject_cast<QQuickItem*>(component.create()));
        if (!board) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            return;
        }
        QQuickWindow window;
        window.resize(660, 300);
        // This sets the visual parent only; the unique_ptr still owns the board, and being
        // declared before the window it deletes the board after the window has gone.
        board->setParentItem(window.contentItem());
        window.show();

        std::vector<ui::WebPreviewItem*> previews;
        collect(board.get(), previews);
        const auto allLoaded = [&] {
            for (ui::WebPreviewItem* preview : previews)
                if (preview->finishedLoads() < 1)
                    return false;
            // An empty list counts as not loaded; otherwise a board without previews would pass at
            // once as a complete load.
            return !previews.empty();
        };
        // Loading needs the event loop, which is run here by hand. After 120 s the wait is given
        // up: the time is then about 120 s and the "loaded" counter is 0 unless the last page
        // finished in the meantime.
        while (!allLoaded() && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Read before the settling wait, so those 3 s are not part of the result.
        const double loadSeconds = double(timer.elapsed()) / 1000.0;
        // Let the pages draw and the processes settle.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        const std::map<int, Process> all = processes();
        const int self = int(QCoreApplication::applicationPid());
        int renderers = 0;
        int engineProcesses = 0;
        double rendererPss = 0, rendererRss = 0, enginePss = 0;
        for (const auto& [pid, process] : all) {
            if (!descendsFrom(all, pid, self))
                continue;
            ++engineProcesses;
            // This total includes the renderers, which are added again to their own sums below.
            // Pss splits a shared page among the processes that map it, so it can be summed; Rss
            // counts such a page in full for each of them.
            enginePss += rollupKiB(pid, "Pss");
            // Renderers are forked from the zygote and keep its command line.
            const auto parent = all.find(process.parent);
            const bool forkedFromZygote = parent != all.end() && parent->second.commandLine.contains("--type=zygote");
            if (process.commandLine.contains("--type=renderer") || forkedFromZygote) {
                ++renderers;
                rendererPss += rollupKiB(pid, "Pss");
                rendererRss += rollupKiB(pid, "Rss");
            }
        }
        // Goes with UseManualTime() below: this value, in seconds, replaces the measured time of
        // the iteration.
        state.SetIterationTime(loadSeconds);
        state.counters["previews"] = double(previews.size());
        state.counters["loaded"] = allLoaded() ? 1 : 0;
        state.counters["renderer_processes"] = renderers;
        state.counters["renderer_pss_MiB"] = rendererPss / 1024.0;
        state.counters["renderer_rss_MiB"] = rendererRss / 1024.0;
        state.counters["engine_processes"] = engineProcesses;
        state.counters["engine_pss_MiB"] = enginePss / 1024.0;
        state.counters["app_pss_MiB"] = rollupKiB(self, "Pss") / 1024.0;
        state.counters["web_views"] = platform::WebView::liveCount();
    }
}

BENCHMARK(GardenBoardWithFivePlantsAndTheCan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    halcyonite::platform::WebView::prepareApplication();
    // QGuiApplication reads the variable while it is constructed, so it must be set before that. A
    // platform already chosen in the environment is kept; otherwise a set DISPLAY selects X11,
    // even in a Wayland session that offers one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // Qt has already taken its own options out of argc and argv, so the benchmark library sees
    // what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
