// The garden overlay's decisions for one display, without a window: where
// each view sits, when a plant page is reloaded, how animations are paused,
// the can's colours and water, and what a failed script leads to.

#include "engine/overlays/GardenOverlay.h"
#include "engine/overlays/GardenOverlayLayout.h"
#include "engine/overlays/GardenOverlayScripts.h"

#include "engine/overlays/GardenFixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <deque>
#include <memory>
#include <vector>

namespace halcyonite {
namespace {

using halcyonite::testing::plantAt;

// --- Placement -------------------------------------------------------------

struct PlacementCase {
    // Doubles as the case's name in the test list once the generator at the end of the suite has
    // cleaned it, so two cases must not end up with the same text.
    const char* what;
    // Positions run from -1.2 to 1.2 across the display on both axes, with 0 in the middle. The
    // raw values go to the layout unlimited, so cases may step outside the ranges to pin the
    // limits.
    float x, y, scale, growth;
    QSizeF display;
    // Device pixels per point. Frames are in points but snap to device pixels, so at 2 the
    // expected values may end in .5 and at 4 in .25.
    double backingScale;
    // The expected numbers fit a snap of the left edge, the size and the bottom edge as measured
    // up from the display's bottom. In "small", the height 50.6 becomes 51 and the bottom edge,
    // 424.7 up, becomes 425, so the top is 900 - 425 - 51 = 424, although the unsnapped top of
    // 424.7 is nearer to 425. On the 2x display the same edge snaps to 424.5 and the height to
    // 50.5, which gives 425.
    QRectF frame; // top-left origin, y down
};

class PlantPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlantPlacement, frameOnTheDisplay)
{
    const PlacementCase& c = GetParam();
    GardenInstance plant;
    plant.positionX = c.x;
    plant.positionY = c.y;
    plant.scale = c.scale;
    plant.leafGrowthScale = c.growth;
    const QRectF frame = GardenOverlayLayout::plantFrame(plant, c.display, c.backingScale);
    // A bound this tight works although the inputs are floats: 1.2f is not exactly 1.2, but
    // snapping and the display's edges absorb the difference before the frame is returned.
    EXPECT_NEAR(frame.x(), c.frame.x(), 1e-9);
    EXPECT_NEAR(frame.y(), c.frame.y(), 1e-9);
    EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9);
    EXPECT_NEAR(frame.height(), c.frame.height(), 1e-9);
}

