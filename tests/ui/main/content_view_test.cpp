// The main window's view as a user meets it: the real ContentView in a real
// window on the test X server, over real stores on a temporary home, driven
// by QTest's mouse and key events.

#include "KeyboardWalk.h"
#include "MainWindowFixture.h"

#include "artwork/ArtworkImageProvider.h"
#include "artwork/CoverImageManager.h"
#include "artwork/DownloadServer.h"
#include "platform/web/WebView.h"
#include "scenes/StarterScenes.h"
#include "support/ProcessEventsUntil.h"
#include "ui/controls/CardScrollController.h"
#include "ui/gizmos/PlantPagesDrawn.h"
#include "ui/pickers/PopupItems.h"
#include "ui/FocusMarkMeasure.h"
#include "ui/PopoverBackdrop.h"
#include "ui/QmlViewHarness.h"
#include "ui/controls/SwatchEdge.h"
#include "ui/main/OnboardingGuide.h"
#include "ui/main/WindowModels.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QAccessible>
#include <QSignalSpy>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

Q_IMPORT_QML_PLUGIN(Halcyonite_MainPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_FeedbackPlugin)
Q_IMPORT_QML_PLUGIN(Halcyonite_PanelsPlugin)

// The garden panel's plants are web pages: the web engine is set up before
// the application object exists.
static const bool webEngineInitialised = [] {
    halcyonite::platform::WebView::prepareApplication();
    return true;
}();

namespace halcyonite {
namespace {

using testing::QmlViewHarness;
using Page = ui::WindowPageState::PanelSelection;

class ContentViewTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // The guide is its own test; the others start after it.
        test::MainWindowFixture::SetUp();
        state->onboarding().setOnboardingCompleted(true);
    }

    QQuickItem* show(bool dark = true, QSize size = {1100, 760})
    {
        settings->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
        harness.context()->setContextProperty("testWindowState", state.get());
        // The cards wear the covers a user sees: this build names no
        // download server, so the pictures shipped with the application.
        if (!covers) {
            DownloadServer server;
            server.applicationSupport = (home.path() + "/support").toStdString();
            covers = std::make_unique<CoverImageManager>(server);
            harness.engine().addImageProvider(QString::fromLatin1(CoverImageManager::providerName),
                                              ArtworkImageProvider::forCovers(*covers));
        }
        harness.context()->setContextProperty("testCovers", covers.get());
        QQuickItem* view = harness.show(
            "import Halcyonite.Main\nContentView { windowState: testWindowState; covers: testCovers }", size);
        if (view) {
            view->setPosition({0, 0});
            view->setSize(size);
            EXPECT_TRUE(settled());
        }
        return view;
    }
    // The view laid out and drawn after a change, with the pictures it loads
    // in the background (the cards' covers, the scenes' previews) loaded or
    // failed.
    bool settled() { return harness.waitForFrame() && harness.waitForImages(); }
    // The window's root item, which holds the popups' overlay beside the
    // content.
    QQuickItem* top()
    {
        QQuickItem* item = harness.window()->contentItem();
        while (item->parentItem())
            item = item->parentItem();
        return item;
    }

    QQuickItem* find(const char* name) { return testing::findInWindow(harness, name); }
    // The mark the item named `name` takes with the keyboard, measured from
    // the window's pictures with the keyboard off it before, stands out
    // (FocusMarkMeasure.h); the measured row is printed.
    void expectFocusMarkStandsOut(const std::string& name, bool dark)
    {
        SCOPED_TRACE(name);
        QQuickItem* control = find(name.c_str());
        ASSERT_TRUE(control);
        harness.window()->contentItem()->forceActiveFocus();
        ASSERT_TRUE(settled());
        const auto mark = testing::measureFocusMark(harness.window(), control, control);
        mark.print(name.c_str(), dark);
        ASSERT_GT(mark.needed, 0) << "no picture";
        EXPECT_TRUE(mark.standsOut());
    }
    // The theme cards' strip, which keeps the carousel's scroll state.
    ui::CardScrollController* strip() { return qobject_cast<ui::CardScrollController*>(find("cardStrip")); }
    // One of the view's sheets (popups, not items).
    QObject* sheet(const char* name) { return harness.root()->findChild<QObject*>(QString::fromLatin1(name)); }
    bool sheetOpens(const char* name) { return sheet(name) && testing::waitForPopup(sheet(name), true) && settled(); }
    bool sheetCloses(const char* name) { return sheet(name) && testing::waitForPopup(sheet(name), false); }
    // The one of several same-named items (each sheet has a Cancel) that is
    // on screen now.
    QQuickItem* findShown(const char* name) { return findShownIn(top(), QString::fromLatin1(name)); }
    // The confirmation card on screen: the frame around its confirming
    // button (theme cards have titles of their own).
    QQuickItem* shownCard()
    {
        QQuickItem* frame = findShown("confirmButton");
        while (frame && !frame->property("confirmTitle").isValid())
            frame = frame->parentItem();
        return frame;
    }
    static QQuickItem* findShownIn(QQuickItem* item, const QString& name)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findShownIn(child, name))
                return found;
        return nullptr;
    }
    void click(QQuickItem* item, QPointF at = {-1, -1})
    {
        ASSERT_TRUE(item);
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }
    // A photograph for scripts/screenshots.sh, taken once what animates
    // (colours after an appearance switch, a sheet coming in) has come to
    // rest. Best effort: a page that animates for ever (the garden's plants)
    // never holds still, and is taken as it is at the end of the wait.
    void shoot(const QString& name, bool dark)
    {
        if (qEnvironmentVariableIsEmpty("HALCYONITE_SCREENSHOT_UI_DIR"))
            return;
        // The garden's pots are web pages, drawn a moment after the view.
        (void)test::processEventsUntil(
            [&] { return testing::plantPagesDrawn(harness.window()->contentItem(), harness.grab()); },
            std::chrono::seconds(30));
        (void)harness.waitForStillPicture(2000);
        testing::saveScreenshot(harness.grab(), name, dark);
    }

    void TearDown() override { EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText(); }

    std::unique_ptr<CoverImageManager> covers;
    QmlViewHarness harness;
};

TEST_F(ContentViewTest, ShowsTheWallpapersPageInBothAppearances)
{
    for (const bool dark : {false, true}) {
        settings->setTheme(Theme::contour);
        ASSERT_TRUE(show(dark));
        const QImage picture = harness.grab();
        EXPECT_TRUE(testing::drewSomething(picture));
        ASSERT_TRUE(find("section:Autopilot"));
        ASSERT_TRUE(find("section:Contour Parameters"));
        EXPECT_TRUE(find("page:Wallpapers"));
        shoot("main-window-wallpapers", dark);

        state->page().showPanel(Page::SceneLibrary);
        EXPECT_TRUE(settled());
        EXPECT_FALSE(find("section:Contour Parameters")->isVisible());
        EXPECT_TRUE(find("card:net")) << "the cards stay above the scene library";
        shoot("main-window-saved-scenes", dark);
        state->page().showPanel(Page::Mode);
    }
}

// A theme's panel fills its section: a lone card spans the line and keeps
// its switch inside, as the panel shows on its own.
TEST_F(ContentViewTest, ThePanelInASectionTakesTheSectionsWidth)
{
    settings->setTheme(Theme::net);
    ASSERT_TRUE(show());
    QQuickItem* section = find("section:Autopilot");
    QQuickItem* row = find("row:Enable Autopilot");
    ASSERT_TRUE(section && row);
    const QRectF inSection = row->mapRectToItem(section, QRectF(0, 0, row->width(), row->height()));
    EXPECT_GT(inSection.width(), section->width() * 0.9) << "the switch card spans the section";
    EXPECT_LE(inSection.right(), section->width());
}

// Where a shown label of a section's panel runs past its section card (or
// past the window) or is cut short (elided, or given no width at all, which
// shows none of it); none when every label is inside and whole. A label in a
// part that clips (a scrolling strip) is the strip's to show and is left out.
std::vector<std::string> labelsOutside(QQuickItem* section, QQuickItem* window)
{
    std::vector<std::string> outside;
    std::function<void(QQuickItem*, bool)> walk = [&](QQuickItem* item, bool clipped) {
        if (!item->isVisible())
            return;
        clipped = clipped || (item != section && item->clip());
        if (!clipped && item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
            const bool cut = item->property("truncated").toBool() || item->width() < 1;
            const QRectF box = item->mapRectToItem(section, QRectF(0, 0, item->width(), item->height()));
            const QRectF inWindow = item->mapRectToItem(window, QRectF(0, 0, item->width(), item->height()));
            if (cut || box.left() < -0.5 || box.right() > section->width() + 0.5
                || inWindow.right() > window->width() + 0.5)
                outside.push_back(item->property("text").toString().toStdString() + (cut ? " (cut)" : "") + " at "
                                  + std::to_string(box.left()) + ".." + std::to_string(box.right()) + " of "
                                  + std::to_string(section->width()));
        }
        for (QQuickItem* child : item->childItems())
            walk(child, clipped);
    };
    walk(section, false);
    return outside;
}

// A scene applied from Saved Scenes while another theme is current builds
// the new theme's panel out of sight; on Wallpapers its labels must be laid
// out as the panel lays them out when shown: each inside its card, whole.
TEST_F(ContentViewTest, APanelShownAfterAStarterSceneIsAppliedKeepsItsLabelsInItsCards)
{
    const auto starters = StarterScenes(QStringLiteral(HALCYONITE_SOURCE_DIR "/resources/scenes")).readStarterFile();
    ASSERT_TRUE(starters && !starters->empty());
    bool sawNeon = false;
    ASSERT_TRUE(show());
    for (const SceneRecord& scene : *starters) {
        SCOPED_TRACE(scene.name);
        settings->setTheme(Theme::net);
        state->page().showPanel(Page::Mode);
        ASSERT_TRUE(settled());
        state->page().showPanel(Page::SceneLibrary);
        ASSERT_TRUE(settled());
        settings->applyScenePayload(scene.payload);
        ASSERT_TRUE(settled());
        state->page().showPanel(Page::Mode);
        ASSERT_TRUE(settled());
        QList<QQuickItem*> shownSections;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->objectName().startsWith("section:"))
                shownSections << item;
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(harness.window()->contentItem());
        const int sections = int(shownSections.size());
        for (QQuickItem* section : shownSections) {
            for (const std::string& label : labelsOutside(section, harness.window()->contentItem()))
                ADD_FAILURE() << section->objectName().toStdString() << ": " << label;
        }
        EXPECT_GT(sections, 0);
        sawNeon = sawNeon || scene.payload.themeRawValue == "neon";
    }
    EXPECT_TRUE(sawNeon) << "the neon starter scene is among them";
}

