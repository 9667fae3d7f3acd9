// The garden previews in real web views on the test X server: a plant page
// loads and draws on a transparent background, changes load a page only when
// the page would differ, every preview shares one private profile and runs
// no page script, a hidden preview keeps no web view, one out of sight draws
// nothing, and the garden board draws its plants and can through them. With HALCYONITE_SCREENSHOT_UI_DIR
// set it also saves garden-board-light.png and garden-board-dark.png.

#include "ui/QmlViewHarness.h"

#include "GardenBoardFixtures.h"

#include "platform/SettingsFile.h"
#include "platform/web/WebView.h"
#include "settings/SettingsStore.h"
#include "support/ProcessEventsUntil.h"
#include "support/TempHome.h"
#include "ui/gizmos/GardenBoardModel.h"
#include "ui/gizmos/GardenPlantPreviewItem.h"
#include "ui/gizmos/GardenWateringCanPreviewItem.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>
#include <vector>

// The web engine must be set up before the application object exists.
static const bool webEngineInitialised = [] {
    halcyonite::platform::WebView::prepareApplication();
    return true;
}();

namespace {

using namespace halcyonite;
using halcyonite::testing::distinctColours;
using halcyonite::testing::QmlViewHarness;
using ui::GardenPlantPreviewItem;
using ui::GardenWateringCanPreviewItem;
using ui::WebPreviewItem;

constexpr int kTimeoutMs = 90000;

bool waitUntil(const std::function<bool()>& done, int timeoutMs = kTimeoutMs)
{
    return test::processEventsUntil(done, std::chrono::milliseconds(timeoutMs));
}

// Whether anything but `background` was drawn inside `rect` of the image.
bool drewInside(const QImage& image, const QRect& rect, QRgb background)
{
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

QRect sceneRect(QQuickItem* item)
{
    return item->mapRectToScene({0, 0, item->width(), item->height()}).toAlignedRect();
}

template <class T>
void collect(QQuickItem* item, std::vector<T*>& found)
{
    if (auto* wanted = qobject_cast<T*>(item))
        found.push_back(wanted);
    for (QQuickItem* child : item->childItems())
        collect(child, found);
}

template <class T>
std::vector<T*> itemsOf(QQuickItem* root)
{
    std::vector<T*> found;
    collect(root, found);
    return found;
}

// The page title of a preview's or a plain view's web view.
QString titleOf(platform::WebView* view)
{
    return view && view->item() ? view->item()->property("title").toString() : QString();
}

class GardenPreviewWeb : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(harness_.warnings().isEmpty()) << harness_.warningText(); }

    QmlViewHarness harness_;
};

TEST_F(GardenPreviewWeb, APlantPageLoadsAndDrawsOnATransparentBackground)
{
    ASSERT_TRUE(harness_.show(R"(
GardenPlantPreview { width: 200; height: 240; plant: "mochi"; vaseColor: "#F2C9A0" })",
                              {232, 272}));
    auto* page = qobject_cast<GardenPlantPreviewItem*>(harness_.find("plantPage"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->hasView());
    ASSERT_TRUE(waitUntil([&] { return page->finishedLoads() >= 1; }));
    EXPECT_EQ(page->loads(), 1);

    const QRect area = sceneRect(page);
    const QRgb background = harness_.window()->color().rgba();
    QImage image;
    EXPECT_TRUE(waitUntil([&] {
        image = harness_.grab();
        return drewInside(image, area, background);
    })) << "the plant never appeared";
    // The page's own background is transparent: the window shows at the
    // corners, around the drawing.
    EXPECT_EQ(image.pixel(area.left() + 2, area.top() + 2), background);
    EXPECT_EQ(image.pixel(area.right() - 2, area.top() + 2), background);
}

struct Step {
    const char* name;
    std::function<void(GardenPlantPreviewItem*)> change;
    int loads;
};