// The plant's centre lies at (position + 1.2) / 2.4 of the display, and the frame is then pushed
// back inside. For "low on the screen", 0.6 gives 0.75 * 900 = 675, less half of 92 is 629. For
// "bottom right", the centre would fall on the corner, so the frame stops at 1440 - 76 = 1364 and
// 900 - 92 = 808. Scale is held between 0.55 and 1.8: "large" asks for 3 and gets 136.8 x 165.6,
// snapped to 137 x 166. Growth below 1 does not shrink the frame.
INSTANTIATE_TEST_SUITE_P(
    GardenOverlayLayout, PlantPlacement,
    ::testing::Values(PlacementCase{"centred", 0, 0, 1, 1, {1440, 900}, 1, {682, 404, 76, 92}},
                      // Larger positionY is lower on the screen: (1.2, 1.2) touches the bottom-right corner.
                      PlacementCase{"bottom right", 1.2f, 1.2f, 1, 1, {1440, 900}, 1, {1364, 808, 76, 92}},
                      PlacementCase{"beyond top left", -2, -2, 1, 1, {1440, 900}, 1, {0, 0, 76, 92}},
                      PlacementCase{"low on the screen", 0, 0.6f, 1, 1, {1440, 900}, 1, {682, 629, 76, 92}},
                      // Scale 0.3 is drawn as 0.55: 41.8 x 50.6 points, snapped to whole pixels.
                      PlacementCase{"small", 0, 0, 0.3f, 1, {1440, 900}, 1, {699, 424, 42, 51}},
                      PlacementCase{"small on a 2x display", 0, 0, 0.3f, 1, {1440, 900}, 2, {699.0, 425.0, 42.0, 50.5}},
                      PlacementCase{"large", 0, 0, 3, 1, {1440, 900}, 1, {652, 367, 137, 166}},
                      // Growth 1.12 adds 6.44 points: 5.9 above, 0.54 below (before snapping).
                      PlacementCase{"grown", 0, 0, 1, 1.12f, {1440, 900}, 4, {682, 398.0, 76, 98.5}},
                      PlacementCase{"not grown", 0, 0, 1, 0.9f, {1440, 900}, 1, {682, 404, 76, 92}},
                      // A view taller than the display keeps its top on the display's top.
                      PlacementCase{"taller than the display", 0, 1.2f, 1, 1, {300, 60}, 1, {112, 0, 76, 92}}),
    [](const auto& param) {
        // GoogleTest accepts no spaces in a parameterised test's name, so "beyond top left"
        // becomes "beyond_top_left".
        std::string name = param.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The lift is proportional to the plant's scale: 6.44 points at scale 1 and 6.44 * 1.8 = 11.592 at
// 1.8. Eleven twelfths of it go above the plant (5.9033) and one twelfth below (0.5367), so a
// grown plant's frame is not centred on its position.
TEST(GardenOverlayLayout, growthLiftAndItsShareAboveAndBelow)
{
    GardenInstance plant;
    plant.scale = 1.0f;
    plant.leafGrowthScale = 1.12f;
    EXPECT_NEAR(GardenOverlayLayout::growthLift(plant), 6.44, 1e-4);
    plant.scale = 1.8f;
    plant.leafGrowthScale = 2.0f; // limited to 1.12
    EXPECT_NEAR(GardenOverlayLayout::growthLift(plant), 11.592, 1e-4);
    // Unsnapped (a very fine pixel), the lifted frame reaches 5.9 higher and 0.54 lower.
    plant.scale = 1.0f;
    plant.leafGrowthScale = 1.12f;
    const QRectF grown = GardenOverlayLayout::plantFrame(plant, {1440, 900}, 1e6);
    EXPECT_NEAR(grown.top(), 404 - 5.9033, 1e-3);
    EXPECT_NEAR(grown.bottom(), 496 + 0.5367, 1e-3);
}

// The can is a square of 98 points at scale 1 and uses the same mapping and edge limits as a
// plant. In the second case the left edge of 683.25 lies halfway between two half points and goes
// up to 683.5; the bottom edge, 413.25 up from the display's bottom, goes up to 413.5 as well,
// which puts the top at 900 - 413.5 - 73.5 = 413.
TEST(GardenOverlayLayout, canFramesAndTheirLimits)
{
    GardenWateringCan can;
    can.positionX = 0;
    can.positionY = 0;
    can.scale = 1;
    EXPECT_EQ(GardenOverlayLayout::canFrame(can, {1440, 900}, 1), QRectF(671, 401, 98, 98));
    can.scale = 0.2f; // limited to 0.75: 73.5 points
    EXPECT_EQ(GardenOverlayLayout::canFrame(can, {1440, 900}, 2), QRectF(683.5, 413.0, 73.5, 73.5));
    can.positionX = 1.2f;
    can.positionY = -1.2f;
    can.scale = 1;
    EXPECT_EQ(GardenOverlayLayout::canFrame(can, {1440, 900}, 1), QRectF(1342, 0, 98, 98));
}

TEST(GardenOverlayLayout, toleranceIsHalfADevicePixel)
{
    EXPECT_EQ(GardenOverlayLayout::tolerance(1.0), 0.5);
    EXPECT_EQ(GardenOverlayLayout::tolerance(2.0), 0.25);
    // Half a pixel would be 0.0005 here; the tolerance does not fall below 0.001. Likewise a
    // backing scale under 1 counts as 1.
    EXPECT_EQ(GardenOverlayLayout::tolerance(1000.0), 0.001);
    EXPECT_EQ(GardenOverlayLayout::pixelScale(0.5), 1.0);
    const QRectF frame(10, 10, 76, 92);
    EXPECT_TRUE(GardenOverlayLayout::frameMoved(std::nullopt, frame, 1));
    // A shift of exactly the tolerance does not count as a move, only a larger one does. The same
    // 0.3 points that 1x would ignore exceed the 0.25 allowed at 2x. A view with no frame yet
    // counts as moved, and a change of size alone is enough.
    EXPECT_FALSE(GardenOverlayLayout::frameMoved(frame, frame.translated(0.5, 0), 1));
    EXPECT_TRUE(GardenOverlayLayout::frameMoved(frame, frame.translated(0, 0.6), 1));
    EXPECT_TRUE(GardenOverlayLayout::frameMoved(frame, frame.translated(0.3, 0), 2));
    EXPECT_TRUE(GardenOverlayLayout::frameMoved(frame, frame.adjusted(0, 0, 0, 1), 1));
}

// --- The overlay with scripted views ----------------------------------------

class ScriptedGardenView : public GardenOverlayWebView {
public:
    // A script waits here with its callback until the test answers it, which lets a test choose
    // whether the answer comes before or after the page's load, or is a failure.
    struct Evaluation {
        QString script;
        ScriptDone done;
    };

    explicit ScriptedGardenView(std::function<void()> loaded) : loadFinished(std::move(loaded)) {}

    void setFrame(const QRectF& f) override
    {
        frame = f;
        ++frameSets;
    }
    void setHidden(bool isHidden) override { hidden = isHidden; }
    // Only records the page. The load does not finish by itself: the test calls loadFinished when
    // it wants that moment, and clears `lost` by hand.
    void loadPage(const QString& html) override { pages.push_back(html); }
    bool pageLost() const override { return lost; }
    void evaluate(const QString& script, ScriptDone done) override { evaluations.push_back({script, std::move(done)}); }

    // Answers every waiting script with `result`.
    void answerAll(const QVariant& result = QStringLiteral("ok"))
    {
        while (!evaluations.empty()) {
            // The entry leaves the queue before its callback runs, so a script the callback sends
            // joins the queue and is answered by this same call.
            Evaluation e = std::move(evaluations.front());
            evaluations.pop_front();
            if (e.done)
                e.done(result);
        }
    }

    std::function<void()> loadFinished;
    QRectF frame;
    int frameSets = 0;
    // Starts hidden, so a test that finds false knows the overlay showed the view explicitly.
    bool hidden = true;
    // The page's process ended and no page loaded since.
    bool lost = false;
    std::vector<QString> pages;
    std::deque<Evaluation> evaluations;
};

class ScriptedGardenViews : public GardenOverlayViews {
public:
    std::unique_ptr<GardenOverlayWebView> makePlantView(std::function<void()> loadFinished) override
    {
        auto view = std::make_unique<ScriptedGardenView>(std::move(loadFinished));
        // The overlay owns the view; the raw pointer kept here only lets the test reach it and
        // count how many were made.
        plants.push_back(view.get());
        return view;
    }
    std::unique_ptr<GardenOverlayWebView> makeCanView(std::function<void()> loadFinished) override
    {
        auto view = std::make_unique<ScriptedGardenView>(std::move(loadFinished));
        cans.push_back(view.get());
        return view;
    }
    void setOverlayHidden(bool isHidden) override { hidden = isHidden; }

    // Views made so far, in order (destroyed ones stay listed: use them no more).
    std::vector<ScriptedGardenView*> plants;
    std::vector<ScriptedGardenView*> cans;
    bool hidden = true;
};

QString playStateOf(const QString& script)
{
    // The quotes are part of the search because the state travels in the script as a JSON string.
    // A script with neither state gives "?", which matches no expected value.
    return script.contains("\"paused\"") ? "paused" : script.contains("\"running\"") ? "running" : "?";
}

class GardenOverlayTest : public ::testing::Test {
protected:
    // The third argument is whether the wallpaper is on. Tests that need it off, or another theme,
    // call the overlay directly.
    void update(double backingScale = 1.0) { overlay.update(Theme::garden, garden, true, display, backingScale); }

    ScriptedGardenView& plantView(int index)
    {
        // The cast holds because the overlay gets its views from ScriptedGardenViews, which makes
        // no other type. The index must be that of an existing plant. Fetch the view again after
        // instances are removed.
        return *static_cast<ScriptedGardenView*>(overlay.plant(index)->view.get());
    }

    ScriptedGardenViews views;
    // Declared after `views`, which it is built with, so it is also destroyed first.
    GardenOverlay overlay{views};
    GardenParameters garden;
    QSizeF display{1440, 900};
};

TEST_F(GardenOverlayTest, eachInstanceGetsAViewPlacedFromItsPositionAndScale)
{
    garden.instances = {plantAt(0, 0), plantAt(1.2f, 1.2f, GardenPlantStyle::cactusSaguaro)};
    update();
    EXPECT_FALSE(views.hidden);
    ASSERT_EQ(overlay.plantViewCount(), 2u);
    EXPECT_EQ(plantView(0).frame, QRectF(682, 404, 76, 92));
    EXPECT_EQ(plantView(1).frame, QRectF(1364, 808, 76, 92));
    EXPECT_FALSE(plantView(0).hidden);
    ASSERT_EQ(plantView(1).pages.size(), 1u);
    EXPECT_TRUE(plantView(1).pages[0].contains("<svg")) << "the plant page is loaded";
    EXPECT_TRUE(views.cans.empty()) << "no page for a can nobody sees";

    // Moving a plant by less than half a pixel does not move its view; more does.
    garden.instances[0].positionX = 0.0003f;
    // 0.0003 of the 2.4 range is 0.18 points on a display 1440 wide, below the half pixel that
    // counts as a move.
    update();
    EXPECT_EQ(plantView(0).frameSets, 1);
    garden.instances[0].positionX = 0.1f;
    update();
    EXPECT_EQ(plantView(0).frameSets, 2);
    // 0.1 / 2.4 * 1440 = 60 points to the right of 682.
    EXPECT_EQ(plantView(0).frame.x(), 742.0);
    EXPECT_EQ(plantView(0).pages.size(), 1u) << "moving reloads nothing";
}

TEST_F(GardenOverlayTest, pagesReloadOnlyWhenTheirKeyChanges)
{
    garden.instances = {plantAt(0, 0), plantAt(0.5f, 0)};
    update();
    ASSERT_EQ(plantView(0).pages.size(), 1u);
    EXPECT_EQ(plantView(0).pages[0], plantView(1).pages[0]) << "two alike plants share one page text";

    // Within one step of the key: no reload.
    garden.breezePower += 0.0001f;
    garden.instances[0].vaseColorR += 0.0005f;
    // The key holds rounded values, so tiny drifts, such as those of a slider, cost no reload and
    // do not restart the plant's animations.
    update();
    EXPECT_EQ(plantView(0).pages.size(), 1u);

    // The changes pile up on the same plant, so each step is compared with the count just before
    // it and must add exactly one page.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { garden.breezePower = 3.0f; }, [&] { garden.instances[0].leafGrowthScale = 1.05f; },
             [&] { garden.instances[0].vaseColorG = 0.1f; },
             [&] { garden.instances[0].setPlant(GardenPlantStyle::cactusSaguaro); }}) {
        const std::size_t before = plantView(0).pages.size();
        change();
        update();
        EXPECT_EQ(plantView(0).pages.size(), before + 1);
    }

    // Fewer instances drop the views of the highest indices.
    garden.instances.pop_back();
    // Plant 1's view is destroyed here, so its entry in views.plants must not be used afterwards.
    update();
    EXPECT_EQ(overlay.plantViewCount(), 1u);
}