// The star field, ASCII, liquid glass and video themes each load their own
// panel into their section; the star field's Autopilot card is its camera's.
TEST_F(ContentViewTest, TheMediaThemesLoadTheirPanels)
{
    const struct {
        Theme theme;
        const char* section;
        const char* part;
    } cases[] = {
        {Theme::space, "section:Space Parameters", "row:Star Density"},
        {Theme::space, "section:Autopilot", "row:Camera Autopilot"},
        {Theme::ascii, "section:ASCII Parameters", "row:Content Mode"},
        {Theme::liquidGlass, "section:Liquid Glass", "uploadWallpaper"},
        {Theme::video, "section:Video Background", "uploadVideo"},
    };
    settings->setTheme(Theme::net);
    ASSERT_TRUE(show());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        settings->setTheme(c.theme);
        EXPECT_TRUE(settled());
        QQuickItem* section = find(c.section);
        QQuickItem* part = find(c.part);
        ASSERT_TRUE(section && part);
        EXPECT_TRUE(part->isVisible());
        EXPECT_TRUE(section->isAncestorOf(part));
        if (c.theme == Theme::space) {
            EXPECT_FALSE(find("row:Enable Autopilot")) << "not the shared autopilot card";
        }
    }
}

// A tall panel scrolled down comes back to its top, at once, on each bump
// of the scroll-to-top trigger.
TEST_F(ContentViewTest, TheScrollToTopTriggerBringsATallPanelBackToItsTop)
{
    settings->setTheme(Theme::glyphs);
    ASSERT_TRUE(show());
    QQuickItem* page = find("panelPage");
    ASSERT_TRUE(page);
    const double contentHeight = page->property("contentHeight").toDouble();
    ASSERT_GT(contentHeight, page->height() + 200) << "the glyph panel makes the page taller than the window";
    page->setProperty("contentY", 400.0);
    ASSERT_TRUE(settled());
    state->page().setPanelScrollToTopTrigger(state->page().panelScrollToTopTrigger() + 1);
    EXPECT_EQ(page->property("contentY").toDouble(), 0.0);
}

// The helix section loads the helix panel, which shows the helix the
// stored selection names once the window's content is up.
TEST_F(ContentViewTest, TheDnaSectionLoadsTheHelixPanelOnTheStoredSelection)
{
    HelixParameters helix = settings->helix();
    helix.instances = {HelixInstance{}, HelixInstance{}, HelixInstance{}};
    helix.selectedInstanceIndex = 2;
    settings->setHelix(helix);
    settings->setTheme(Theme::helix);
    ASSERT_TRUE(show());
    state->handleWindowAppear();
    EXPECT_TRUE(settled());
    ASSERT_TRUE(find("section:DNA Parameters"));
    ASSERT_TRUE(find("editingNote"));
    EXPECT_EQ(find("editingNote")->property("text").toString(), "You are editing settings for DNA 3");
    EXPECT_TRUE(find("rotationGizmo") && find("placementPicker"));
}

TEST_F(ContentViewTest, ClickingACardSelectsItsThemeAndTheBadgeMarkOnlyDismisses)
{
    // The first card's theme: the strip opens at it, the weather card beside.
    settings->setTheme(Theme::video);
    ASSERT_TRUE(show());
    click(find("card:weather"), {150, 40});
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings->theme() == Theme::weather; }, 5000));
    EXPECT_EQ(settings->latestSnapshot()->theme, Theme::weather);
    EXPECT_TRUE(settings->weatherPopularBadgeDismissed()) << "a click on the card sees its badge too";
    EXPECT_TRUE(settled());
    ASSERT_TRUE(find("section:Weather"));
    EXPECT_TRUE(find("liveSyncCard")) << "the section loads the weather panel";

    QQuickItem* ascii = find("card:ascii");
    ASSERT_TRUE(ascii);
    const double inView = ascii->x() - 100;
    strip()->setOffset(inView); // bring it into view
    // The strip glides there, reporting its offset all along: wait for where
    // it comes to rest.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::abs(find("cardStrip")->property("position").toDouble() - inView) < 0.5;
    })) << find("cardStrip")->property("position").toDouble()
        << " for " << inView;
    EXPECT_TRUE(settled());
    QQuickItem* mark = testing::QmlViewHarness::findIn(ascii, "badgeDismiss");
    ASSERT_TRUE(mark && mark->isVisible());
    click(mark);
    EXPECT_TRUE(settled());
    EXPECT_TRUE(state->asciiPopularBadgeDismissed());
    EXPECT_EQ(settings->theme(), Theme::weather) << "the mark never selects";
    EXPECT_FALSE(testing::QmlViewHarness::findIn(ascii, "badge")->isVisible());

    // From the keyboard: Delete on the focused card dismisses its badge.
    QQuickItem* glyphs = find("card:glyphs");
    glyphs->forceActiveFocus();
    harness.type(Qt::Key_Delete);
    EXPECT_TRUE(state->glyphPopularBadgeDismissed());
    EXPECT_EQ(settings->theme(), Theme::weather);
}

// A card's press, as a screen reader sends it, returns before the theme
// switch, which follows on the next turn of the event loop: the reader waits
// for the press's reply (and gives up after 0.8 s), not for the new panel.
TEST_F(ContentViewTest, ACardsPressReturnsBeforeTheThemeSwitches)
{
    settings->setTheme(Theme::net);
    ASSERT_TRUE(show());
    for (const char* name : {"card:garden", "iconBar:weather"}) {
        SCOPED_TRACE(name);
        const Theme before = settings->theme();
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(find(name));
        ASSERT_TRUE(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(settings->theme(), before) << "the press ran the theme switch before it returned";
        const Theme chosen = std::string_view(name) == "card:garden" ? Theme::garden : Theme::weather;
        EXPECT_TRUE(QTest::qWaitFor([&] { return settings->theme() == chosen; }, 5000));
    }
}

TEST_F(ContentViewTest, HoveringAnIconShowsItsNameAndGrowsItsCard)
{
    settings->setTheme(Theme::video);
    ASSERT_TRUE(show());
    QQuickItem* icon = find("iconBar:weather");
    ASSERT_TRUE(icon);
    QTest::mouseMove(harness.window(), icon->mapToScene({20, 18}).toPoint());
    QQuickItem* tooltip = testing::QmlViewHarness::findIn(icon, "tooltip");
    ASSERT_TRUE(tooltip);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tooltip->isVisible(); }, 5000)) << "no tool tip on hover";
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(find("card:weather")->scale() - 1.03) < 1e-3; }))
        << find("card:weather")->scale();
    EXPECT_DOUBLE_EQ(find("card:ticker")->scale(), 1.0);
    for (const bool dark : {false, true}) {
        state->setLightAppearance(!dark);
        shoot("icon-bar-tooltip", dark);
    }
    // The current theme's button shows no tool tip.
    QQuickItem* current = find("iconBar:video");
    QTest::mouseMove(harness.window(), current->mapToScene({20, 18}).toPoint());
    // The hover has moved on once the weather button's tool tip has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tooltip->isVisible(); }, 5000))
        << "the hover never left the weather button";
    EXPECT_TRUE(settled());
    EXPECT_FALSE(testing::QmlViewHarness::findIn(current, "tooltip")->isVisible());
}

// The window's first strip opens at the current theme's card, wherever it
// stands (a start brings back a theme far along the strip); a strip made
// again (the page shown again) opens where the last one was left.
TEST_F(ContentViewTest, TheFirstStripOpensAtTheCurrentThemeAndALaterOneWhereItWasLeft)
{
    const auto inView = [&](const char* name) {
        QQuickItem* card = find(name);
        const double at = find("cardStrip")->property("position").toDouble();
        return card && card->x() - at >= 0 && card->x() + card->width() - at <= strip()->viewportWidth();
    };
    for (const auto& [theme, name] : {std::pair{Theme::neon, "card:neon"}, std::pair{Theme::contour, "card:contour"},
                                      std::pair{Theme::video, "card:video"}}) {
        SCOPED_TRACE(name);
        state->page().setCardScrollOffset(-1);
        settings->setTheme(theme);
        ASSERT_TRUE(show());
        EXPECT_TRUE(QTest::qWaitFor([&] { return inView(name); }, 3000))
            << find("cardStrip")->property("position").toDouble();
    }
    // Left at the far left, the strip opens there again.
    ASSERT_TRUE(show());
    ASSERT_TRUE(QTest::qWaitFor([&] { return inView("card:video"); }, 3000));
    strip()->setOffset(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(find("cardStrip")->property("position").toDouble()) < 0.5; }));
    settings->setTheme(Theme::neon);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView("card:neon"); }, 3000)) << "a theme chosen is revealed";
    strip()->setOffset(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(find("cardStrip")->property("position").toDouble()) < 0.5; }));
    state->page().showPanel(Page::SceneLibrary);
    state->page().showPanel(Page::Mode);
    EXPECT_TRUE(settled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip() && strip()->viewportWidth() > 0; }));
    EXPECT_TRUE(settled());
    EXPECT_NEAR(find("cardStrip")->property("position").toDouble(), 0, 0.5);
    EXPECT_FALSE(inView("card:neon"));
}

TEST_F(ContentViewTest, ArrowsPageTheStrip)
{
    // The first card's theme: the strip opens at its far left.
    settings->setTheme(Theme::video);
    ASSERT_TRUE(show());
    EXPECT_FALSE(find("leftArrow")->isVisible());
    ASSERT_TRUE(find("rightArrow")->isVisible());
    for (const bool dark : {false, true}) {
        state->setLightAppearance(!dark);
        shoot("theme-cards", dark);
    }
    click(find("rightArrow"));
    // Reported all along the animation: wait for where it comes to rest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip()->offset() == 572; }, 3000)) << strip()->offset();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(find("cardStrip")->property("position").toDouble() - 572) < 0.5; }));
    ASSERT_TRUE(find("leftArrow")->isVisible());
    click(find("leftArrow"));
    // The strip reports its offset all along its animation, which a loaded
    // machine draws out past any fixed wait: wait for its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip()->offset() == 0; }, 3000)) << strip()->offset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(find("cardStrip")->property("position").toDouble()) < 0.5; }));
    EXPECT_TRUE(settled());
    EXPECT_FALSE(find("leftArrow")->isVisible());
}

TEST_F(ContentViewTest, PowerButtonStopsAndStartsTheWallpaper)
{
    ASSERT_TRUE(show());
    QQuickItem* power = find("powerButton");
    click(power);
    EXPECT_FALSE(settings->latestSnapshot()->isEnabled);
    EXPECT_TRUE(settled());
    const QColor glyph = testing::QmlViewHarness::findIn(power, "powerGlyph")->property("color").value<QColor>();
    EXPECT_GT(glyph.redF(), 0.9);
    EXPECT_LT(glyph.greenF(), 0.3);
    // Keyboard too: the button takes focus.
    power->forceActiveFocus();
    harness.type(Qt::Key_Space);
    EXPECT_TRUE(settings->latestSnapshot()->isEnabled);
    EXPECT_TRUE(settled());
    EXPECT_GT(testing::QmlViewHarness::findIn(power, "powerGlyph")->property("color").value<QColor>().greenF(), 0.8);
}

TEST_F(ContentViewTest, AppearanceSwitchStoresLightInTheSettingsFile)
{
    ASSERT_TRUE(show(true));
    click(find("appearanceSwitch"));
    EXPECT_TRUE(state->isLightAppearance());
    ASSERT_TRUE(defaults->synchronize());
    platform::SettingsFile reread(settingsFile().toStdString());
    EXPECT_EQ(reread.stringValue("ui_appearance_mode"), "light");
}

