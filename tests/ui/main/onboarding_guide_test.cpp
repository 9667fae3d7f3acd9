// The guide card's content over real stores on a temporary home: the
// per-step table, Skip, the black-wallpaper row with a stand-in for the
// desktop, and the card clicked through under the test X server.

#include "MainWindowFixture.h"

#include "artwork/FolderIconManager.h"
#include "artwork/FoldersPageModel.h"
#include "ui/QmlViewHarness.h"
#include "ui/main/OnboardingGuide.h"
#include "ui/main/WindowModels.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_MainPlugin)

namespace halcyonite {
namespace {

using testing::QmlViewHarness;
using Page = ui::WindowPageState::PanelSelection;
using Step = ui::OnboardingState::OnboardingStep;

const QString appliedLine = "Applied. You can still change wallpaper anytime from your desktop settings.";
const QString manualLine = "Couldn\u2019t apply automatically. Use desktop right-click > Change Wallpaper.";

class OnboardingGuideTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        test::MainWindowFixture::SetUp();
        guide = ui::WindowModels::onboardingGuide(state.get());
    }
    ui::OnboardingGuide* guide = nullptr;
};

TEST_F(OnboardingGuideTest, EachStep)
{
    struct Row {
        QString counter, title;
        bool back;
        QString next;
        Page page;
    };
    const std::vector<Row> rows{
        {"1/6", "Recommended Wallpaper Setup", false, "Next", Page::Mode},
        {"2/6", "Tray Icon Control", true, "Next", Page::Mode},
        {"3/6", "Scene Library Starter Packs", true, "Next", Page::SceneLibrary},
        {"4/6", "Build and Save Your Own Scenes", true, "Next", Page::Mode},
        {"5/6", "Custom Folder Icons", true, "Next", Page::Folders},
        {"6/6", "Autopilot by Theme", true, "Finish", Page::Mode},
    };
    state->onboarding().setOnboardingStep(Step::Wallpaper);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        EXPECT_EQ(guide->counterText(), row.counter);
        EXPECT_EQ(guide->title(), row.title);
        EXPECT_EQ(guide->spokenStep(), row.title + ", step " + QString(row.counter).replace(u'/', " of "));
        EXPECT_EQ(guide->showsBack(), row.back);
        EXPECT_EQ(guide->nextTitle(), row.next);
        EXPECT_EQ(state->page().selectedPanel(), row.page);
        EXPECT_EQ(guide->showsWallpaperRow(), i == 0);
        EXPECT_EQ(guide->bullets().isEmpty(), i != 0);
        EXPECT_EQ(guide->text().isEmpty(), i == 0);
        EXPECT_EQ(defaults->integerValue("onboarding_current_step_v4").value_or(-1), int(i));
        if (i + 1 < rows.size())
            guide->next();
    }
    guide->back();
    EXPECT_EQ(guide->counterText(), "5/6");
}

// The folder-icons step shows the Folder Icons page; without a download
// server that page cannot fetch a picture, and the step says so.
TEST_F(OnboardingGuideTest, TheFolderIconsStepSaysWhenNoServerIsSet)
{
    const QString promise = "Replace default folder icons with artisan-crafted designs. Click the folder button on any "
                            "card to apply.";
    QTemporaryDir dir;
    state->onboarding().setOnboardingStep(Step::FolderIcons);
    ASSERT_EQ(state->page().selectedPanel(), Page::Folders);
    for (const QString base : {QString(), QStringLiteral("https://127.0.0.1:9")}) {
        SCOPED_TRACE(base.toStdString());
        DownloadServer server;
        server.applicationSupport = dir.path().toStdString();
        server.baseUrl = base;
        FolderIconManager manager(server);
        FolderIconServices::install({&manager, nullptr, nullptr, {}});
        const QString text = guide->text();
        if (base.isEmpty()) {
            // The card sits over the page's notice: it says how to set one
            // itself, not that the page does.
            EXPECT_TRUE(text.startsWith(promise + " No download server is set")) << text.toStdString();
            EXPECT_TRUE(text.contains(" --download-server https://")) << text.toStdString();
            EXPECT_FALSE(text.contains("the page says")) << text.toStdString();
        } else {
            EXPECT_EQ(text, promise);
        }
        FolderIconServices::install({});
    }
}

