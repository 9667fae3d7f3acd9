// The ticker and the garden as the desktop shows them: the engine with
// real desktop windows on both screens of the test X server, frames given by
// hand, and the overlays' pages in real QtWebEngine views inside the windows.
// As root the test command turns the web engine's sandbox off.
#include "engine/DesktopTestSupport.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayManager.h"
#include "engine/DisplaySurfaceContainer.h"
#include "engine/overlays/DesktopGardenOverlay.h"
#include "engine/overlays/DesktopTickerOverlay.h"
#include "engine/overlays/GardenOverlayLayout.h"
#include "platform/web/WebView.h"
#include "settings/StoreFixture.h"

#include "engine/overlays/GardenFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

using namespace halcyonite;
using halcyonite::testing::ManualTicks;
using halcyonite::testing::plantAt;
using halcyonite::testing::XProbe;

namespace {

constexpr int pageTimeoutMs = 120000; // the first page of a run starts the web engine

// Chromium's renderer processes of this process: the web engine starts its
// zygotes as children and each renderer is forked from one of them, so a
// renderer is a web engine process whose parent is a web engine process.
std::vector<pid_t> rendererProcessIds()
{
    std::multimap<pid_t, pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(pid_t(fields[1].toInt()), pid);
    }
    const auto isWebEngine = [](pid_t pid) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("QtWebEngineProcess");
    };
    std::vector<pid_t> renderers;
    for (auto [zygote, end] = children.equal_range(getpid()); zygote != end; ++zygote) {
        if (!isWebEngine(zygote->second))
            continue;
        for (auto [child, last] = children.equal_range(zygote->second); child != last; ++child)
            if (isWebEngine(child->second))
                renderers.push_back(child->second);
    }
    return renderers;
}

int rendererProcesses()
{
    return int(rendererProcessIds().size());
}

// The web views in one of a window's overlay slots.
std::vector<platform::WebView*> webViewsIn(QQuickItem* slot)
{
    std::vector<platform::WebView*> views;
    for (QQuickItem* item : slot->childItems())
        if (auto* view = qobject_cast<platform::WebView*>(item->parent()))
            views.push_back(view);
    return views;
}

struct RectLess {
    bool operator()(const QRectF& a, const QRectF& b) const
    {
        return std::tuple(a.x(), a.y(), a.width(), a.height()) < std::tuple(b.x(), b.y(), b.width(), b.height());
    }
};
using Frames = std::set<QRectF, RectLess>;

class DesktopOverlays : public halcyonite::testing::StoreFixture {
protected:
    void SetUp() override
    {
        if (!halcyonite::testing::onX11())
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        launch();
        baselineRenderers_ = rendererProcesses();
    }

    void TearDown() override
    {
        if (engine_) {
            engine_->shutdown();
            halcyonite::testing::spin(50);
            engine_.reset();
        }
    }

    DisplayManager& startEngine()
    {
        EngineOptions options;
        options.tickSource = std::make_unique<ManualTicks>(ticks_);
        auto made = WallpaperEngine::create(store(), std::move(options));
        EXPECT_TRUE(made.engine) << (made.error ? made.error->what() : "");
        engine_ = std::move(made.engine);
        engine_->start();
        EXPECT_TRUE(halcyonite::testing::waitUntil([this] {
            const std::lock_guard lock(ticks_->mutex);
            return ticks_->running;
        }));
        return engine_->displayManager();
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            ManualTicks::tick(*ticks_);
            engine_->waitForRenderQueue();
            halcyonite::testing::spin(15);
        }
    }

    // Frames until `done` holds or the time is up.
    bool framesUntil(const std::function<bool()>& done, int timeoutMs = pageTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            frames(1);
        }
        return true;
    }

    // Runs a script in a view and waits for its answer.
    QVariant run(platform::WebView& view, const QString& script)
    {
        bool answered = false;
        QVariant result;
        view.evaluate(script, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(halcyonite::testing::waitUntil([&] { return answered; }, 30000)) << "no answer from the page";
        return result;
    }

    // True when every view answers `script` with true.
    bool allAnswer(const std::vector<platform::WebView*>& views, const QString& script)
    {
        return !views.empty()
            && std::all_of(views.begin(), views.end(), [&](platform::WebView* v) { return run(*v, script).toBool(); });
    }

    std::vector<BackgroundDisplayWindow*> windows() { return engine_->displayManager().windows(); }

    // True when `check` holds for every desktop window.
    bool everyWindow(const std::function<bool(BackgroundDisplayWindow*)>& check)
    {
        const std::vector<BackgroundDisplayWindow*> all = windows();
        return !all.empty() && std::all_of(all.begin(), all.end(), check);
    }

    std::shared_ptr<ManualTicks::State> ticks_ = std::make_shared<ManualTicks::State>();
    std::unique_ptr<WallpaperEngine> engine_;
    XProbe probe_;
    int baselineRenderers_ = 0;
};