TEST_F(GardenPreviewWeb, ChangesLoadAPageOnlyWhenThePageWouldDiffer)
{
    ASSERT_TRUE(harness_.show("GardenPlantPreview { width: 100; height: 120 }", {132, 152}));
    auto* page = qobject_cast<GardenPlantPreviewItem*>(harness_.find("plantPage"));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->loads(), 1);

    const Step steps[] = {
        {"a redraw with the same values",
         [](auto* p) {
             p->setBreezePower(p->breezePower());
             p->setLeafGrowthScale(p->leafGrowthScale());
             p->setVaseColor(p->vaseColor());
         },
         0},
        {"breeze 7", [](auto* p) { p->setBreezePower(7); }, 1},
        {"breeze 7 to 5", [](auto* p) { p->setBreezePower(5); }, 0},
        {"growth 0.5", [](auto* p) { p->setLeafGrowthScale(0.5); }, 1},
        {"growth 0.5 to 0.6", [](auto* p) { p->setLeafGrowthScale(0.6); }, 0},
        {"growth 1.0", [](auto* p) { p->setLeafGrowthScale(1.0); }, 1},
        {"growth 1.0 to 1.001", [](auto* p) { p->setLeafGrowthScale(1.001); }, 1},
        {"animations off", [](auto* p) { p->setAnimationsEnabled(false); }, 1},
        {"render mode catalogue", [](auto* p) { p->setRenderMode(GardenPlantPreviewItem::Catalog); }, 1},
        {"plant and pot together",
         [](auto* p) {
             p->setPlant(QStringLiteral("boba"));
             p->setVaseColor(QColor(QStringLiteral("#335577")));
         },
         1},
        {"back to the corgi", [](auto* p) { p->setPlant(QStringLiteral("corgi")); }, 1},
        {"a plant no plant has is the corgi: nothing new",
         [](auto* p) { p->setPlant(QStringLiteral("no such plant")); }, 0},
    };
    for (const Step& step : steps) {
        const int before = page->loads();
        step.change(page);
        // The check runs after the current event.
        QCoreApplication::processEvents();
        EXPECT_EQ(page->loads() - before, step.loads) << step.name;
    }
    // A page handed over while the one before still loads stops it; the
    // last one loads.
    EXPECT_TRUE(
        waitUntil([&] { return page->finishedLoads() >= 1 && !page->view()->item()->property("loading").toBool(); }));
}

TEST_F(GardenPreviewWeb, PreviewsShareOnePrivateProfileAndRunNoPageScript)
{
    QQuickItem* root = harness_.show(R"(
Row { spacing: 4
    GardenPlantPreview { width: 60; height: 72 }
    GardenPlantPreview { width: 60; height: 72; plant: "nori" }
    GardenWateringCanPreview { width: 72; height: 72 }
})",
                                     {260, 110});
    ASSERT_TRUE(root);
    const auto previews = itemsOf<WebPreviewItem>(root);
    ASSERT_EQ(previews.size(), 3u);
    QObject* profile = previews[0]->view()->profile();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->property("offTheRecord").toBool());
    for (WebPreviewItem* preview : previews)
        EXPECT_EQ(preview->view()->profile(), profile);

    // A script in a page of a preview's view never runs; in a view with
    // scripts (the default) it does.
    platform::WebView scripted(root);
    const QString page = QStringLiteral("<title>kept</title><script>document.title = 'ran'</script>");
    for (platform::WebView* view : {previews[0]->view(), &scripted}) {
        bool done = false;
        QObject::connect(view, &platform::WebView::loadFinished, [&] { done = true; });
        view->loadHtml(page);
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    EXPECT_TRUE(waitUntil([&] { return titleOf(&scripted) == "ran"; }, 10000)) << titleOf(&scripted).toStdString();
    EXPECT_EQ(titleOf(previews[0]->view()), "kept");
    EXPECT_NE(scripted.profile(), profile);
}

// The processes this test started, by parent: pid -> parent pid.
std::map<int, int> processParents()
{
    std::map<int, int> parents;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the command may hold spaces and brackets.
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int ppid = 0;
        if (rest >> state >> ppid)
            parents[std::stoi(name)] = ppid;
    }
    return parents;
}

// The web engine's renderers: the processes its zygote forked, that is the
// grandchildren of this process (its children are the engine's own helper
// processes).
int rendererProcesses()
{
    const std::map<int, int> parents = processParents();
    std::set<int> helpers;
    for (const auto& [pid, parent] : parents)
        if (parent == int(getpid()))
            helpers.insert(pid);
    int renderers = 0;
    for (const auto& [pid, parent] : parents)
        if (helpers.count(parent))
            ++renderers;
    return renderers;
}