TEST_F(ContentViewTest, GearOpensSettingsAndAPageButtonClosesThem)
{
    ASSERT_TRUE(show());
    click(find("settingsGear"));
    EXPECT_TRUE(state->page().showGlobalSettings());
    EXPECT_TRUE(settled());
    EXPECT_TRUE(find("settingsPage")->isVisible());
    EXPECT_FALSE(find("panelPage")) << "a page not shown is not made (nor in a screen reader's tree)";
    EXPECT_FALSE(find("page:Wallpapers")->property("selected").toBool()) << "no page is selected under settings";
    click(find("page:Wallpapers"));
    EXPECT_FALSE(state->page().showGlobalSettings());
    EXPECT_TRUE(settled());
    ASSERT_TRUE(find("panelPage"));
    EXPECT_TRUE(find("panelPage")->isVisible());
    EXPECT_TRUE(find("page:Wallpapers")->property("selected").toBool());
    click(find("page:Saved Scenes"));
    EXPECT_EQ(state->page().selectedPanel(), Page::SceneLibrary);
    EXPECT_TRUE(find("page:Saved Scenes")->property("selected").toBool());
    EXPECT_FALSE(find("page:Wallpapers")->property("selected").toBool());
}

TEST_F(ContentViewTest, DeleteWithDontAskAgainNeverAsksAgain)
{
    const QString first = addScene("Evening");
    const QString second = addScene("Morning");
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        state->scenes().requestDeleteScene(first);
        EXPECT_TRUE(sheetOpens("deleteSceneSheet"));
        shoot("confirm-delete-scene", dark);
        state->scenes().cancelDeleteScene();
        EXPECT_TRUE(sheetCloses("deleteSceneSheet"));
    }
    state->scenes().requestDeleteScene(first);
    ASSERT_TRUE(sheetOpens("deleteSceneSheet"));
    QQuickItem* dontAsk = findShown("dontAskAgain");
    ASSERT_TRUE(dontAsk && dontAsk->isVisible());
    click(dontAsk);
    EXPECT_TRUE(state->scenes().sceneDeleteDontAskAgain());
    click(findShown("confirmButton"));
    EXPECT_TRUE(sheetCloses("deleteSceneSheet"));
    EXPECT_FALSE(state->scenes().hasPendingDeleteScene());
    EXPECT_EQ(defaults->boolValue("scene_delete_confirmation_enabled"), false);

    // The library file no longer holds it: a fresh library reads one scene.
    SceneLibraryStore::Options options;
    options.libraryDirectory = (home.path() + "/library").toStdString();
    options.starterResourceRoot = QString();
    SceneLibraryStore reread(options);
    ASSERT_EQ(reread.sceneCount(), 1);
    EXPECT_EQ(reread.scenes().front().name, "Morning");

    state->scenes().requestDeleteScene(second);
    EXPECT_FALSE(state->scenes().hasPendingDeleteScene()) << "asks nothing now";
    EXPECT_EQ(library->sceneCount(), 0);
}

TEST_F(ContentViewTest, RenameByReturnAndEscapeCancels)
{
    const QString id = addScene("Old");
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        state->scenes().requestRenameScene(id);
        EXPECT_TRUE(sheetOpens("renameSceneSheet"));
        shoot("confirm-rename-scene", dark);
        harness.type(Qt::Key_Escape);
        EXPECT_TRUE(sheetCloses("renameSceneSheet"));
        EXPECT_FALSE(state->scenes().hasPendingRenameScene()) << "Escape is Cancel";
    }
    state->scenes().requestRenameScene(id);
    ASSERT_TRUE(sheetOpens("renameSceneSheet"));
    QQuickItem* field = findShown("renameField");
    ASSERT_TRUE(field);
    QQuickItem* input = field->property("inputItem").value<QQuickItem*>();
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    harness.type(Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("Harbour at dusk"))
        harness.type(c);
    harness.type(Qt::Key_Return);
    EXPECT_TRUE(sheetCloses("renameSceneSheet"));
    EXPECT_FALSE(state->scenes().hasPendingRenameScene());
    EXPECT_EQ(library->scenes().front().name, "Harbour at dusk");
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Scene renamed.");
}

// Rename and Delete open over the theme cards, the ticker card's bright
// bands and white type partly under them (as in the window's photographs).
// With the card made clear, nothing inside the sheet may change: a light
// card fill a little short of opaque let the ticker card's words show
// through. The card costs the sheets' texts nothing, in both appearances.
TEST_F(ContentViewTest, SheetsHideTheTickerCardBehindThem)
{
    // The strip opens at the current theme's card: the ticker card in sight.
    settings->setTheme(Theme::ticker);
    const testing::SteadyCaret caret; // the Rename field's, steady in both pictures
    const QString id = addScene("Evening");
    const struct {
        const char* sheet;
        std::function<void()> open;
        std::function<void()> cancel;
    } sheets[] = {
        {"renameSceneSheet", [&] { state->scenes().requestRenameScene(id); },
         [&] { state->scenes().cancelRenameScene(); }},
        {"deleteSceneSheet", [&] { state->scenes().requestDeleteScene(id); },
         [&] { state->scenes().cancelDeleteScene(); }},
    };
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        for (const auto& sheet : sheets) {
            SCOPED_TRACE(std::string(sheet.sheet) + (dark ? " dark" : " light"));
            sheet.open();
            ASSERT_TRUE(sheetOpens(sheet.sheet));
            (void)harness.waitForStillPicture();
            QQuickItem* card = shownCard();
            QQuickItem* ticker = find("card:ticker");
            ASSERT_TRUE(card && ticker);
            const QRectF frame = testing::frameInWindow(card);
            const QRectF under = frame & testing::frameInWindow(ticker);
            ASSERT_GT(under.width() * under.height(), 2000) << "the ticker card lies under the sheet";
            const QImage over = harness.grab();

            ticker->setOpacity(0);
            EXPECT_TRUE(settled());
            const QImage bare = harness.grab();
            ticker->setOpacity(1);
            ASSERT_NE(over, bare) << "the card was not drawn";

            const auto through = testing::showThrough(over, bare, frame, card->property("radius").toReal());
            EXPECT_EQ(through.difference, 0)
                << through.pixels << " pixels of the sheet change with the card behind "
                << "it, by up to " << through.difference << " at " << through.at.x() << "," << through.at.y();
            const auto texts = testing::textsOnPlates(card, over, frame);
            const auto bareTexts = testing::textsOnPlates(card, bare, frame);
            EXPECT_GE(texts.size(), 4u) << "title, question, Cancel and the confirming button";
            ASSERT_EQ(texts.size(), bareTexts.size());
            for (std::size_t i = 0; i < texts.size(); ++i)
                EXPECT_GE(texts[i].ratio, std::min(4.5, bareTexts[i].ratio) - 0.01)
                    << '"' << texts[i].text << "\" reads at " << texts[i].ratio << ":1 over the picture, "
                    << bareTexts[i].ratio << ":1 without it";

            sheet.cancel();
            EXPECT_TRUE(sheetCloses(sheet.sheet));
        }
    }
}

// Each card's confirming button is its default: Return or Enter, with no
// control chosen first, answers as that button; Escape answers as Cancel.
TEST_F(ContentViewTest, ReturnPressesACardsConfirmingButtonAndEscapeCancels)
{
    settings->setTheme(Theme::garden);
    ASSERT_TRUE(show());
    struct Card {
        const char* sheet;
        std::function<void()> open;
        std::function<bool()> asking;
    };
    const Card cards[] = {
        {"deleteSceneSheet", [&] { state->scenes().requestDeleteScene(addScene("Doomed")); },
         [&] { return state->scenes().hasPendingDeleteScene(); }},
        {"resetModeSheet", [&] { state->page().requestModeReset(); },
         [&] { return state->page().showResetConfirmation(); }},
        {"applyVaseColorSheet", [&] { state->page().setShowGardenApplyVaseColorConfirmation(true); },
         [&] { return state->page().showGardenApplyVaseColorConfirmation(); }},
        {"resetAllGrowthSheet", [&] { state->page().setShowResetAllGrowthConfirmation(true); },
         [&] { return state->page().showResetAllGrowthConfirmation(); }},
    };
    for (const Card& card : cards) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(card.sheet) + " " + QKeySequence(key).toString().toStdString());
            const int scenes = library->sceneCount();
            card.open();
            ASSERT_TRUE(sheetOpens(card.sheet));
            QQuickItem* frame = shownCard();
            ASSERT_TRUE(frame);
            QSignalSpy confirmed(frame, SIGNAL(confirmed()));
            harness.type(key);
            EXPECT_TRUE(sheetCloses(card.sheet));
            EXPECT_FALSE(card.asking());
            EXPECT_EQ(confirmed.count(), key == Qt::Key_Escape ? 0 : 1);
            if (std::string(card.sheet) == "deleteSceneSheet")
                EXPECT_EQ(library->sceneCount(), key == Qt::Key_Escape ? scenes + 1 : scenes);
        }
    }
}

// The keyboard's mark on red, green and blue buttons stands out from the
// button's own fill and from what it covers: of the pixels on or around the
// control that change as it takes the focus, one contrasts 3:1 with the
// fill and one 3:1 with what was there before.
TEST_F(ContentViewTest, TheFocusMarkStandsOutFromRedGreenAndBlueFills)
{
    settings->setTheme(Theme::garden);
    // The lesser of the two strongest contrasts; `away` holds the keyboard
    // before.
    const auto markContrast = [&](QQuickItem* item, QQuickItem* away) {
        away->forceActiveFocus();
        EXPECT_TRUE(settled());
        const QImage before = harness.grab();
        item->forceActiveFocus();
        EXPECT_TRUE(settled());
        const QImage after = harness.grab();
        const qreal ratio = after.devicePixelRatio();
        const QColor fill = before.pixelColor((item->mapToScene({4, item->height() / 2}) * ratio).toPoint());
        const QRect around =
            QRectF(item->mapToScene({-5, -5}) * ratio, QSizeF(item->width() + 10, item->height() + 10) * ratio)
                .toRect()
                .intersected(after.rect());
        double withFill = 1, withBefore = 1;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                const QColor was = before.pixelColor(x, y), is = after.pixelColor(x, y);
                if (was == is)
                    continue;
                withFill = std::max(withFill, ui::SwatchEdge::contrastRatio(is, fill));
                withBefore = std::max(withBefore, ui::SwatchEdge::contrastRatio(is, was));
            }
        return std::min(withFill, withBefore);
    };
    const QString scene = addScene("Kept");
    struct Sheet {
        const char* name;
        std::function<void(bool)> open;
    };
    const Sheet sheets[] = {
        {"deleteSceneSheet",
         [&](bool on) { on ? state->scenes().requestDeleteScene(scene) : state->scenes().cancelDeleteScene(); }},
        {"resetModeSheet", [&](bool on) { on ? state->page().requestModeReset() : state->page().cancelModeReset(); }},
        {"applyVaseColorSheet", [&](bool on) { state->page().setShowGardenApplyVaseColorConfirmation(on); }},
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ASSERT_TRUE(show(dark));
        QQuickItem* power = find("powerButton");
        ASSERT_TRUE(power);
        EXPECT_GE(markContrast(power, harness.window()->contentItem()), 3.0) << "the green power button";
        for (const Sheet& sheet : sheets) {
            sheet.open(true);
            ASSERT_TRUE(sheetOpens(sheet.name));
            QQuickItem* frame = shownCard();
            ASSERT_TRUE(frame);
            EXPECT_GE(markContrast(findShown("confirmButton"), frame), 3.0) << sheet.name;
            sheet.open(false);
            EXPECT_TRUE(sheetCloses(sheet.name));
        }
    }
}