// The frames the garden's plants should have in a window.
Frames plantFrames(const GardenParameters& garden, BackgroundDisplayWindow& window)
{
    Frames frames;
    const QSizeF size = window.container()->gardenSlot()->size();
    for (const GardenInstance& plant : garden.instances)
        frames.insert(GardenOverlayLayout::plantFrame(plant, size, window.devicePixelRatio()));
    return frames;
}

// The frames of the plant views a window shows (the can lies above them).
Frames shownPlantFrames(BackgroundDisplayWindow& window)
{
    Frames frames;
    for (platform::WebView* view : webViewsIn(window.container()->gardenSlot()))
        if (view->item()->z() == 0.0 && view->isVisible())
            frames.insert(view->geometry());
    return frames;
}

const QString plantPageShown = QStringLiteral("document.readyState === 'complete' && "
                                              "document.querySelector('.plant-leaves') !== null");

} // namespace

// Moving a plant moves its view on both screens without reloading its page;
// a quick flip to another theme and back keeps the views; leaving the garden
// lets every view and its renderer process go.
TEST_F(DesktopOverlays, GardenViewsFollowThePlantsOnEveryScreenAndGoWithTheTheme)
{
    GardenParameters garden = store().garden();
    garden.instances = {plantAt(-0.6f, 0.3f, GardenPlantStyle::corgi),
                        plantAt(0.7f, -0.2f, GardenPlantStyle::cactusSaguaro)};
    garden.wateringCan.isVisible = true;
    store().setGarden(garden);
    store().setTheme(Theme::garden);
    startEngine();
    ASSERT_EQ(windows().size(), 2u) << "the test server has two screens";

    const auto plantViews = [](BackgroundDisplayWindow* window) {
        std::vector<platform::WebView*> plants;
        for (platform::WebView* view : webViewsIn(window->container()->gardenSlot()))
            if (view->item()->z() == 0.0)
                plants.push_back(view);
        return plants;
    };
    ASSERT_TRUE(framesUntil([&] {
        return everyWindow([&](BackgroundDisplayWindow* window) {
            return shownPlantFrames(*window) == plantFrames(garden, *window)
                && allAnswer(plantViews(window), plantPageShown);
        });
    }));
    for (BackgroundDisplayWindow* window : windows()) {
        const auto views = webViewsIn(window->container()->gardenSlot());
        EXPECT_EQ(views.size(), 3u) << "two plants and the can";
        const auto can = std::find_if(views.begin(), views.end(), [](auto* v) { return v->item()->z() > 0.0; });
        ASSERT_NE(can, views.end());
        EXPECT_TRUE(halcyonite::testing::waitUntil(
            [&] { return run(**can, "document.querySelector('.water-stream') !== null").toBool(); }, pageTimeoutMs));
        EXPECT_EQ((*can)->geometry(),
                  GardenOverlayLayout::canFrame(garden.wateringCan, window->container()->gardenSlot()->size(),
                                                window->devicePixelRatio()));
    }
    const int shownRenderers = rendererProcesses();
    EXPECT_GE(shownRenderers, baselineRenderers_ + 1) << "each page runs in a renderer process";
    EXPECT_EQ(platform::WebView::liveCount(), 6);

    // The plants are drawn in the window's picture on the X server.
    {
        BackgroundDisplayWindow* window = windows().front();
        const QSize size = window->size();
        const QRect plant = GardenOverlayLayout::plantFrame(garden.instances[0], size, 1.0).toRect();
        double drawn = 0.0;
        EXPECT_TRUE(framesUntil(
            [&] {
                const auto pixels = probe_.pixels(window->winId(), size.width(), size.height());
                if (pixels.size() != std::size_t(size.width() * size.height()))
                    return false;
                std::vector<std::uint32_t> inside;
                for (int y = plant.top(); y <= plant.bottom(); ++y)
                    for (int x = plant.left(); x <= plant.right(); ++x)
                        inside.push_back(pixels[std::size_t(y * size.width() + x)]);
                drawn = halcyonite::testing::litShare(inside);
                return drawn > 0.2;
            },
            30000))
            << "share of the plant's frame drawn: " << drawn;
    }

    // Marks each page, so a reload would show.
    for (BackgroundDisplayWindow* window : windows())
        for (platform::WebView* view : plantViews(window))
            run(*view, "window.sameDocument = true;");

    // The first plant moves right and down.
    garden.instances[0].positionX = 0.2f;
    garden.instances[0].positionY = 0.9f;
    store().setGarden(garden);
    ASSERT_TRUE(framesUntil(
        [&] {
            return everyWindow([&](BackgroundDisplayWindow* window) {
                return shownPlantFrames(*window) == plantFrames(garden, *window);
            });
        },
        30000));
    for (BackgroundDisplayWindow* window : windows()) {
        EXPECT_TRUE(allAnswer(plantViews(window), "window.sameDocument === true")) << "moved, not reloaded";
        // Larger positionY is lower on the screen.
        const QRectF moved = GardenOverlayLayout::plantFrame(
            garden.instances[0], window->container()->gardenSlot()->size(), window->devicePixelRatio());
        EXPECT_GT(moved.center().y(), window->height() * 0.8);
    }

    // Suppressed animations pause every plant's leaves and mouth in place,
    // and come back, without a reload.
    const QString playStates =
        QStringLiteral("Array.from(document.querySelectorAll('.plant-leaves, .mouth'))"
                       ".map(function (e) { return getComputedStyle(e).animationPlayState; }).join()");
    const auto allPlantsAre = [&](const char* state) {
        return everyWindow([&](BackgroundDisplayWindow* window) {
            const auto views = plantViews(window);
            return std::all_of(views.begin(), views.end(), [&](platform::WebView* view) {
                const QStringList states = run(*view, playStates).toString().split(',');
                return states.size() >= 2 && states.count(QLatin1String(state)) == states.size();
            });
        });
    };
    EXPECT_TRUE(allPlantsAre("running"));
    garden.suppressPlantAnimations = true;
    store().setGarden(garden);
    EXPECT_TRUE(framesUntil([&] { return allPlantsAre("paused"); }, 30000));
    garden.suppressPlantAnimations = false;
    store().setGarden(garden);
    EXPECT_TRUE(framesUntil([&] { return allPlantsAre("running"); }, 30000));
    for (BackgroundDisplayWindow* window : windows())
        EXPECT_TRUE(allAnswer(plantViews(window), "window.sameDocument === true"));

    // New windows (a forced rebuild, as on wake) come up with the garden;
    // the old windows' views go with them.
    engine_->displayManager().rebuildSurfaces(true);
    engine_->displayManager().reshowVisibleWindows();
    ASSERT_TRUE(framesUntil([&] {
        return everyWindow([&](BackgroundDisplayWindow* window) {
            return shownPlantFrames(*window) == plantFrames(garden, *window)
                && allAnswer(plantViews(window), plantPageShown);
        });
    }));
    EXPECT_EQ(platform::WebView::liveCount(), 6);
    for (BackgroundDisplayWindow* window : windows())
        for (platform::WebView* view : plantViews(window))
            run(*view, "window.sameDocument = true;");

    // A quick flip through another theme keeps every view and page.
    store().setTheme(Theme::neon);
    ASSERT_TRUE(framesUntil([&] { return !windows().front()->container()->gardenSlot()->isVisible(); }, 30000));
    store().setTheme(Theme::garden);
    ASSERT_TRUE(framesUntil(
        [&] { return everyWindow([](auto* w) { return w->container()->gardenSlot()->isVisible(); }); }, 30000));
    EXPECT_EQ(platform::WebView::liveCount(), 6);
    for (BackgroundDisplayWindow* window : windows())
        EXPECT_TRUE(allAnswer(plantViews(window), "window.sameDocument === true"));

    // Leaving the garden: hidden at once, and a while later the views and
    // their renderer processes are gone.
    store().setTheme(Theme::contour);
    ASSERT_TRUE(framesUntil(
        [&] { return everyWindow([](auto* w) { return !w->container()->gardenSlot()->isVisible(); }); }, 30000));
    EXPECT_TRUE(halcyonite::testing::waitUntil([] { return platform::WebView::liveCount() == 0; }, 60000));
    EXPECT_TRUE(halcyonite::testing::waitUntil([&] { return rendererProcesses() <= baselineRenderers_; }, 60000))
        << rendererProcesses() << " renderer processes left of " << shownRenderers;
}