TEST_F(GardenOverlayTest, suppressingAnimationsPausesEveryPlantWithoutReloading)
{
    garden.instances = {plantAt(0, 0), plantAt(0.5f, 0)};
    update();
    // A fresh page: the current play state goes with it, and again when it loads if unconfirmed.
    ASSERT_EQ(plantView(0).evaluations.size(), 1u);
    EXPECT_EQ(playStateOf(plantView(0).evaluations.front().script), "running");
    plantView(0).answerAll();
    plantView(1).answerAll();
    // Running is how a new page starts, so a confirmed "running" needs no repeat after the load.
    // The paused case further down differs.
    plantView(0).loadFinished();
    EXPECT_TRUE(plantView(0).evaluations.empty()) << "confirmed and running: nothing to send";

    garden.suppressPlantAnimations = true;
    update();
    for (int i : {0, 1}) {
        ASSERT_EQ(plantView(i).evaluations.size(), 1u);
        EXPECT_EQ(playStateOf(plantView(i).evaluations.front().script), "paused");
        EXPECT_EQ(plantView(i).pages.size(), 1u);
        plantView(i).answerAll();
    }
    update();
    EXPECT_TRUE(plantView(0).evaluations.empty()) << "sent once";

    // A page loaded while paused is paused again when it finishes.
    garden.instances[0].setPlant(GardenPlantStyle::cactusSaguaro);
    update();
    // Even a confirmed "paused" is sent again after the load, because the answer may have come
    // from the document that the new page replaces.
    plantView(0).answerAll();
    plantView(0).loadFinished();
    ASSERT_EQ(plantView(0).evaluations.size(), 1u);
    EXPECT_EQ(playStateOf(plantView(0).evaluations.front().script), "paused");
}