// Eight plants in eight pages share the engine's few renderer processes,
// where left to itself it would start one per page.
TEST_F(GardenPreviewWeb, ManyPreviewsShareAFewRendererProcesses)
{
    QQuickItem* root = harness_.show(R"(
Grid { columns: 4; spacing: 4
    Repeater {
        model: ["corgi", "mochi", "pebble", "nori", "boba", "pippin", "tofu", "sprig"]
        GardenPlantPreview { required property string modelData; width: 60; height: 72; plant: modelData }
    }
})",
                                     {280, 170});
    ASSERT_TRUE(root);
    const auto previews = itemsOf<WebPreviewItem>(root);
    ASSERT_EQ(previews.size(), 8u);
    ASSERT_TRUE(waitUntil([&] {
        for (WebPreviewItem* preview : previews)
            if (preview->finishedLoads() < 1)
                return false;
        return true;
    }));
    const int renderers = rendererProcesses();
    EXPECT_GE(renderers, 1) << "the pages run somewhere";
    EXPECT_LE(renderers, platform::WebView::rendererProcessLimit);
}

TEST_F(GardenPreviewWeb, AHiddenPreviewKeepsNoWebViewAndLoadsAgainWhenShown)
{
    QQuickItem* root =
        harness_.show("GardenWateringCanPreview { width: 80; height: 80; canColor: \"#3366cc\" }", {112, 112});
    ASSERT_TRUE(root);
    auto* can = qobject_cast<GardenWateringCanPreviewItem*>(harness_.find("canPage"));
    ASSERT_TRUE(can);
    ASSERT_TRUE(can->hasView());
    EXPECT_EQ(can->loads(), 1);
    ASSERT_TRUE(waitUntil([&] { return can->finishedLoads() == 1; }));
    const int views = platform::WebView::liveCount();
    root->setVisible(false);
    EXPECT_FALSE(can->hasView());
    EXPECT_EQ(platform::WebView::liveCount(), views - 1);
    // A colour change meanwhile loads nothing: there is nothing to load into.
    can->setCanColor(QColor(QStringLiteral("#cc6633")));
    QCoreApplication::processEvents();
    EXPECT_EQ(can->loads(), 1);
    root->setVisible(true);
    ASSERT_TRUE(can->hasView());
    EXPECT_EQ(can->loads(), 2) << "a new web view starts empty and loads its first page";
    ASSERT_TRUE(waitUntil([&] { return can->finishedLoads() == 2; }));
    EXPECT_TRUE(can->view()->item()->property("url").toString().startsWith(QStringLiteral("data:")));
}

// A preview scrolled out of its page, or lying beyond the window, keeps its
// web view and page but the view is hidden, so the engine draws nothing for
// it; scrolled into sight it draws again without loading its page anew.
TEST_F(GardenPreviewWeb, APreviewOutOfSightStopsDrawingAndKeepsItsPage)
{
    // The window is 232 wide: the third plant starts beyond it.
    QQuickItem* root = harness_.show(R"(
Item { width: 400; height: 200
    Flickable { objectName: "page"; width: 200; height: 200; clip: true; contentHeight: 900
        GardenPlantPreview { y: 0; width: 100; height: 120; plant: "mochi" }
        GardenPlantPreview { y: 700; width: 100; height: 120; plant: "nori" }
    }
    GardenPlantPreview { x: 240; width: 100; height: 120; plant: "tofu" }
})",
                                     {232, 232});
    ASSERT_TRUE(root);
    auto* page = harness_.find("page");
    ASSERT_TRUE(page);
    std::map<QString, GardenPlantPreviewItem*> plants;
    for (GardenPlantPreviewItem* preview : itemsOf<GardenPlantPreviewItem>(root))
        plants[preview->plant()] = preview;
    ASSERT_EQ(plants.size(), 3u);
    auto draws = [&](const char* plant) {
        platform::WebView* view = plants.at(QString::fromLatin1(plant))->view();
        return view && view->isVisible();
    };
    struct Sight {
        const char* plant;
        bool drawsAtTop;
        bool drawsScrolled;
    };
    const Sight table[] = {{"mochi", true, false}, {"nori", false, true}, {"tofu", false, false}};

    for (const Sight& row : table) {
        EXPECT_TRUE(plants.at(QString::fromLatin1(row.plant))->hasView()) << row.plant << ": shown, so it has a view";
        EXPECT_EQ(draws(row.plant), row.drawsAtTop) << row.plant << " at the top of the page";
    }
    ASSERT_TRUE(waitUntil([&] { return plants.at(QStringLiteral("mochi"))->finishedLoads() >= 1; }));

    page->setProperty("contentY", 650);
    EXPECT_TRUE(waitUntil([&] { return draws("nori") && !draws("mochi"); }, 10000))
        << "the frame after the scroll shows what came into sight";
    for (const Sight& row : table)
        EXPECT_EQ(draws(row.plant), row.drawsScrolled) << row.plant << " with the page scrolled";
    GardenPlantPreviewItem* nori = plants.at(QStringLiteral("nori"));
    const QRect area = sceneRect(nori);
    const QRgb background = harness_.window()->color().rgba();
    EXPECT_TRUE(waitUntil([&] { return drewInside(harness_.grab(), area, background); }))
        << "the plant scrolled into sight never appeared";

    page->setProperty("contentY", 0);
    EXPECT_TRUE(waitUntil([&] { return draws("mochi") && !draws("nori"); }, 10000));
    for (const Sight& row : table)
        EXPECT_EQ(plants.at(QString::fromLatin1(row.plant))->loads(), 1)
            << row.plant << ": hiding and showing its view loads no page";
}