TEST_F(OnboardingGuideTest, SkipEndsTheGuideForGood)
{
    state->onboarding().setOnboardingStep(Step::SceneLibrary);
    state->onboarding().setOnboardingVisible(true);
    guide->skip();
    EXPECT_FALSE(state->onboarding().onboardingVisible());
    EXPECT_TRUE(defaults->boolValue("onboarding_completed_v3").value_or(false));
    EXPECT_EQ(defaults->integerValue("onboarding_current_step_v4").value_or(-1), 0);
    open();
    state->handleWindowAppear();
    EXPECT_FALSE(state->onboarding().onboardingVisible()) << "the next opening shows no guide";
}

TEST_F(OnboardingGuideTest, WallpaperLineSurvivesStepsAndEndsWithTheGuide)
{
    int calls = 0;
    bool succeeds = false;
    guide->setWallpaperAction([&] {
        ++calls;
        return succeeds;
    });
    state->onboarding().setOnboardingStep(Step::Wallpaper);
    guide->applyWallpaper();
    EXPECT_EQ(guide->wallpaperStatus(), manualLine);
    succeeds = true;
    guide->applyWallpaper();
    EXPECT_EQ(guide->wallpaperStatus(), appliedLine);
    EXPECT_EQ(calls, 2);
    guide->next();
    guide->back();
    EXPECT_EQ(guide->wallpaperStatus(), appliedLine);
    guide->skip();
    EXPECT_EQ(guide->wallpaperStatus(), "");
}

TEST_F(OnboardingGuideTest, WithoutADesktopActionTheManualWayIsShown)
{
    guide->applyWallpaper();
    EXPECT_EQ(guide->wallpaperStatus(), manualLine);
}

TEST_F(OnboardingGuideTest, FinishingRestoresTheRememberedTheme)
{
    settings->setTheme(Theme::contour);
    state->onboarding().setPreOnboardingTheme("garden");
    state->onboarding().setOnboardingStep(Step::AutoPilot);
    guide->next();
    EXPECT_EQ(settings->theme(), Theme::garden);
    EXPECT_TRUE(state->onboarding().onboardingCompleted());
}

TEST_F(OnboardingGuideTest, ClickedThroughOnTheCard)
{
    int calls = 0;
    guide->setWallpaperAction([&] {
        ++calls;
        return true;
    });
    settings->setTheme(Theme::contour);
    state->onboarding().setPreOnboardingTheme("tide");
    state->onboarding().setOnboardingStep(Step::Wallpaper);
    state->onboarding().setOnboardingVisible(true);
    QmlViewHarness harness;
    harness.context()->setContextProperty("testWindowState", state.get());
    for (const bool dark : {false, true}) {
        settings->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
        harness.setDark(dark);
        ASSERT_TRUE(harness.show("import Halcyonite.Main\nRectangle { width: 420; height: 280; radius: 16; "
                                 "color: Appearance.surface(0.98, 0.1)\n"
                                 "  OnboardingStepContent { x: 20; y: 20; width: 380; windowState: testWindowState } }",
                                 {452, 312}));
        ASSERT_TRUE(harness.waitForFrame()); // laid out before it is clicked
        if (!dark)
            QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                              QmlViewHarness::centreOf(harness.find("setBlackWallpaper")));
        EXPECT_TRUE(harness.waitForFrame()); // the status line laid out
        testing::saveScreenshot(harness.grab(), "onboarding-wallpaper", dark);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(harness.find("onboardingWallpaperStatus")->property("text").toString(), appliedLine);

    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                          QmlViewHarness::centreOf(harness.find("onboardingNext")));
        // The next step laid out, so the next click finds its button.
        ASSERT_TRUE(harness.waitForFrame());
        if (i == 2) {
            for (const bool dark : {false, true}) {
                harness.setDark(dark);
                EXPECT_TRUE(harness.waitForFrame());
                testing::saveScreenshot(harness.grab(), "onboarding-scenes", dark);
            }
        }
    }
    EXPECT_EQ(harness.find("onboardingCounter")->property("text").toString(), "6/6");
    EXPECT_EQ(harness.find("onboardingNext")->property("title").toString(), "Finish");
    // The button that keeps the keyboard says where the guide is, so a
    // reader hears each step change.
    EXPECT_EQ(harness.find("onboardingNext")->property("description").toString(),
              "Autopilot by Theme, step 6 of 6");
    // And each step change is said as a notice (Qt 6.4 cannot tell a reader
    // the new text of a description).
    QQuickItem* notice = harness.find("stepNotice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->property("words").toString(), "Autopilot by Theme, step 6 of 6");
    EXPECT_TRUE(notice->isVisible());
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(harness.find("onboardingNext")));
    EXPECT_TRUE(state->onboarding().onboardingCompleted());
    EXPECT_FALSE(state->onboarding().onboardingVisible());
    EXPECT_EQ(settings->theme(), Theme::tide);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// A run that cannot draw the wallpaper: the card opens over the Wallpapers