// A sheet opened from the keyboard hands the keyboard back when it closes:
// Tab goes on from the control that opened it, not from the window's top.
TEST_F(ContentViewTest, ClosingASheetGivesTheKeyboardBackToItsControl)
{
    settings->setTheme(Theme::contour);
    ASSERT_TRUE(show());
    QQuickItem* reset = find("resetThisMode");
    ASSERT_TRUE(reset);
    reset->forceActiveFocus();
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        harness.type(Qt::Key_Space);
        ASSERT_TRUE(state->page().showResetConfirmation());
        ASSERT_TRUE(sheetOpens("resetModeSheet"));
        if (answer == Qt::Key_Return) {
            // Tab round the card to its Cancel button, which Return presses.
            harness.type(Qt::Key_Tab);
            harness.type(Qt::Key_Tab);
        }
        harness.type(answer);
        EXPECT_TRUE(sheetCloses("resetModeSheet"));
        EXPECT_FALSE(state->page().showResetConfirmation());
        EXPECT_EQ(harness.window()->activeFocusItem(), reset) << answer;
    }
}

TEST_F(ContentViewTest, SettingsCardsOpenFromTheirState)
{
    settings->setTheme(Theme::garden);
    const std::tuple<const char*, const char*, std::function<void(bool)>> cards[] = {
        {"confirm-reset-mode", "resetModeSheet",
         [this](bool on) { on ? state->page().requestModeReset() : state->page().cancelModeReset(); }},
        {"confirm-apply-vase-color", "applyVaseColorSheet",
         [this](bool on) { state->page().setShowGardenApplyVaseColorConfirmation(on); }},
        {"confirm-reset-all-growth", "resetAllGrowthSheet",
         [this](bool on) { state->page().setShowResetAllGrowthConfirmation(on); }},
    };
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        for (const auto& [name, sheetName, open] : cards) {
            open(true);
            EXPECT_TRUE(sheetOpens(sheetName)) << name;
            shoot(name, dark);
            open(false);
            EXPECT_TRUE(sheetCloses(sheetName)) << name;
        }
    }
    // Cancel by click closes the card and runs nothing.
    GardenParameters garden = settings->garden();
    garden.instances.front().leafGrowthScale = 1.3f;
    settings->setGarden(garden);
    state->page().setShowResetAllGrowthConfirmation(true);
    ASSERT_TRUE(sheetOpens("resetAllGrowthSheet"));
    click(findShown("cancelButton"));
    EXPECT_TRUE(sheetCloses("resetAllGrowthSheet"));
    EXPECT_FALSE(state->page().showResetAllGrowthConfirmation());
    EXPECT_FLOAT_EQ(settings->garden().instances.front().leafGrowthScale, 1.3f);
}

// Each card asks in its own words, and its confirming button wears its
// colour: blue where the action is safe to undo, red where it is not.
TEST_F(ContentViewTest, EachCardAsksInItsWordsWithItsButtonsColour)
{
    settings->setTheme(Theme::magnetic);
    const QString scene = addScene("Say \"hi\"");
    const QColor blue = QColor::fromRgbF(0.20f, 0.56f, 0.78f);
    const QColor red = QColor::fromRgbF(0.80f, 0.24f, 0.24f);
    struct Card {
        const char* sheet;
        std::function<void(bool)> open;
        QString title;
        QString question;
        QString confirm;
        std::optional<QColor> fill; // none: the Delete card's own red button
    };
    const Card cards[] = {
        {"deleteSceneSheet",
         [&](bool on) { on ? state->scenes().requestDeleteScene(scene) : state->scenes().cancelDeleteScene(); },
         "Delete Scene", "Are you sure you want to delete \"Say \"hi\"\"?", "Delete", std::nullopt},
        {"renameSceneSheet",
         [&](bool on) { on ? state->scenes().requestRenameScene(scene) : state->scenes().cancelRenameScene(); },
         "Rename Scene", "Update the scene name shown in Scene Library.", "Save", blue},
        {"resetModeSheet", [&](bool on) { on ? state->page().requestModeReset() : state->page().cancelModeReset(); },
         "Reset Magnetic Field", "Are you sure you want to reset this mode to default values?", "Reset", red},
        {"applyVaseColorSheet", [&](bool on) { state->page().setShowGardenApplyVaseColorConfirmation(on); },
         "Apply Vase Color", "Apply selected vase color to every plant?", "Apply", blue},
        {"resetAllGrowthSheet", [&](bool on) { state->page().setShowResetAllGrowthConfirmation(on); },
         "Reset All Growth", "Reset leaf growth for every plant back to 1.0x?", "Reset", blue},
    };
    ASSERT_TRUE(show(false));
    for (const Card& card : cards) {
        SCOPED_TRACE(card.title.toStdString());
        card.open(true);
        ASSERT_TRUE(sheetOpens(card.sheet));
        QQuickItem* confirm = findShown("confirmButton");
        ASSERT_TRUE(confirm);
        QQuickItem* frame = shownCard();
        ASSERT_TRUE(frame);
        QQuickItem* title = findShownIn(frame, "cardTitle");
        QQuickItem* question = findShownIn(frame, "cardQuestion");
        ASSERT_TRUE(title && question);
        EXPECT_EQ(title->property("text").toString(), card.title);
        EXPECT_EQ(question->property("text").toString(), card.question);
        EXPECT_EQ(confirm->property("title").toString(), card.confirm);
        if (card.fill)
            EXPECT_EQ(confirm->property("color").value<QColor>().rgb(), card.fill->rgb());
        card.open(false);
        EXPECT_TRUE(sheetCloses(card.sheet));
    }
}

// The confirming button of each pill card in its colour, as drawn: blue for
// "Save", "Apply" and the growth "Reset", red for resetting the mode.
TEST_F(ContentViewTest, ConfirmingButtonsWearTheirColours)
{
    settings->setTheme(Theme::garden);
    const QString id = addScene("Old");
    const QColor blue = QColor::fromRgbF(0.2f, 0.56f, 0.78f);
    const QColor red = QColor::fromRgbF(0.8f, 0.24f, 0.24f);
    const std::tuple<const char*, const char*, std::function<void(bool)>, QColor> cards[] = {
        {"Rename Scene", "renameSceneSheet",
         [&](bool on) { on ? state->scenes().requestRenameScene(id) : state->scenes().cancelRenameScene(); }, blue},
        {"Apply Vase Color", "applyVaseColorSheet",
         [this](bool on) { state->page().setShowGardenApplyVaseColorConfirmation(on); }, blue},
        {"Reset All Growth", "resetAllGrowthSheet",
         [this](bool on) { state->page().setShowResetAllGrowthConfirmation(on); }, blue},
        {"Reset Garden", "resetModeSheet",
         [this](bool on) { on ? state->page().requestModeReset() : state->page().cancelModeReset(); }, red},
    };
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        for (const auto& [title, sheetName, open, colour] : cards) {
            open(true);
            // Opened: its fade has ended, so the pill is drawn at full strength.
            ASSERT_TRUE(sheetOpens(sheetName)) << title;
            QQuickItem* button = findShown("confirmButton");
            ASSERT_TRUE(button) << title;
            const QImage picture = harness.grab();
            // Inside the fill, clear of the rounded corners and the title.
            const QPointF at = button->mapToScene({4, button->height() / 2}) * picture.devicePixelRatio();
            const QColor drawn = picture.pixelColor(at.toPoint());
            EXPECT_LE(std::abs(drawn.red() - colour.red()), 2) << title << (dark ? " dark" : " light");
            EXPECT_LE(std::abs(drawn.green() - colour.green()), 2) << title << (dark ? " dark" : " light");
            EXPECT_LE(std::abs(drawn.blue() - colour.blue()), 2) << title << (dark ? " dark" : " light");
            open(false);
            EXPECT_TRUE(sheetCloses(sheetName)) << title;
        }
    }
}

TEST_F(ContentViewTest, FirstStartShowsTheGuideAndItTakesEveryClickOutsideItsCard)
{
    defaults->setBool("onboarding_completed_v3", false);
    open(); // a first start
    settings->setTheme(Theme::weather);
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        EXPECT_TRUE(state->onboarding().onboardingVisible());
        QQuickItem* card = find("onboardingCard");
        ASSERT_TRUE(card && card->isVisible());
        // The card holds the guide's own first step, not the stand-in that
        // shows while no step content can be made.
        QQuickItem* title = find("onboardingTitle");
        ASSERT_TRUE(title && title->isVisible());
        EXPECT_EQ(title->property("text").toString(), ui::WindowModels::onboardingGuide(state.get())->title());
        shoot("main-window-onboarding", dark);
    }
    // A click on a theme card seen through the spotlight does nothing.
    click(find("card:video"));
    click(find("powerButton"));
    EXPECT_EQ(settings->theme(), Theme::weather);
    EXPECT_TRUE(settings->isEnabled());
    click(find("onboardingSkip"));
    EXPECT_TRUE(state->onboarding().onboardingCompleted());
    // The guide fades out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find("onboardingOverlay")->isVisible(); }, 5000));
    click(find("card:video"), {150, 40});
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings->theme() == Theme::video; }, 5000));
}

// The guide holds the keyboard as it holds the mouse: it starts on its
// forward button, Tab and Shift+Tab go round the card's own buttons and never
// into the dimmed page, Space and Return press them, and once it ends Tab
// walks the page again.
TEST_F(ContentViewTest, TheGuideKeepsTheKeyboardOnItsCard)
{
    defaults->setBool("onboarding_completed_v3", false);
    open();
    ASSERT_TRUE(show());
    ASSERT_TRUE(state->onboarding().onboardingVisible());
    QQuickItem* card = find("onboardingCard");
    ASSERT_TRUE(card);
    const auto focusOnCard = [&] {
        QQuickItem* focused = harness.window()->activeFocusItem();
        return focused && card->isAncestorOf(focused);
    };
    const auto focusedName = [&] {
        QQuickItem* focused = harness.window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor(focusOnCard, 2000)) << "the guide came up without the keyboard";
    EXPECT_EQ(focusedName(), "onboardingNext");

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focused; // after the key
        int step;            // the guide's step after the key
    };
    const Step walk[] = {
        {Qt::Key_Tab, {}, "setBlackWallpaper", 0},
        {Qt::Key_Tab, {}, "onboardingSkip", 0},
        {Qt::Key_Tab, {}, "onboardingNext", 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, "onboardingSkip", 0},
        {Qt::Key_Tab, {}, "onboardingNext", 0},
        {Qt::Key_Space, {}, "onboardingNext", 1},
        {Qt::Key_Backtab, Qt::ShiftModifier, "onboardingBack", 1},
        {Qt::Key_Backtab, Qt::ShiftModifier, "onboardingSkip", 1},
        {Qt::Key_Backtab, Qt::ShiftModifier, "onboardingNext", 1},
        {Qt::Key_Return, {}, "onboardingNext", 2},
        {Qt::Key_Tab, {}, "onboardingSkip", 2},
        {Qt::Key_Tab, {}, "onboardingBack", 2},
        {Qt::Key_Space, {}, "onboardingBack", 1},
        // Back to the first step, whose card has no Back: the keyboard moves on
        // to Next.
        {Qt::Key_Space, {}, "onboardingNext", 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, "onboardingSkip", 0},
    };
    for (const Step& step : walk) {
        harness.type(step.key, step.modifiers);
        ASSERT_TRUE(settled());
        EXPECT_TRUE(focusOnCard()) << "the key " << QKeySequence(step.key).toString().toStdString()
                                   << " left the card for " << focusedName().toStdString();
        EXPECT_EQ(focusedName(), step.focused) << "after " << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(int(state->onboarding().onboardingStep()), step.step);
    }

    harness.type(Qt::Key_Space);
    EXPECT_TRUE(state->onboarding().onboardingCompleted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find("onboardingOverlay")->isVisible(); }, 5000));
    harness.type(Qt::Key_Tab);
    QQuickItem* focused = harness.window()->activeFocusItem();
    EXPECT_TRUE(focused && focused->isVisible() && !card->isAncestorOf(focused))
        << "Tab after the guide reached " << focusedName().toStdString();
}