// Three plants, the first selected, the can watering the third, which is
// fully grown already, so the board's watering clock changes nothing the
// test reads however slowly it runs.
struct GardenFixture {
    GardenFixture()
    {
        GardenParameters g = store.garden();
        g.instances = {halcyonite::testing::gardenPlantAt(-0.6f, 0.1f, 1.0f),
                       halcyonite::testing::gardenPlantAt(0.0f, -0.3f, 0.8f, 0.9f),
                       halcyonite::testing::gardenPlantAt(0.6f, 0.3f, 1.2f, 1.12f)};
        g.instances[1].setPlant(GardenPlantStyle::mochi);
        g.instances[1].vaseColorR = 0.55f;
        g.instances[1].vaseColorG = 0.75f;
        g.instances[1].vaseColorB = 0.95f;
        g.instances[2].setPlant(GardenPlantStyle::cactusSaguaro);
        g.selectedInstanceIndex = 0;
        g.wateringCan.isVisible = true;
        g.wateringCan.positionX = 0.6f;
        g.wateringCan.positionY = 0.3f;
        g.wateringCan.scale = 0.8f;
        store.setGarden(g);
    }
    test::TempHome home;
    platform::SettingsFile defaults{std::filesystem::path(home.configHome().toStdString()) / "settings.plist"};
    SettingsStore store{defaults};
};

// The lengths of the blue strokes down the left edge of plant `index`'s
// box, over its upper half (clear of the plant, the can and its water): a
// solid line is one long stroke, a dashed one several short ones.
std::vector<int> wateringBoxStrokes(const QImage& image, QQuickItem& board, int index)
{
    auto* model = board.property("model").value<ui::GardenBoardModel*>();
    if (!model)
        return {};
    const ui::GardenBoardPlant item = model->plantItem(index);
    if (!item.watered)
        return {};
    const QPointF topLeft = board.mapToScene(QPointF(item.x, item.y));
    const int x = int(std::lround(topLeft.x())) + 1;
    const int top = int(std::lround(topLeft.y())) + 12;
    const int bottom = int(std::lround(topLeft.y() + item.height / 2));
    std::vector<int> strokes;
    bool inStroke = false;
    for (int y = top; y < bottom; ++y) {
        const QColor c = image.pixelColor(x, y);
        const bool blue = c.blue() > c.green() + 40 && c.blue() > c.red() + 80;
        if (blue && !inStroke)
            strokes.push_back(0);
        if (blue)
            ++strokes.back();
        inStroke = blue;
    }
    return strokes;
}