TEST_F(GardenOverlayTest, aFailedPlayStateIsSentAgain)
{
    garden.instances = {plantAt(0, 0)};
    garden.suppressPlantAnimations = true;
    update();
    // An invalid value marks the state as unconfirmed, and the next update sends it although the
    // garden has not changed.
    plantView(0).answerAll(QVariant()); // the page threw or went away
    EXPECT_TRUE(overlay.plant(0)->needsAnimationStateReapply);
    update();
    ASSERT_EQ(plantView(0).evaluations.size(), 1u);
    // Text that is not "ok" is a failure too, so the end of the load triggers another send. Only
    // the "ok" that follows clears the flag.
    plantView(0).answerAll(QStringLiteral("error: TypeError"));
    plantView(0).loadFinished();
    ASSERT_EQ(plantView(0).evaluations.size(), 1u);
    plantView(0).answerAll();
    EXPECT_FALSE(overlay.plant(0)->needsAnimationStateReapply);
}

TEST_F(GardenOverlayTest, theCanShowsItsColoursAndKeepsItsPage)
{
    garden.instances = {plantAt(0, 0)};
    garden.wateringCan.isVisible = true;
    garden.wateringCan.positionX = 0;
    garden.wateringCan.positionY = 0;
    garden.wateringCan.scale = 1;
    garden.wateringCan.colorR = 1;
    garden.wateringCan.colorG = 0;
    garden.wateringCan.colorB = 0;
    update();
    ASSERT_EQ(views.cans.size(), 1u);
    // The reference stays good through the whole test because the overlay hides the can's view
    // instead of destroying it.
    ScriptedGardenView& can = *views.cans[0];
    EXPECT_FALSE(can.hidden);
    EXPECT_EQ(can.frame, QRectF(671, 401, 98, 98));
    ASSERT_EQ(can.pages.size(), 1u);
    EXPECT_TRUE(can.pages[0].contains("--can-body"));
    ASSERT_EQ(can.evaluations.size(), 1u) << "the water already flows; only the colour is sent";
    // The body colour comes with a lighter partner: the zero channels rise to 1f while the full
    // red stays at ff.
    EXPECT_TRUE(can.evaluations[0].script.contains("[\"#ff0000\",\"#ff1f1f\"]"))
        << can.evaluations[0].script.toStdString();
    can.answerAll();

    // The page loaded after the colour was sent to the empty view: sent again.
    can.loadFinished();
    ASSERT_EQ(can.evaluations.size(), 1u);
    EXPECT_TRUE(can.evaluations[0].script.contains("#ff0000"));
    can.answerAll();

    // The same colour sends nothing; a failed send is repeated on the next update.
    update();
    EXPECT_TRUE(can.evaluations.empty());
    garden.wateringCan.colorG = 1;
    update();
    // The failed colour does not count as shown, so the next update sends #ffff00 again with the
    // same garden values.
    can.answerAll(QVariant());
    update();
    ASSERT_EQ(can.evaluations.size(), 1u);
    EXPECT_TRUE(can.evaluations[0].script.contains("#ffff00"));
    can.answerAll();

    // Hidden and shown again: the same view and page, placed anew.
    garden.wateringCan.isVisible = false;
    update();
    EXPECT_TRUE(can.hidden);
    garden.wateringCan.isVisible = true;
    update();
    EXPECT_FALSE(can.hidden);
    EXPECT_EQ(views.cans.size(), 1u);
    EXPECT_EQ(can.pages.size(), 1u);
    // One placement when first shown and one on the return. The updates between them set no frame,
    // since the can had not moved.
    EXPECT_EQ(can.frameSets, 2);
}