// Escape leaves the guide as Skip does, from whichever of its buttons has
// the keyboard; keypad Enter presses a button as Return does.
TEST_F(ContentViewTest, EscapeLeavesTheGuideAndEnterPressesItsButtons)
{
    defaults->setBool("onboarding_completed_v3", false);
    open();
    ASSERT_TRUE(show());
    ASSERT_TRUE(state->onboarding().onboardingVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* focused = harness.window()->activeFocusItem();
            return focused && focused->objectName() == "onboardingNext";
        },
        2000));
    harness.type(Qt::Key_Enter);
    ASSERT_TRUE(settled());
    EXPECT_EQ(int(state->onboarding().onboardingStep()), 1);
    harness.type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(state->onboarding().onboardingCompleted());
    harness.type(Qt::Key_Escape);
    EXPECT_TRUE(state->onboarding().onboardingCompleted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find("onboardingOverlay")->isVisible(); }, 5000));
}

// The feedback form, another part's view, opens in its sheet; Escape or its
// own close button closes it and clears the flag.
TEST_F(ContentViewTest, FeedbackSheetOpensFromItsFlag)
{
    ASSERT_TRUE(show());
    state->page().setShowFeedbackSheet(true);
    QQuickItem* form = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* top = harness.window()->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* item) -> QQuickItem* {
            if (QString(item->metaObject()->className()).startsWith("FeedbackSheet") && item->isVisible())
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = search(child))
                    return found;
            return nullptr;
        };
        form = search(top);
        return form != nullptr;
    })) << "no feedback form shown";
    harness.type(Qt::Key_Escape);
    EXPECT_TRUE(sheetCloses("feedbackSheet"));
    EXPECT_FALSE(state->page().showFeedbackSheet());
}

// Five cards in their states side by side: ready, applying, applied, a
// liquid-glass scene with its tiles off, and one whose preview is gone
// (shown again once the file is back and the card reappears).
TEST_F(ContentViewTest, SceneCardsShowTheirStates)
{
    const QString ready = addScene("Harbour");
    const QString applying = addScene("Applying one");
    const QString applied = addScene("A very long scene name that does not fit on the card");
    ScenePayload glass = settings->captureScenePayload(Theme::liquidGlass);
    glass.bools["liquidGlassLensEnabled"] = true;
    glass.numbers["liquidGlassRefraction"] = 0.35f;
    glass.strings.erase("liquidGlassLensShape");
    glass.numbers.erase("liquidGlassLensSize");
    const QString lens = library->saveScene("Glass", Theme::liquidGlass, glass).value().toString(QUuid::WithoutBraces);
    const QString missing = addScene("No picture");
    const auto previewOf = [this](const QString& id) {
        for (const SceneRecord& scene : library->scenes())
            if (scene.id == QUuid(id))
                return QString::fromStdString(library->previewPath(scene)->string());
        return QString();
    };
    const QString missingPreview = previewOf(missing);
    ASSERT_TRUE(QFile::rename(missingPreview, missingPreview + ".away"));

    harness.context()->setContextProperty("testLibrary", library.get());
    for (const bool dark : {false, true}) {
        harness.setDark(dark);
        QQuickItem* row = harness.show(QStringLiteral(R"(import Halcyonite.Main
Row {
    spacing: 12
    property int renames: 0
    SceneCardView { card: SceneCardModel { sceneLibrary: testLibrary; sceneId: "%1" } onRenameRequested: parent.renames++ }
    SceneCardView { card: SceneCardModel { sceneLibrary: testLibrary; sceneId: "%2"; isApplying: true; isApplyEnabled: false; isActionEnabled: false } }
    SceneCardView { card: SceneCardModel { sceneLibrary: testLibrary; sceneId: "%3"; isApplied: true } }
    SceneCardView { card: SceneCardModel { sceneLibrary: testLibrary; sceneId: "%4"; isActionEnabled: false } onRenameRequested: parent.renames++ }
    SceneCardView { objectName: "missing"; card: SceneCardModel { sceneLibrary: testLibrary; sceneId: "%5" } }
})")
                                           .arg(ready, applying, applied, lens, missing)
                                           .toUtf8(),
                                       {1360, 280});
        ASSERT_TRUE(row);
        EXPECT_TRUE(settled());
        shoot("scene-card-states", dark);
    }
    QQuickItem* row = harness.root();
    const auto cards = row->childItems();
    ASSERT_EQ(cards.size(), 5);
    const auto in = [](QQuickItem* card, const char* name) { return QmlViewHarness::findIn(card, name); };
    EXPECT_EQ(in(cards[0], "applyTile")->property("title").toString(), "Apply");
    EXPECT_EQ(in(cards[1], "applyTile")->property("title").toString(), "Applying");
    EXPECT_EQ(in(cards[2], "applyTile")->property("title").toString(), "Applied");
    EXPECT_EQ(in(cards[3], "sceneDetail")->property("text").toString(), QString("R:0.350 \u00B7 circle 0.05"));
    EXPECT_FALSE(in(cards[0], "sceneDetail")->isVisible());

    click(in(cards[3], "renameTile")); // its tiles are off
    EXPECT_EQ(row->property("renames").toInt(), 0);
    click(in(cards[0], "renameTile"));
    EXPECT_EQ(row->property("renames").toInt(), 1);

    constexpr int imageReady = 1;
    EXPECT_EQ(in(cards[0], "scenePreview")->property("status").toInt(), imageReady);
    EXPECT_NE(in(cards[4], "scenePreview")->property("status").toInt(), imageReady);
    ASSERT_TRUE(QFile::rename(missingPreview + ".away", missingPreview));
    cards[4]->setVisible(false);
    cards[4]->setVisible(true);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return in(cards[4], "scenePreview")->property("status").toInt() == imageReady; }));
}

// In the window the scene library panel is handed the window's state, and
// with it the library, only once it is loaded, after its cards were made:
// a card that learns its library or its scene late still shows its picture.
TEST_F(ContentViewTest, ASceneCardGivenItsLibraryLateShowsItsPicture)
{
    const QString id = addScene("Harbour");
    harness.context()->setContextProperty("testLibrary", library.get());
    struct Case {
        const char* late; // the view's property handed in once the card is on screen
        const char* bindings;
        QVariant value;
    };
    const Case cases[] = {
        {"lateLibrary", "sceneLibrary: view.lateLibrary; sceneId: \"$id\"",
         QVariant::fromValue(static_cast<QObject*>(library.get()))},
        {"lateId", "sceneLibrary: testLibrary; sceneId: view.lateId", id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        QQuickItem* card = harness.show(QStringLiteral(R"(import QtQuick
import Halcyonite.Main
SceneCardView {
    id: view
    property QtObject lateLibrary: null
    property string lateId: ""
    card: SceneCardModel { %1 }
})")
                                            .arg(QString::fromLatin1(c.bindings).replace("$id", id))
                                            .toUtf8(),
                                        {280, 260});
        ASSERT_TRUE(card);
        ASSERT_TRUE(settled());
        QQuickItem* preview = QmlViewHarness::findIn(card, "scenePreview");
        constexpr int imageReady = 1;
        ASSERT_NE(preview->property("status").toInt(), imageReady) << "shown before it had a scene";
        card->setProperty(c.late, c.value);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->property("status").toInt() == imageReady; }, 5000))
            << "the picture never came";
    }
}

// Keyboard alone: Tab walks every theme's page, the scene library and the
// settings, and each stop is a shown control a screen reader can name.
TEST_F(ContentViewTest, EveryThemesPageIsWalkedByTabThroughNamedShownControls)
{
    settings->setTheme(Theme::contour);
    ASSERT_TRUE(show());
    for (const auto& theme : EnumTraits<Theme>::cases) {
        const std::string raw(theme.rawValue);
        SCOPED_TRACE(raw);
        settings->setTheme(theme.value);
        EXPECT_TRUE(settled());
        const test::Walk forward = test::walk(harness.window());
        EXPECT_GT(forward.stops.size(), 10u);
        EXPECT_TRUE(forward.faults.empty()) << raw << ":\n" << test::join(forward.faults);
        const auto missed = test::unreached(harness.window(), forward);
        EXPECT_TRUE(missed.empty()) << raw << ":\n" << test::join(missed);
    }
}

// The icon bar and the card strip are one Tab stop each, on the current
// theme; the arrows, Home and End move inside them, a tool tip goes with the
// icon the keyboard leaves, and the strip scrolls to the card reached.
TEST_F(ContentViewTest, TheIconBarAndTheCardsAreOneTabStopEachWalkedByArrows)
{
    settings->setTheme(Theme::contour);
    ASSERT_TRUE(show());
    const test::Walk forward = test::walk(harness.window());
    QStringList bar, cards;
    for (QQuickItem* stop : forward.stops) {
        if (stop->objectName().startsWith("iconBar:"))
            bar << stop->objectName();
        if (stop->objectName().startsWith("card:"))
            cards << stop->objectName();
    }
    EXPECT_EQ(bar, QStringList{"iconBar:contour"});
    EXPECT_EQ(cards, QStringList{"card:contour"});

    const auto focused = [&] { return harness.window()->activeFocusItem(); };
    const auto focusedName = [&] { return focused() ? focused()->objectName() : QString(); };
    find("iconBar:contour")->forceActiveFocus(Qt::TabFocusReason);
    harness.type(Qt::Key_Right);
    EXPECT_EQ(focusedName(), "iconBar:magnetic");
    EXPECT_TRUE(find("iconBar:magnetic")->property("showsTooltip").toBool());
    harness.type(Qt::Key_Home);
    EXPECT_EQ(focusedName(), "iconBar:video");
    EXPECT_FALSE(find("iconBar:magnetic")->property("showsTooltip").toBool()) << "an earlier stop's tool tip stays";
    harness.type(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "card:contour") << "Tab from the bar goes to the current theme's card";
    EXPECT_FALSE(find("iconBar:video")->property("showsTooltip").toBool()) << "the bar's tool tip stays";

    harness.type(Qt::Key_End);
    ASSERT_EQ(focusedName(), "card:net");
    const auto shown = [&](QQuickItem* card) {
        const double offset = strip()->offset();
        return card->x() >= offset && card->x() + card->width() <= offset + strip()->viewportWidth();
    };
    // The strip glides there.
    EXPECT_TRUE(test::processEventsUntil([&] { return shown(focused()); }, std::chrono::milliseconds(5000)))
        << strip()->offset();
    harness.type(Qt::Key_Home);
    EXPECT_EQ(focusedName(), "card:video");
    EXPECT_TRUE(test::processEventsUntil([&] { return shown(focused()); }, std::chrono::milliseconds(5000)))
        << strip()->offset();
    harness.type(Qt::Key_Right);
    EXPECT_EQ(focusedName(), "card:weather");
    // A theme chosen elsewhere brings its card into view.
    settings->setTheme(Theme::net);
    EXPECT_TRUE(test::processEventsUntil([&] { return shown(find("card:net")); }, std::chrono::milliseconds(5000)))
        << strip()->offset();
}

