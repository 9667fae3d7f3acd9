// Photographs the themes whose look is more than the GPU field, as a user
// sees them on the desktop: the engine runs with its real desktop windows on
// the X server ($DISPLAY), over a settings store of its own in a temporary
// home holding the theme's starting settings, and each window is read back
// from the server once the theme shows.
//
//     build/tools/theme_covers <folder> [ticker] [garden] [video]
//
// writes <folder>/<theme>.png at the first screen's size (scripts/
// screenshots.sh runs it on a private 640 x 360 server).
//
//   ticker   the ticker page's bands over the field, once the page took its
//            first text and the bands have scrolled in
//   garden   the starting plants and watering can, once every plant's page
//            has drawn
//   video    a clip made here with GStreamer: a still gradient between dusk
//            blues (the calm kind of movie a desktop plays, and no test
//            pattern), shown with the theme's starting dim and scaling

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayManager.h"
#include "engine/WallpaperEngine.h"
#include "engine/VideoBackground.h"
#include "engine/VideoPlayer.h"
#include "engine/overlays/DesktopGardenOverlay.h"
#include "engine/overlays/DesktopTickerOverlay.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace halcyonite;

namespace {

constexpr int pageTimeoutMs = 120000; // the first page of a run starts the web engine

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        spin(100);
    }
    return true;
}

// Six seconds at 640 x 360 of GStreamer's gradient between two dusk blues,
// in Theora/Ogg.
bool makeDuskClip(const QString& path)
{
    const QStringList arguments{"-q",
                                "videotestsrc",
                                "num-buffers=60",
                                "pattern=gradient",
                                "foreground-color=0xff3a5a86",
                                "background-color=0xff0c1424",
                                "!",
                                "video/x-raw,width=640,height=360,framerate=10/1",
                                "!",
                                "theoraenc",
                                "!",
                                "oggmux",
                                "!",
                                "filesink",
                                "location=" + path};
    QProcess process;
    process.start("gst-launch-1.0", arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "gst-launch-1.0 failed: %s\n", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

struct Cover {
    const char* name;
    Theme theme;
    // Sets what the theme needs beyond its starting settings.
    std::function<bool(SettingsStore&, const QString& folder)> prepare;
    // True once the window shows the theme as a user sees it.
    std::function<bool(WallpaperEngine&, BackgroundDisplayWindow&)> shows;
    int settleMs; // after it shows, for the motion to reach its usual state
};

const Cover covers[] = {
    {"ticker", Theme::ticker, [](SettingsStore&, const QString&) { return true; },
     [](WallpaperEngine&, BackgroundDisplayWindow& window) {
         const DesktopTickerOverlay* ticker = DesktopTickerOverlay::of(window);
         return ticker && ticker->overlay() && ticker->overlay()->lastPayload().has_value();
     },
     6000},
    {"garden", Theme::garden, [](SettingsStore&, const QString&) { return true; },
     [](WallpaperEngine&, BackgroundDisplayWindow& window) {
         const DesktopGardenOverlay* garden = DesktopGardenOverlay::of(window);
         const GardenOverlay* overlay = garden ? garden->overlay() : nullptr;
         if (!overlay || overlay->plantViewCount() == 0)
             return false;
         for (int i = 0; i < int(overlay->plantViewCount()); ++i)
             if (!overlay->plant(i) || !overlay->plant(i)->lastRenderKey)
                 return false;
         return true;
     },
     5000},
    {"video", Theme::video,
     [](SettingsStore& store, const QString& folder) {
         const QString movie = QDir(folder).filePath("dusk.ogv");
         if (!makeDuskClip(movie))
             return false;
         VideoBackgroundParameters video = store.video();
         video.filePath = movie;
         store.setVideo(video);
         return true;
     },
     [](WallpaperEngine& engine, BackgroundDisplayWindow&) {
         const VideoPlayer* player = engine.displayManager().videoBackground().player();
         return player && player->isPlaying();
     },
     2000},
};

bool photograph(const Cover& cover, const QString& outFolder)
{
    QTemporaryDir home;
    platform::SettingsFile defaults((home.path() + "/settings.plist").toStdString());
    SettingsStoreServices services;
    services.systemAppearance = [] { return UIAppearanceMode::dark; };
    SettingsStore store(defaults, std::move(services));
    store.setTheme(cover.theme);
    if (!cover.prepare(store, home.path()))
        return false;

    EngineOptions options;
    options.memoryPressurePath = "/nonexistent/pressure/memory";
    auto made = WallpaperEngine::create(store, std::move(options));
    if (!made.engine) {
        std::fprintf(stderr, "%s: the engine did not start: %s\n", cover.name,
                     made.error ? made.error->what() : "unknown");
        return false;
    }
    WallpaperEngine& engine = *made.engine;
    engine.start();
    BackgroundDisplayWindow* window = nullptr;
    const bool shown = waitFor(
        [&] {
            const auto windows = engine.displayManager().windows();
            window = windows.empty() ? nullptr : windows.front();
            return window && window->isExposed() && cover.shows(engine, *window);
        },
        pageTimeoutMs);
    bool written = false;
    if (!shown) {
        std::fprintf(stderr, "%s: the theme did not show in time\n", cover.name);
    } else {
        spin(cover.settleMs);
        const QImage frame = window->screen()->grabWindow(window->winId()).toImage();
        const QString path = QDir(outFolder).filePath(QString::fromLatin1(cover.name) + ".png");
        written = !frame.isNull() && frame.convertToFormat(QImage::Format_RGB32).save(path, "PNG");
        std::printf("%s\n", written ? qPrintable(path) : "");
    }
    engine.shutdown();
    spin(200);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [ticker] [garden] [video]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    WallpaperEngine::prepareApplication();
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);
    int failures = 0;
    for (const Cover& cover : covers)
        if (wanted.isEmpty() || wanted.contains(QLatin1String(cover.name)))
            failures += photograph(cover, folder) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