TEST(GardenBoardPreviews, TheBoardDrawsItsPlantsAndCanInBothAppearances)
{
    for (const bool dark : {false, true}) {
        QmlViewHarness harness;
        harness.setDark(dark);
        GardenFixture garden;
        harness.context()->setContextProperty(QStringLiteral("gardenStore"), &garden.store);
        QQuickItem* board =
            harness.show("GardenBoardPicker { width: 420; height: 240; store: gardenStore }", {460, 280});
        ASSERT_TRUE(board);
        const auto plants = itemsOf<GardenPlantPreviewItem>(board);
        const auto cans = itemsOf<GardenWateringCanPreviewItem>(board);
        ASSERT_EQ(plants.size(), 3u);
        ASSERT_EQ(cans.size(), 1u);
        // The store's plants reach their previews, drawn for the board.
        QStringList shown;
        for (GardenPlantPreviewItem* plant : plants) {
            shown << plant->plant() + QLatin1Char(' ') + QString::number(plant->leafGrowthScale(), 'f', 2);
            EXPECT_EQ(plant->renderMode(), GardenPlantPreviewItem::Board);
            EXPECT_FLOAT_EQ(plant->breezePower(), garden.store.garden().breezePower);
        }
        shown.sort();
        EXPECT_EQ(shown.join(QLatin1Char(',')), "cactusSaguaro 1.12,corgi 0.70,mochi 0.90");
        ASSERT_TRUE(waitUntil([&] {
            for (WebPreviewItem* preview :
                 {static_cast<WebPreviewItem*>(plants[0]), static_cast<WebPreviewItem*>(plants[1]),
                  static_cast<WebPreviewItem*>(plants[2]), static_cast<WebPreviewItem*>(cans[0])})
                if (preview->finishedLoads() < 1)
                    return false;
            return true;
        }));
        // Each plant, and the can, drew inside its own cell: the boxes alone
        // fill it with one or two flat colours, the artwork with many.
        QImage image;
        std::vector<WebPreviewItem*> drawn(plants.begin(), plants.end());
        drawn.push_back(cans[0]);
        for (WebPreviewItem* preview : drawn) {
            const QRect cell = sceneRect(preview);
            EXPECT_TRUE(waitUntil(
                [&] {
                    image = harness.grab();
                    return distinctColours(image, cell.adjusted(4, 4, -4, -4)) >= 8;
                },
                20000))
                << (qobject_cast<GardenPlantPreviewItem*>(preview)
                        ? static_cast<GardenPlantPreviewItem*>(preview)->plant().toStdString()
                        : "the can");
        }
        EXPECT_TRUE(halcyonite::testing::drewSomething(image));
        // The watered plant's box is dashed, 5 on and 4 off (drawn once the
        // plant's watered state has reached the board; a solid line stays
        // one stroke however long this waits).
        std::vector<int> strokes;
        EXPECT_TRUE(waitUntil(
            [&] {
                image = harness.grab();
                strokes = wateringBoxStrokes(image, *board, 2);
                return strokes.size() >= 3;
            },
            5000))
            << "strokes down the watered box: " << strokes.size();
        EXPECT_LE(strokes.empty() ? 0 : *std::max_element(strokes.begin(), strokes.end()), 7);
        EXPECT_TRUE(harness.warnings().isEmpty()) << (dark ? "dark\n" : "light\n") << harness.warningText();
        halcyonite::testing::saveScreenshot(image, QStringLiteral("garden-board"), dark);
    }
}

// A screen reader hears the board's plants by the names the catalogue
// shows, never by their stored values, and meets no web page: each preview
// is a picture its item names, and the page inside it (an empty document to
// a reader) is left out of the tree.
TEST(GardenBoardPreviews, AReaderHearsThePlantsByNameAndNoEmptyPage)
{
    QAccessible::setActive(true);
    QmlViewHarness harness;
    GardenFixture garden;
    harness.context()->setContextProperty(QStringLiteral("gardenStore"), &garden.store);
    QQuickItem* board = harness.show("GardenBoardPicker { width: 420; height: 240; store: gardenStore }", {460, 280});
    ASSERT_TRUE(board);
    const auto plants = itemsOf<GardenPlantPreviewItem>(board);
    const auto cans = itemsOf<GardenWateringCanPreviewItem>(board);
    ASSERT_EQ(plants.size(), 3u);
    ASSERT_TRUE(waitUntil([&] {
        for (GardenPlantPreviewItem* plant : plants)
            if (plant->finishedLoads() < 1)
                return false;
        return !cans.empty() && cans[0]->finishedLoads() >= 1;
    }));
    QStringList heard;
    QStringList unnamed;
    const std::function<void(QAccessibleInterface*)> read = [&](QAccessibleInterface* accessible) {
        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface* child = accessible->child(i);
            if (!child)
                continue;
            const QString name = child->text(QAccessible::Name);
            if (name.isEmpty())
                unnamed << QString::number(int(child->role()), 16);
            else if (child->role() == QAccessible::Button || child->role() == QAccessible::Graphic)
                heard << name;
            read(child);
        }
    };
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(board);
    ASSERT_TRUE(top);
    read(top);
    heard.sort();
    for (const char* name : {"Saguaro", "Corgi", "Mochi", "Watering can"})
        EXPECT_TRUE(heard.contains(QString::fromLatin1(name))) << name << " in " << heard.join(", ").toStdString();
    for (const QString& name : heard)
        EXPECT_FALSE(name.contains(QStringLiteral("cactus"))) << name.toStdString();
    EXPECT_TRUE(heard.filter(QStringLiteral("(Saguaro)")).size() == 1) << heard.join(", ").toStdString();
    EXPECT_TRUE(unnamed.isEmpty()) << "unnamed objects of roles " << unnamed.join(", ").toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    QAccessible::setActive(false);
}

} // namespace