TEST_F(ContentViewTest, ShiftTabWalksTheSameStopsBackwards)
{
    settings->setTheme(Theme::net);
    ASSERT_TRUE(show());
    const test::Walk forward = test::walk(harness.window());
    const test::Walk backward = test::walk(harness.window(), true);
    ASSERT_FALSE(forward.stops.empty());
    std::vector<QQuickItem*> reversed(backward.stops.rbegin(), backward.stops.rend());
    // Both walks start from the window, so they end at each other's start.
    EXPECT_EQ(std::set<QQuickItem*>(forward.stops.begin(), forward.stops.end()),
              std::set<QQuickItem*>(reversed.begin(), reversed.end()));
}

TEST_F(ContentViewTest, TheOtherPagesAreWalkedByTabThroughNamedShownControls)
{
    addScene("Evening");
    settings->setTheme(Theme::contour);
    ASSERT_TRUE(show());
    const struct {
        const char* name;
        std::function<void()> open;
    } pages[] = {
        {"saved scenes", [&] { state->page().showPanel(Page::SceneLibrary); }},
        {"settings",
         [&] {
             state->page().showPanel(Page::Mode);
             state->page().toggleGlobalSettings();
         }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        page.open();
        EXPECT_TRUE(settled());
        const test::Walk forward = test::walk(harness.window());
        EXPECT_TRUE(forward.faults.empty()) << page.name << ":\n" << test::join(forward.faults);
        const auto missed = test::unreached(harness.window(), forward);
        EXPECT_TRUE(missed.empty()) << page.name << ":\n" << test::join(missed);
    }
}

// The text item under `item` that shows `text` on the screen now, if any.
QQuickItem* shownText(QQuickItem* item, const QString& text)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    if (item->property("text").toString() == text && item->metaObject()->indexOfProperty("font") >= 0)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = shownText(child, text))
            return found;
    return nullptr;
}

// What the platform's bridge tells the controls when a screen reader comes:
// they take their roles and actions, which say what a key should do. Told
// again for the controls made since; told the reader left at the end.
struct ScreenReader {
    ScreenReader() = default;
    ~ScreenReader() { QAccessible::setActive(false); }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;
    void comes() const { QAccessible::setActive(true); }
};

// A run that cannot draw the wallpaper (no OpenGL 4.5): the Wallpapers page
// opens with why and what would help, read by a screen reader as an alert;
// the power button shows the wallpaper stopped, says why and takes no
// press. The other pages keep their tops.
TEST_F(ContentViewTest, ARunThatCannotDrawTheWallpaperSaysWhyOnTheWallpapersPage)
{
    const QString reason = QStringLiteral("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)");
    const ScreenReader reader;
    ASSERT_TRUE(show());
    reader.comes();
    QQuickItem* notice = find("wallpaperUndrawableNotice");
    QQuickItem* power = find("powerButton");
    ASSERT_TRUE(notice && power);
    EXPECT_FALSE(notice->isVisible()) << "a wallpaper that is drawn needs no word";
    EXPECT_EQ(power->property("text").toString(), "Stop wallpaper");

    wallpaperStatus.setUndrawable(reason);
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show(dark));
        reader.comes();
        notice = find("wallpaperUndrawableNotice");
        power = find("powerButton");
        ASSERT_TRUE(notice && power);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_GT(notice->height(), 20);
        const QString text = find("wallpaperUndrawableNoticeText")->property("text").toString();
        EXPECT_TRUE(text.startsWith("The wallpaper can't be drawn: " + reason + ".")) << text.toStdString();
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(notice);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->role(), QAccessible::AlertMessage);
        EXPECT_EQ(heard->text(QAccessible::Name), text);
        // Above the cards, inside the window.
        EXPECT_LT(notice->mapToScene({0, 0}).y(), find("card:contour")->mapToScene({0, 0}).y());

        EXPECT_EQ(power->property("text").toString(), "Wallpaper not running");
        EXPECT_EQ(power->property("description").toString(), reason);
        EXPECT_FALSE(power->isEnabled());
        EXPECT_FALSE(power->property("on").toBool()) << "shown stopped while the setting says enabled";
        const QColor glyph = testing::QmlViewHarness::findIn(power, "powerGlyph")->property("color").value<QColor>();
        EXPECT_GT(glyph.redF(), 0.9);
        EXPECT_LT(glyph.greenF(), 0.3);
        // Hovered, it says why in a tool tip, as the screen reader hears it.
        const QString tip = "Wallpaper not running: " + reason;
        QTest::mouseMove(harness.window(), QPoint(5, 5));
        QTest::mouseMove(harness.window(), power->mapToScene({power->width() / 2, power->height() / 2}).toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownText(top(), tip) != nullptr; }, 10000))
            << "no tool tip reads " << tip.toStdString();
        if (QQuickItem* shown = shownText(top(), tip)) {
            const QRectF box = shown->mapRectToScene(shown->boundingRect());
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(harness.window()->size())).contains(box)) << "inside the window";
        }
        shoot("main-window-wallpaper-undrawable-tooltip", dark);
        click(power);
        EXPECT_TRUE(settings->isEnabled()) << "the button takes no press";
        QTest::mouseMove(harness.window(), QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownText(top(), tip) == nullptr; }, 10000)) << "gone off hover";
        shoot("main-window-wallpaper-undrawable", dark);

        state->page().showPanel(Page::SceneLibrary);
        EXPECT_TRUE(settled());
        EXPECT_FALSE(notice->isVisible()) << "said on the Wallpapers page";
        state->page().showPanel(Page::Mode);
        EXPECT_TRUE(settled());
    }
}

// Every control Tab reaches on the pages a screen reader user visits answers
// the keys that press it: Space runs its action, and on a push button Return
// and Enter do too. The page is put back as it was after each key (a press
// may open a sheet or a picker, leave the page, start recording a shortcut,
// or grey its button out for a moment, as Clear Image Cache does while it
// shows "Cleared").
TEST_F(ContentViewTest, EveryControlTabReachesAnswersSpaceAndAButtonReturnAndEnter)
{
    addScene("Evening");
    const ScreenReader reader;
    settings->setTheme(Theme::contour);
    ASSERT_TRUE(show());
    const auto page = [&](Theme theme, Page panel, bool global = false) {
        return [=, this] {
            settings->setTheme(theme);
            state->page().setSelectedPanel(panel);
            state->page().setShowGlobalSettings(global);
        };
    };
    // A sheet's controls are those Tab goes round inside it.
    const struct {
        const char* name;
        std::function<void()> open;
        const char* sheet = nullptr;
    } pages[] = {
        {"saved scenes", page(Theme::contour, Page::SceneLibrary)},
        {"ticker", page(Theme::ticker, Page::Mode)},
        {"garden", page(Theme::garden, Page::Mode)},
        {"math", page(Theme::math, Page::Mode)},
        {"dna", page(Theme::helix, Page::Mode)},
        {"settings", page(Theme::contour, Page::Mode, true)},
        {"feedback sheet", [&] { state->page().setShowFeedbackSheet(true); }, "feedbackSheet"},
        {"reset card", [&] { state->page().setShowResetConfirmation(true); }, "resetModeSheet"},
    };
    const auto closePopups = [&] {
        for (QObject* popup : top()->findChildren<QObject*>())
            if (popup->inherits("QQuickPopup") && popup->property("visible").toBool())
                QMetaObject::invokeMethod(popup, "close");
    };
    // A shortcut recorder a press set recording takes every key until
    // Escape, as it tells the person.
    const std::function<bool(QQuickItem*)> recording = [&](QQuickItem* item) {
        const auto* model = qvariant_cast<QObject*>(item->property("model"));
        if (model && model->property("isRecording").toBool())
            return true;
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.begin(), children.end(), recording);
    };
    const auto endRecording = [&] {
        if (recording(top()))
            harness.type(Qt::Key_Escape);
    };
    std::vector<std::string> faults;
    int pressed = 0;
    for (const auto& visited : pages) {
        SCOPED_TRACE(visited.name);
        const auto restore = [&] {
            endRecording();
            closePopups();
            EXPECT_TRUE(settled());
            visited.open();
            EXPECT_TRUE(visited.sheet ? sheetOpens(visited.sheet) : settled());
            reader.comes();
        };
        restore();
        // The stops as Tab finds them now; found again when a press made
        // the page anew (a card's press loads its theme's panel again).
        const auto collect = [&] {
            std::vector<QQuickItem*> found;
            if (visited.sheet)
                test::collectTabStops(qvariant_cast<QQuickItem*>(sheet(visited.sheet)->property("contentItem")), found);
            else
                found = test::walk(harness.window()).stops;
            return std::vector<QPointer<QQuickItem>>(found.begin(), found.end());
        };
        const auto current = [&](const QPointer<QQuickItem>& stop) {
            return stop && stop->window() == harness.window() && test::onScreen(stop);
        };
        std::vector<QPointer<QQuickItem>> stops = collect();
        ASSERT_FALSE(stops.empty());
        for (std::size_t at = 0; at < stops.size(); ++at) {
            if (!current(stops[at]))
                continue;
            const test::Actionable kind = test::actionable(stops[at]);
            if (!kind.acts)
                continue;
            const std::string what = std::string(visited.name) + ": " + test::describe(stops[at]).toStdString() + " "
                + test::accessibleName(stops[at]).toStdString();
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
                if (key != Qt::Key_Space && !kind.pushButton)
                    break;
                if (!current(stops[at]))
                    stops = collect();
                if (at >= stops.size() || !current(stops[at]))
                    break;
                // Held before the key: a press may take the control away.
                const QPointer<QQuickItem> pressedStop = stops[at];
                const std::string fault = test::keyFault(harness.window(), stops[at], key);
                ++pressed;
                if (!fault.empty())
                    faults.push_back(what + ": " + QKeySequence(key).toString().toStdString() + " " + fault);
                restore();
                // A button greyed out by its press comes back by itself
                // ("Cleared"); one its press left with nothing more to do
                // (a scene applied reads "Applied") has no more keys to take.
                if (!QTest::qWaitFor([&] { return !pressedStop || pressedStop->isEnabled(); }, 5000))
                    break;
            }
        }
        closePopups();
        EXPECT_TRUE(settled());
    }
    EXPECT_GT(pressed, 50);
    EXPECT_TRUE(faults.empty()) << test::join(faults);
}