TEST_F(GardenOverlayTest, anotherThemeHidesTheGardenAndKeepsItsViews)
{
    garden.instances = {plantAt(0, 0)};
    garden.wateringCan.isVisible = true;
    update();
    const std::size_t pages = plantView(0).pages.size();
    // Either reason to hide is enough by itself: a theme other than the garden, or the garden
    // theme with the wallpaper off.
    overlay.update(Theme::neon, garden, true, display, 1.0);
    EXPECT_TRUE(views.hidden);
    EXPECT_TRUE(views.cans[0]->hidden);
    overlay.update(Theme::garden, garden, false, display, 1.0);
    EXPECT_TRUE(views.hidden) << "the wallpaper is off";

    update();
    EXPECT_FALSE(views.hidden);
    EXPECT_EQ(views.plants.size(), 1u) << "the same views come back";
    EXPECT_EQ(plantView(0).pages.size(), pages) << "without a reload";
    EXPECT_FALSE(views.cans[0]->hidden);
}

// Pages lost with their process (killed while the garden was away) load
// again when the garden shows next, the same pages with their state sent
// again, and only once: a page that loaded is not lost any more.
TEST_F(GardenOverlayTest, pagesLostWithTheirProcessLoadAgainWhenTheGardenShowsNext)
{
    garden.instances = {plantAt(0, 0)};
    garden.suppressPlantAnimations = true;
    garden.wateringCan.isVisible = true;
    garden.wateringCan.colorR = 1;
    garden.wateringCan.colorG = 0;
    garden.wateringCan.colorB = 0;
    update();
    ScriptedGardenView& plant = plantView(0);
    ScriptedGardenView& can = *views.cans[0];
    plant.answerAll();
    can.answerAll();
    overlay.update(Theme::garden, garden, false, display, 1.0);

    plant.lost = true;
    can.lost = true;
    // This update sees the lost pages but must leave them alone; the reload waits for the first
    // update that shows the garden.
    overlay.update(Theme::garden, garden, false, display, 1.0);
    EXPECT_EQ(plant.pages.size(), 1u) << "nothing loads while the garden is away";
    EXPECT_EQ(can.pages.size(), 1u);

    update();
    ASSERT_EQ(plant.pages.size(), 2u);
    EXPECT_EQ(plant.pages[1], plant.pages[0]);
    ASSERT_EQ(can.pages.size(), 2u);
    EXPECT_EQ(can.pages[1], can.pages[0]);
    // The state sent along with the reload fails, which leaves loadFinished to deliver it.
    plant.answerAll(QVariant());
    can.answerAll(QVariant());
    // Cleared before loadFinished, as for a page that has come back. The last update of the test
    // then finds nothing lost and loads no third page.
    plant.lost = false;
    can.lost = false;
    plant.loadFinished();
    can.loadFinished();
    ASSERT_EQ(plant.evaluations.size(), 1u);
    EXPECT_EQ(playStateOf(plant.evaluations[0].script), "paused");
    ASSERT_FALSE(can.evaluations.empty());
    // Checks the last script because others may be sent to the can before its colours.
    EXPECT_TRUE(can.evaluations.back().script.contains("#ff0000"));

    update();
    EXPECT_EQ(plant.pages.size(), 2u);
    EXPECT_EQ(can.pages.size(), 2u);
}