namespace {

// The notices a web view puts in its page's place in a slot, shown ones only.
int shownLostPageNotices(QQuickItem* slot)
{
    const QString lost = QStringLiteral("This page cannot be shown: its web process ended.");
    const auto children = slot->childItems();
    return int(std::count_if(children.begin(), children.end(),
                             [&](QQuickItem* item) { return item->isVisible() && item->property("text") == lost; }));
}

} // namespace

// The garden's page processes killed while its views are hidden, the can's
// view by itself and the plants' with their slot (the wallpaper switched
// off, which keeps them): the program lives on (it ended with SIGSEGV inside
// the web engine), every view hears its page went, and the plants' pages
// load again as the garden shows.
TEST_F(DesktopOverlays, GardenViewsHiddenAsTheirPageProcessEndsLeaveTheProgramRunning)
{
    GardenParameters garden = store().garden();
    garden.instances = {plantAt(-0.6f, 0.3f, GardenPlantStyle::corgi)};
    garden.wateringCan.isVisible = true;
    store().setGarden(garden);
    store().setTheme(Theme::garden);
    startEngine();
    const auto gardenViews = [this] {
        std::vector<platform::WebView*> views;
        for (BackgroundDisplayWindow* window : windows())
            for (platform::WebView* view : webViewsIn(window->container()->gardenSlot()))
                views.push_back(view);
        return views;
    };
    ASSERT_TRUE(framesUntil([&] {
        const auto views = gardenViews();
        return views.size() == 2 * windows().size()
            && allAnswer(views, QStringLiteral("document.readyState === 'complete'"));
    }));

    garden.wateringCan.isVisible = false;
    store().setGarden(garden);
    store().setIsEnabled(false);
    ASSERT_TRUE(framesUntil(
        [&] {
            const auto views = gardenViews();
            return std::none_of(views.begin(), views.end(), [](auto* v) { return v->item()->isVisible(); });
        },
        30000));

    const std::vector<pid_t> renderers = rendererProcessIds();
    ASSERT_FALSE(renderers.empty());
    for (pid_t renderer : renderers)
        ::kill(renderer, SIGKILL);
    EXPECT_TRUE(framesUntil(
        [&] {
            const auto views = gardenViews();
            return std::all_of(views.begin(), views.end(),
                               [](auto* v) { return v->isPageLost(); });
        },
        30000))
        << "every view hears that its page's process ended";
    // The engine lets the pages' items go on a later turn of the event loop.
    frames(60);

    store().setIsEnabled(true);
    EXPECT_TRUE(framesUntil([&] {
        return everyWindow([&](BackgroundDisplayWindow* window) {
            std::vector<platform::WebView*> plants;
            for (platform::WebView* view : webViewsIn(window->container()->gardenSlot()))
                if (view->item()->z() == 0.0)
                    plants.push_back(view);
            // A lost page answers no script: asked only once it is back.
            return std::none_of(plants.begin(), plants.end(), [](auto* v) { return v->isPageLost(); })
                && shownLostPageNotices(window->container()->gardenSlot()) == 0 && allAnswer(plants, plantPageShown);
        });
    })) << "the lost plant pages load again as the garden shows";
}