// A page not shown is not in a screen reader's tree: under the Folder Icons
// and the settings page the reader meets none of the Wallpapers page's theme
// icons, cards or parameter sections (they were there, hidden, two thirds of
// the tree). Back on the Wallpapers page they are there again, with the
// cards' strip where it was left.
TEST_F(ContentViewTest, APageNotShownIsNotInAScreenReadersTree)
{
    const ScreenReader reader;
    reader.comes();
    settings->setTheme(Theme::contour);
    ASSERT_TRUE(show());
    // The objects a reader can reach from the window, by the bridge's own
    // parent-to-child walk.
    const auto heard = [&] {
        std::vector<QObject*> out;
        const std::function<void(QAccessibleInterface*, int)> visit = [&](QAccessibleInterface* in, int depth) {
            if (!in || depth > 64)
                return;
            out.push_back(in->object());
            for (int i = 0; i < in->childCount(); ++i)
                visit(in->child(i), depth + 1);
        };
        visit(QAccessible::queryAccessibleInterface(harness.window()), 0);
        return out;
    };
    const auto ofThePanelPage = [](QObject* object) {
        auto* item = qobject_cast<QQuickItem*>(object);
        for (; item; item = item->parentItem())
            if (item->objectName() == "panelPage")
                return true;
        return false;
    };
    const auto count = [&](const std::vector<QObject*>& objects) {
        return std::count_if(objects.begin(), objects.end(), ofThePanelPage);
    };
    const long onWallpapers = count(heard());
    EXPECT_GT(onWallpapers, 50) << "the Wallpapers page's icons, cards and sections are heard";
    // Scrolled along the strip, then away and back.
    ASSERT_TRUE(strip());
    strip()->scrollRight();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip()->offset() > 100 && !strip()->isAnimating(); }, 5000));
    const double left = strip()->offset();

    const struct {
        const char* name;
        std::function<void()> open;
    } pages[] = {
        {"folder icons", [&] { state->page().showPanel(Page::Folders); }},
        {"settings", [&] { state->page().setShowGlobalSettings(true); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        page.open();
        ASSERT_TRUE(settled());
        std::vector<std::string> hidden;
        for (QObject* object : heard())
            if (ofThePanelPage(object) && hidden.size() < 8)
                hidden.push_back(object->metaObject()->className() + std::string(" ") + object->objectName().toStdString());
        EXPECT_EQ(count(heard()), 0) << "of the Wallpapers page, in the tree though not shown:\n" << test::join(hidden);
        state->page().showPanel(Page::Mode);
        ASSERT_TRUE(settled());
        EXPECT_EQ(count(heard()), onWallpapers) << "back on the Wallpapers page";
        ASSERT_TRUE(strip());
        EXPECT_NEAR(strip()->offset(), left, 1.0) << "the cards' strip is where it was left";
    }
}

// With a screen reader there, the current theme's card and icon read as
// checked and the others not, while the bar and the cards stay one Tab stop
// each (the stop the current theme's); a reader's toggle on an icon chooses
// its theme, and the marks and the stops follow.
TEST_F(ContentViewTest, AReaderHearsTheCurrentThemesCardAndIconCheckedAndEachRowOneStop)
{
    const ScreenReader reader;
    settings->setTheme(Theme::contour);
    ASSERT_TRUE(show());
    reader.comes();
    const auto heard = [&](const char* name) {
        QQuickItem* item = find(name);
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    };
    const auto expectCurrent = [&](const char* theme) {
        for (const char* other : {"contour", "net", "weather"}) {
            SCOPED_TRACE(other);
            const bool current = QString::fromLatin1(other) == QString::fromLatin1(theme);
            for (const QString& name :
                 {"card:" + QString::fromLatin1(other), "iconBar:" + QString::fromLatin1(other)}) {
                QAccessibleInterface* control = heard(name.toLatin1().constData());
                ASSERT_TRUE(control) << name.toStdString();
                EXPECT_TRUE(control->state().checkable) << name.toStdString();
                EXPECT_EQ(control->state().checked, current) << name.toStdString();
                EXPECT_FALSE(control->state().selected) << name.toStdString();
            }
        }
        QStringList stops;
        for (QQuickItem* stop : test::walk(harness.window()).stops)
            if (stop->objectName().startsWith("card:") || stop->objectName().startsWith("iconBar:"))
                stops << stop->objectName();
        EXPECT_EQ(stops, (QStringList{QStringLiteral("iconBar:") + theme, QStringLiteral("card:") + theme}));
    };
    expectCurrent("contour");
    // A checked push button is read without its state; a radio button is
    // heard "selected", as the icons are.
    EXPECT_EQ(heard("card:contour")->role(), QAccessible::RadioButton);
    EXPECT_EQ(heard("iconBar:contour")->role(), QAccessible::RadioButton);

    QAccessibleInterface* net = heard("iconBar:net");
    ASSERT_TRUE(net && net->actionInterface());
    ASSERT_TRUE(net->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    net->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings->theme() == Theme::net; }, 5000))
        << "a reader's toggle on an icon chooses its theme";
    EXPECT_TRUE(settled());
    expectCurrent("net");
}

// The theme bar's icons and the theme cards take their focus marks: each
// must stand out (3:1) from the fill it is on and from the window around
// it, light and dark (FocusMarkMeasure.h). The icons draw their own, on
// the current icon's selected fill too. A card wears the shared two-tone
// ring round its cover, the picture a user sees: the current theme's card,
// which Tab reaches from the icon bar and which stands revealed already, so
// the focus moves nothing else round it. Its covers are those whose edges
// are hardest on the ring: near-black under the card's shade (the ring's
// black outer ring is as dark as the edge there, and its white inner ring
// parts the two), and the palest edge (the custom video's dusk blue).
TEST_F(ContentViewTest, TheThemeIconsAndCardsFocusMarksStandOut)
{
    struct Row {
        Theme current;
        const char* control;
    };
    const Row rows[] = {
        {Theme::weather, "iconBar:weather"}, {Theme::weather, "iconBar:net"},          {Theme::weather, "card:weather"},
        {Theme::helix, "card:helix"},        {Theme::liquidGlass, "card:liquidGlass"}, {Theme::smoke, "card:smoke"},
        {Theme::video, "card:video"},
    };
    settings->setTheme(Theme::weather);
    ASSERT_TRUE(show(false));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        settings->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
        for (const Row& row : rows) {
            settings->setTheme(row.current);
            expectFocusMarkStandsOut(row.control, dark);
        }
    }
}

// A card opened again after Tab moved the keyboard inside it and Escape
// closed it starts on its confirming button once more: Return confirms, and
// "Don't ask me again" stays as it was (the sheet's focus scope kept the
// control that last had the keyboard, and gave it back on the next opening).
TEST_F(ContentViewTest, AReopenedCardStartsOnItsConfirmingButton)
{
    settings->setTheme(Theme::garden);
    ASSERT_TRUE(show());
    const QString doomed = addScene("Harbour Dawn");
    struct Card {
        const char* sheet;
        std::function<void()> open;
        std::function<bool()> asking;
        const char* askFirst; // the stored choice to ask first, where the card has a switch
    };
    const Card cards[] = {
        {"deleteSceneSheet", [&] { state->scenes().requestDeleteScene(doomed); },
         [&] { return state->scenes().hasPendingDeleteScene(); }, "scene_delete_confirmation_enabled"},
        {"resetModeSheet", [&] { state->page().requestModeReset(); },
         [&] { return state->page().showResetConfirmation(); }, "mode_reset_confirmation_enabled"},
        {"applyVaseColorSheet", [&] { state->page().setShowGardenApplyVaseColorConfirmation(true); },
         [&] { return state->page().showGardenApplyVaseColorConfirmation(); }, nullptr},
        {"resetAllGrowthSheet", [&] { state->page().setShowResetAllGrowthConfirmation(true); },
         [&] { return state->page().showResetAllGrowthConfirmation(); }, nullptr},
    };
    for (const Card& card : cards) {
        SCOPED_TRACE(card.sheet);
        card.open();
        ASSERT_TRUE(sheetOpens(card.sheet));
        EXPECT_EQ(harness.window()->activeFocusItem(), findShown("confirmButton")) << "first opening";
        harness.type(Qt::Key_Tab);
        harness.type(Qt::Key_Escape);
        ASSERT_TRUE(sheetCloses(card.sheet));
        ASSERT_FALSE(card.asking());

        card.open();
        ASSERT_TRUE(sheetOpens(card.sheet));
        QQuickItem* focused = harness.window()->activeFocusItem();
        EXPECT_EQ(focused, findShown("confirmButton"))
            << "opened again on " << (focused ? focused->objectName().toStdString() : "nothing");
        QQuickItem* frame = shownCard();
        ASSERT_TRUE(frame);
        QSignalSpy confirmed(frame, SIGNAL(confirmed()));
        harness.type(Qt::Key_Return);
        EXPECT_EQ(confirmed.count(), 1);
        EXPECT_TRUE(sheetCloses(card.sheet));
        EXPECT_FALSE(card.asking());
        if (card.askFirst)
            EXPECT_NE(defaults->boolValue(card.askFirst), false) << "\"Don't ask me again\" was turned on";
    }
    EXPECT_EQ(library->sceneCount(), 0);
}