TEST(GardenOverlayScripts, valuesTravelAsJsonAndAnswersAreRead)
{
    const QString script = GardenOverlayScripts::canColors("#ff0000", "#ff1f1f");
    // Captures the JSON array passed to the script's function at its very end, as in
    // `)(["#ff0000","#ff1f1f"]);`. Parsing it back shows that the values arrive as data and are
    // not pasted into the code.
    const QRegularExpressionMatch data = QRegularExpression(R"(\)\((\[.*\])\);$)").match(script);
    ASSERT_TRUE(data.hasMatch()) << script.toStdString();
    const QJsonDocument values = QJsonDocument::fromJson(data.captured(1).toUtf8());
    EXPECT_EQ(values.array().at(0).toString(), "#ff0000");
    EXPECT_EQ(values.array().at(1).toString(), "#ff1f1f");
    // True asks for the water to stand still, not to flow.
    EXPECT_TRUE(GardenOverlayScripts::waterFlow(true).contains("\"paused\""));
    EXPECT_TRUE(GardenOverlayScripts::succeeded(QStringLiteral("ok")));
    EXPECT_FALSE(GardenOverlayScripts::succeeded(QStringLiteral("error: x")));
    // An invalid value is what arrives when a page gives no answer, so it must not pass as
    // success.
    EXPECT_FALSE(GardenOverlayScripts::succeeded(QVariant()));
}

} // namespace
} // namespace halcyonite