// page's notice, so its first step says it again, whole, as soon as it is
// known (the engine is made with the guide already up); the later steps,
// on other pages, do not.
TEST_F(OnboardingGuideTest, TheFirstStepRepeatsWhyTheWallpaperCantBeDrawn)
{
    state->onboarding().setOnboardingStep(Step::Wallpaper);
    state->onboarding().setOnboardingVisible(true);
    QmlViewHarness harness;
    harness.context()->setContextProperty("testWindowState", state.get());
    const auto showCard = [&](bool dark) {
        settings->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
        harness.setDark(dark);
        return harness.show("import Halcyonite.Main\nRectangle { width: 420; height: 420; radius: 16; "
                            "color: Appearance.surface(0.98, 0.1)\n"
                            "  OnboardingStepContent { x: 20; y: 20; width: 380; windowState: testWindowState } }",
                            {452, 452})
            && harness.waitForFrame();
    };
    ASSERT_TRUE(showCard(false));
    EXPECT_FALSE(harness.find("onboardingWallpaperNotice")->isVisible()) << "a wallpaper that is drawn needs no word";

    QSignalSpy changed(guide, &ui::OnboardingGuide::changed);
    wallpaperStatus.setUndrawable(QStringLiteral("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(guide->wallpaperNotice(), wallpaperStatus.notice());
    QQuickItem* notice = harness.find("onboardingWallpaperNotice");
    ASSERT_TRUE(harness.waitForFrame());
    EXPECT_TRUE(notice->isVisible()) << "said on the card already up";
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(showCard(dark));
        notice = harness.find("onboardingWallpaperNotice");
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(harness.find("onboardingWallpaperNoticeText")->property("text").toString(),
                  wallpaperStatus.notice());
        // Above the step's own words, inside the card.
        EXPECT_LT(notice->mapToScene({0, 0}).y(), harness.find("setBlackWallpaper")->mapToScene({0, 0}).y());
        QQuickItem* next = harness.find("onboardingNext");
        EXPECT_LE(notice->mapToScene({notice->width(), 0}).x(), next->mapToScene({next->width(), 0}).x() + 0.5);
        testing::saveScreenshot(harness.grab(), "onboarding-wallpaper-undrawable", dark);
    }

    guide->next();
    ASSERT_TRUE(harness.waitForFrame());
    EXPECT_EQ(guide->wallpaperNotice(), "");
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

// The ring round the spotlighted region glows: just outside it the dimmed
// window is lighter than further out, over one plain background.
TEST_F(OnboardingGuideTest, TheSpotlightRingGlows)
{
    state->onboarding().setOnboardingCompleted(false);
    state->onboarding().setOnboardingStep(Step::Wallpaper);
    state->onboarding().setOnboardingVisible(true);
    QmlViewHarness harness;
    harness.context()->setContextProperty("testWindowState", state.get());
    for (const bool dark : {false, true}) {
        harness.setDark(dark);
        QQuickItem* overlay = harness.show(
            "import Halcyonite.Main\nOnboardingOverlay { width: 800; height: 600; windowState: testWindowState; "
            "targetRect: function(target) { return Qt.rect(440, 380, 240, 120) } }",
            {832, 632});
        ASSERT_TRUE(overlay);
        // The card glides and the overlay fades in: photographed at rest.
        ASSERT_TRUE(harness.waitForStillPicture());
        const QRectF ring = overlay->property("highlight").toRectF();
        ASSERT_FALSE(ring.isEmpty());
        const QImage picture = harness.grab();
        const auto lightness = [&](QPointF local) {
            return picture.pixelColor((overlay->mapToScene(local) * picture.devicePixelRatio()).toPoint()).lightness();
        };
        // Left of the ring, at its middle height: 3 points out (clear of the
        // line itself) and 40 out; without a glow the two are the same dim.
        const double middle = ring.center().y();
        EXPECT_GT(lightness({ring.left() - 3, middle}), lightness({ring.left() - 40, middle}))
            << (dark ? "dark" : "light");
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
} // namespace halcyonite