namespace {

const QString hostileText = QStringLiteral("<img src=x onerror=alert(1)>");

platform::WebView* tickerViewOf(BackgroundDisplayWindow* window)
{
    DesktopTickerOverlay* ticker = DesktopTickerOverlay::of(*window);
    return ticker ? ticker->webView() : nullptr;
}

// Pixels of the X server's picture that are the band's green.
double greenShare(const std::vector<std::uint32_t>& pixels)
{
    if (pixels.empty())
        return 0.0;
    const auto green = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
        const unsigned b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
        return g > 150 && r < 90 && b < 90;
    });
    return double(green) / double(pixels.size());
}

} // namespace

// The ticker page in every desktop window: the band shows in the window's
// picture and scrolls, its text stays text, a page that lost its script is
// reloaded, and leaving the theme stops the page and later lets it go.
TEST_F(DesktopOverlays, TickerBandsScrollInTheDesktopWindowsAndStopWithTheTheme)
{
    TickerParameters ticker = store().ticker();
    TickerBand band;
    band.content = hostileText;
    band.scrollSpeed = 60.0f;
    band.positionY = 0.5f;
    band.angle = 0.0f;
    band.height = 140.0f;
    band.bandColorR = 0.0f;
    band.bandColorG = 0.8f;
    band.bandColorB = 0.0f;
    band.bandOpacity = 1.0f;
    ticker.bands = {band};
    store().setTicker(ticker);
    store().setTheme(Theme::ticker);
    startEngine();
    ASSERT_EQ(windows().size(), 2u);

    const auto showing = [&](const QString& text) {
        return everyWindow([&](BackgroundDisplayWindow* window) {
            platform::WebView* view = tickerViewOf(window);
            return view && view->isVisible()
                && run(*view,
                       QStringLiteral("document.body !== null && document.body.style.opacity === '1' && "
                                      "document.querySelectorAll('.band').length === 1 && "
                                      "document.querySelector('.item').textContent === %1")
                           .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                                    .mid(1)
                                    .chopped(1)))
                       .toBool();
        });
    };
    ASSERT_TRUE(framesUntil([&] { return showing(hostileText); }));
    const int shownRenderers = rendererProcesses();
    EXPECT_GE(shownRenderers, baselineRenderers_ + 2) << "a page a window";
    for (BackgroundDisplayWindow* window : windows()) {
        EXPECT_EQ(run(*tickerViewOf(window), "document.querySelectorAll('img').length").toInt(), 0)
            << "the band's text is text, not markup";
        // The test server's screens have a backing scale of 1.
        EXPECT_NE(DesktopTickerOverlay::of(*window)->overlay()->lastPayload()->find("\"pixelScale\":1"),
                  std::string::npos);
    }

    // The band is in the window's picture on the X server, and it moves.
    BackgroundDisplayWindow* window = windows().front();
    const QSize size = window->size() * window->devicePixelRatio();
    const auto grab = [&] { return probe_.pixels(window->winId(), size.width(), size.height()); };
    std::vector<std::uint32_t> first;
    ASSERT_TRUE(framesUntil(
        [&] {
            first = grab();
            return probe_.isViewable(window->winId()) && greenShare(first) > 0.1;
        },
        30000))
        << "green share " << greenShare(first);
    std::vector<std::uint32_t> second;
    EXPECT_TRUE(framesUntil(
        [&] {
            second = grab();
            return second.size() == first.size() && second != first;
        },
        30000))
        << "the band's text scrolls";

    // A page that lost its script object answers the next bands with a
    // failure; the overlay reloads the page and shows them.
    for (BackgroundDisplayWindow* w : windows())
        run(*tickerViewOf(w), "delete window.HalcyoniteTicker; true");
    ticker.bands[0].content = QStringLiteral("after the reload");
    store().setTicker(ticker);
    ASSERT_TRUE(framesUntil([&] { return showing(QStringLiteral("after the reload")); }));

    // Another theme stops the page at once: no bands, no animations.
    store().setTheme(Theme::contour);
    ASSERT_TRUE(framesUntil(
        [&] {
            return everyWindow([&](BackgroundDisplayWindow* w) {
                platform::WebView* view = tickerViewOf(w);
                return !view
                    || (!view->isVisible()
                        && run(*view,
                               "document.querySelectorAll('.band').length === 0 && "
                               "document.getAnimations().length === 0")
                               .toBool());
            });
        },
        30000));
    EXPECT_TRUE(halcyonite::testing::waitUntil([] { return platform::WebView::liveCount() == 0; }, 60000));
    EXPECT_TRUE(halcyonite::testing::waitUntil([&] { return rendererProcesses() <= baselineRenderers_; }, 60000))
        << rendererProcesses() << " renderer processes left of " << shownRenderers;
}