// A screen reader meets each card as one dialog, named by its title and
// described by its question, which it can also read as the card's text; no
// unnamed dialog stands round it. The feedback sheet comes up with the
// keyboard on its own named dialog.
TEST_F(ContentViewTest, AReaderHearsEachSheetsQuestion)
{
    const ScreenReader reader;
    reader.comes();
    settings->setTheme(Theme::garden);
    ASSERT_TRUE(show());
    const QString scene = addScene("Harbour Dawn");
    struct Card {
        const char* sheet;
        std::function<void(bool)> open;
        QString title;
        QString question;
    };
    const Card cards[] = {
        {"deleteSceneSheet",
         [&](bool on) { on ? state->scenes().requestDeleteScene(scene) : state->scenes().cancelDeleteScene(); },
         "Delete Scene", "Are you sure you want to delete \"Harbour Dawn\"?"},
        {"renameSceneSheet",
         [&](bool on) { on ? state->scenes().requestRenameScene(scene) : state->scenes().cancelRenameScene(); },
         "Rename Scene", "Update the scene name shown in Scene Library."},
        {"resetModeSheet", [&](bool on) { on ? state->page().requestModeReset() : state->page().cancelModeReset(); },
         "Reset Garden", "Are you sure you want to reset this mode to default values?"},
        {"applyVaseColorSheet", [&](bool on) { state->page().setShowGardenApplyVaseColorConfirmation(on); },
         "Apply Vase Color", "Apply selected vase color to every plant?"},
        {"resetAllGrowthSheet", [&](bool on) { state->page().setShowResetAllGrowthConfirmation(on); },
         "Reset All Growth", "Reset leaf growth for every plant back to 1.0x?"},
    };
    // Any unnamed dialog from `accessible` up to the window.
    const auto unnamedDialogAbove = [](QAccessibleInterface* accessible) {
        for (QAccessibleInterface* up = accessible->parent(); up; up = up->parent())
            if (up->role() == QAccessible::Dialog && up->text(QAccessible::Name).isEmpty())
                return true;
        return false;
    };
    const std::function<bool(QAccessibleInterface*, const QString&)> readsText = [&](QAccessibleInterface* in,
                                                                                     const QString& text) {
        for (int i = 0; i < in->childCount(); ++i) {
            QAccessibleInterface* child = in->child(i);
            if (!child)
                continue;
            if (child->role() == QAccessible::StaticText && child->text(QAccessible::Name) == text)
                return true;
            if (readsText(child, text))
                return true;
        }
        return false;
    };
    for (const Card& card : cards) {
        SCOPED_TRACE(card.sheet);
        card.open(true);
        ASSERT_TRUE(sheetOpens(card.sheet));
        QQuickItem* frame = shownCard();
        ASSERT_TRUE(frame);
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(frame);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->role(), QAccessible::Dialog);
        EXPECT_EQ(dialog->text(QAccessible::Name), card.title);
        EXPECT_EQ(dialog->text(QAccessible::Description), card.question);
        EXPECT_TRUE(readsText(dialog, card.question));
        EXPECT_FALSE(unnamedDialogAbove(dialog));
        card.open(false);
        EXPECT_TRUE(sheetCloses(card.sheet));
    }

    state->page().setShowFeedbackSheet(true);
    ASSERT_TRUE(sheetOpens("feedbackSheet"));
    QAccessibleInterface* focused = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* item = harness.window()->activeFocusItem();
        focused = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return focused && focused->role() == QAccessible::Dialog;
    })) << "the feedback sheet came up without the keyboard on its dialog";
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->text(QAccessible::Name), "Send Feedback");
    EXPECT_FALSE(unnamedDialogAbove(focused));
    harness.type(Qt::Key_Escape);
    EXPECT_TRUE(sheetCloses("feedbackSheet"));
}

// Escape ends the guide on a first start, when nothing had the keyboard
// before it: the keyboard goes to a shown control of the window, not to the
// hidden card, whose button no longer reads as focused.
TEST_F(ContentViewTest, EscapeFromTheGuideLeavesTheKeyboardOnAShownControl)
{
    const ScreenReader reader;
    reader.comes();
    defaults->setBool("onboarding_completed_v3", false);
    open();
    ASSERT_TRUE(show());
    ASSERT_TRUE(state->onboarding().onboardingVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* focused = harness.window()->activeFocusItem();
            return focused && focused->objectName() == "onboardingNext";
        },
        2000));
    QQuickItem* next = harness.window()->activeFocusItem();
    QQuickItem* overlay = find("onboardingOverlay");
    ASSERT_TRUE(overlay);
    harness.type(Qt::Key_Escape);
    EXPECT_TRUE(state->onboarding().onboardingCompleted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 5000));
    QQuickItem* focused = harness.window()->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->isVisible() && !overlay->isAncestorOf(focused) && focused->activeFocusOnTab())
        << "the keyboard went to " << focused->metaObject()->className() << " " << focused->objectName().toStdString();
    QAccessibleInterface* nextHeard = QAccessible::queryAccessibleInterface(next);
    ASSERT_TRUE(nextHeard);
    EXPECT_FALSE(nextHeard->state().focused) << "the hidden guide's button still reads as focused";
}

// Every card's title and badge stand out from the picture under them, the
// pictures shipped with the program (the title over Neon Wireframe's neon
// sign, the badge on the ticker's band text). Measured on the window's
// picture with the title hidden: the title's ink, as a card not chosen wears
// it (white at half strength) and as the chosen one does, against the
// brightest tenth of what lies under its lines contrasts 3:1 or more
// (WCAG's measure for large text); the badge's text against the brightest
// tenth of a band 8 points wide around it.
TEST_F(ContentViewTest, EveryCardsTitleAndBadgeStandOutFromItsPicture)
{
    ASSERT_TRUE(show(false));
    // The brightest tenth's first pixel among those of `area` outside `hole`.
    auto brightTenth = [](const QImage& image, QRect area, QRect hole = {}) {
        std::vector<std::pair<double, QRgb>> pixels;
        area &= image.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!hole.contains(x, y))
                    pixels.emplace_back(testing::relativeLuminance(image.pixel(x, y)), image.pixel(x, y));
        std::sort(pixels.begin(), pixels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return pixels.empty() ? QRgb(0) : pixels[pixels.size() * 9 / 10].second;
    };
    const qreal scale = harness.window()->effectiveDevicePixelRatio();
    auto inPicture = [&](QQuickItem* item, QSizeF size) {
        const QRectF r = item->mapRectToScene(QRectF(QPointF(), size));
        return QRect(QPoint(int(r.left() * scale), int(r.top() * scale)),
                     QPoint(int(r.right() * scale) - 1, int(r.bottom() * scale) - 1));
    };
    for (const auto& [theme, raw, name] : EnumTraits<Theme>::cases) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        settings->setTheme(theme);
        QQuickItem* card = nullptr;
        // The strip brings the current theme's card into sight.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                card = find(("card:" + std::string(rawValue(theme))).c_str());
                if (!card || !settled())
                    return false;
                const QRectF r = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
                return QRectF(QPointF(), harness.window()->size()).contains(r) && harness.waitForStillPicture(500);
            },
            20000));
        QQuickItem* title = findShownIn(card, "cardTitle");
        ASSERT_TRUE(title);
        title->setVisible(false);
        ASSERT_TRUE(settled());
        const QImage under = harness.grab();
        title->setVisible(true);
        const QRgb ground =
            brightTenth(under, inPicture(title, {title->property("contentWidth").toDouble(),
                                                 title->property("contentHeight").toDouble()}));
        const QRgb quiet = qRgb((255 + qRed(ground)) / 2, (255 + qGreen(ground)) / 2, (255 + qBlue(ground)) / 2);
        EXPECT_GE(testing::contrastRatio(quiet, ground), 3.0)
            << "the title of a card not chosen, over " << QColor(ground).name().toStdString();
        EXPECT_GE(testing::contrastRatio(qRgb(255, 255, 255), ground), 3.0)
            << "the chosen card's title, over " << QColor(ground).name().toStdString();

        QQuickItem* badge = findShownIn(card, "badge");
        if (!badge)
            continue;
        const QRect capsule = inPicture(badge, badge->size());
        const QRgb around = brightTenth(under, capsule.adjusted(-8 * scale, -8 * scale, 8 * scale, 8 * scale), capsule);
        const QRgb ink = badge->property("ink").value<QColor>().rgb();
        EXPECT_GE(testing::contrastRatio(ink, around), 3.0)
            << "the badge among " << QColor(around).name().toStdString();
    }
}

// Choosing a glyph item source leaves the row of sources where it stood
// under the pointer: what the choice brings or takes lies below it, so the
// page must not move (choosing "Emoji" made it jump). Also when the
// keyboard was on the outgoing source's picker (its popover closed gives
// the keyboard back to it): the picker goes with the choice, and the page
// jumped to where the keyboard fell.
TEST_F(ContentViewTest, ChoosingAGlyphItemSourceLeavesThePageWhereItWas)
{
    settings->setTheme(Theme::glyphs);
    ASSERT_TRUE(show(true, {980, 640}));
    QQuickItem* page = find("panelPage");
    ASSERT_TRUE(page);
    const struct {
        const char* from;
        const char* to;
        const char* keyboardOn; // the control holding the keyboard as the choice is made, if any
    } choices[] = {{"shape", "emoji", nullptr},
                   {"sfSymbol", "emoji", nullptr},
                   {"letter", "emoji", nullptr},
                   {"emoji", "shape", nullptr},
                   {"sfSymbol", "emoji", "glyphSymbolPicker"},
                   {"letter", "emoji", "glyphLetterPicker"},
                   {"emoji", "sfSymbol", "glyphEmojiPicker"}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(std::string(choice.from) + " to " + choice.to + " with the keyboard on "
                     + (choice.keyboardOn ? choice.keyboardOn : "nothing there"));
        click(find((std::string("segment_") + choice.from).c_str()));
        ASSERT_TRUE(settled() && harness.waitForStillPicture());
        if (choice.keyboardOn) {
            QQuickItem* picker = find(choice.keyboardOn);
            ASSERT_TRUE(picker);
            picker->forceActiveFocus(Qt::PopupFocusReason);
            ASSERT_TRUE(picker->hasActiveFocus());
        }
        QQuickItem* target = find((std::string("segment_") + choice.to).c_str());
        ASSERT_TRUE(target);
        // The row of sources a third of the way down the page.
        const double rowInContent = target->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        page->setProperty("contentY", std::max(0.0, rowInContent - page->height() / 3));
        ASSERT_TRUE(settled() && harness.waitForStillPicture());
        const double before = target->mapToScene(QPointF()).y();
        click(target);
        ASSERT_TRUE(settled() && harness.waitForStillPicture());
        EXPECT_TRUE(target->property("checked").toBool());
        EXPECT_NEAR(target->mapToScene(QPointF()).y(), before, 0.5) << "the page moved";
    }
}

// A page tab clicked takes the keyboard from the tab that had it (the
// guide, closed by the mouse, leaves it on the first one) and neither wears
// the keyboard's mark: a mark left on the tab before made two tabs look
// chosen. The keyboard's own way in still marks a tab.
TEST_F(ContentViewTest, AClickedPageTabTakesTheKeyboardAndNoTabKeepsTheMark)
{
    ASSERT_TRUE(show());
    auto marked = [](QQuickItem* tab) {
        for (QQuickItem* child : tab->childItems())
            if (QString::fromLatin1(child->metaObject()->className()).startsWith("FocusRing"))
                return child->isVisible();
        ADD_FAILURE() << "no focus ring on " << tab->objectName().toStdString();
        return false;
    };
    QQuickItem* wallpapers = find("page:Wallpapers");
    QQuickItem* scenes = find("page:Saved Scenes");
    ASSERT_TRUE(wallpapers && scenes);
    wallpapers->forceActiveFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(marked(wallpapers));
    click(scenes);
    EXPECT_EQ(state->page().selectedPanel(), Page::SceneLibrary);
    EXPECT_EQ(harness.window()->activeFocusItem(), scenes);
    EXPECT_FALSE(marked(wallpapers)) << "the tab not chosen keeps the mark";
    EXPECT_FALSE(marked(scenes)) << "a click marks the tab as the keyboard does";
    // The click that also raised the window: the focus handed back to the
    // tab as the window comes to the front.
    harness.window()->contentItem()->forceActiveFocus();
    scenes->forceActiveFocus(Qt::ActiveWindowFocusReason);
    ASSERT_EQ(harness.window()->activeFocusItem(), scenes);
    EXPECT_FALSE(marked(scenes)) << "the click that raised the window marks the tab";
    harness.type(Qt::Key_Backtab);
    EXPECT_EQ(harness.window()->activeFocusItem(), find("page:Folder Icons"));
    EXPECT_TRUE(marked(find("page:Folder Icons"))) << "a tab reached by the keyboard is marked";
}

} // namespace
} // namespace halcyonite
