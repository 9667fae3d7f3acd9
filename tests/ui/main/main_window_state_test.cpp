#include "MainWindowFixture.h"

#include "support/ModelContract.h"
#include "support/XTestKeyboard.h"
#include "ui/main/ThemeSectionsModel.h"

#include <QSignalSpy>

#include <filesystem>

namespace halcyonite {
namespace {

using ui::MainWindowState;
using Step = MainWindowState::OnboardingStep;
using Page = MainWindowState::PanelSelection;

class MainWindowStateTest : public test::MainWindowFixture {};

TEST_F(MainWindowStateTest, AFreshInstallationStartsOnWallpapersAskingBeforeEverything)
{
    EXPECT_EQ(state->selectedPanel(), Page::Mode);
    EXPECT_FALSE(state->showGlobalSettings());
    EXPECT_TRUE(state->sceneDeleteConfirmationEnabled());
    EXPECT_TRUE(state->modeResetConfirmationEnabled());
    EXPECT_FALSE(state->warningDismissedUnlimitedFPS());
    EXPECT_FALSE(state->warningDismissedRainSplash());
    EXPECT_FALSE(state->gardenPopularBadgeDismissed());
    EXPECT_FALSE(state->asciiPopularBadgeDismissed());
    EXPECT_FALSE(state->glyphPopularBadgeDismissed());
    EXPECT_FALSE(state->spacePopularBadgeDismissed());
    EXPECT_FALSE(state->liquidGlassPopularBadgeDismissed());
    EXPECT_FALSE(state->onboardingCompleted());
    EXPECT_EQ(state->onboardingCurrentStepRawValue(), 0);
    EXPECT_EQ(state->onboardingStep(), Step::Wallpaper);
    EXPECT_FALSE(state->onboardingVisible());

    // The guide starts at its first step when the window comes up.
    state->handleWindowAppear();
    EXPECT_TRUE(state->onboardingVisible());
    EXPECT_EQ(state->onboardingStep(), Step::Wallpaper);
    EXPECT_EQ(state->selectedPanel(), Page::Mode);
}

TEST_F(MainWindowStateTest, StoredFlagsAreWrittenAtOnceAndReadBackOnTheNextLaunch)
{
    state->setSceneDeleteConfirmationEnabled(false);
    state->setAsciiPopularBadgeDismissed(true);
    state->setOnboardingCompleted(true);
    EXPECT_EQ(defaults->boolValue("scene_delete_confirmation_enabled"), false);
    EXPECT_EQ(defaults->boolValue("ascii_popular_badge_dismissed"), true);
    EXPECT_EQ(defaults->boolValue("onboarding_completed_v3"), true);
    ASSERT_TRUE(defaults->synchronize());

    open();
    EXPECT_FALSE(state->sceneDeleteConfirmationEnabled());
    EXPECT_TRUE(state->asciiPopularBadgeDismissed());
    EXPECT_TRUE(state->onboardingCompleted());
    EXPECT_TRUE(state->modeResetConfirmationEnabled()) << "untouched keys keep their defaults";
}

TEST_F(MainWindowStateTest, EachStepHasItsTargetAndPage)
{
    struct Row {
        Step step;
        MainWindowState::OnboardingTarget target;
        std::optional<Page> page;
    };
    using T = MainWindowState::OnboardingTarget;
    const Row rows[] = {
        {Step::Wallpaper, T::ThemeSidebar, std::nullopt},
        {Step::MenuBar, T::MenuBarReference, std::nullopt},
        {Step::SceneLibrary, T::SceneLibraryPanel, Page::SceneLibrary},
        {Step::Scenes, T::SceneControls, Page::Mode},
        {Step::FolderIcons, T::FolderIconsPanel, Page::Folders},
        {Step::AutoPilot, T::AutoPilotControls, Page::Mode},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.step));
        EXPECT_EQ(MainWindowState::onboardingTarget(row.step), row.target);
        // Moving the guide stores the step before the page follows; steps
        // without a page leave the user where they are.
        state->setSelectedPanel(Page::SceneLibrary);
        state->setOnboardingStep(row.step);
        EXPECT_EQ(defaults->integerValue("onboarding_current_step_v4"), static_cast<int>(row.step));
        EXPECT_EQ(state->selectedPanel(), row.page.value_or(Page::SceneLibrary));
    }
}

TEST_F(MainWindowStateTest, AStoredStepOutsideTheGuideIsClamped)
{
    const std::pair<std::int64_t, Step> cases[] = {{9, Step::AutoPilot}, {-3, Step::Wallpaper}, {3, Step::Scenes}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        defaults->setInteger("onboarding_current_step_v4", stored);
        open();
        state->setSelectedPanel(Page::SceneLibrary);
        state->handleWindowAppear();
        EXPECT_EQ(state->onboardingStep(), expected);
        EXPECT_TRUE(state->onboardingVisible());
    }
    EXPECT_EQ(state->selectedPanel(), Page::Mode) << "the scenes step shows the Wallpapers page";
}

TEST_F(MainWindowStateTest, AFinishedGuideIsNeverTouchedAgain)
{
    defaults->setBool("onboarding_completed_v3", true);
    defaults->setInteger("onboarding_current_step_v4", 4);
    open();
    QSignalSpy stepChanges(state.get(), &MainWindowState::onboardingStepChanged);
    state->handleWindowAppear();
    EXPECT_EQ(stepChanges.count(), 0);
    EXPECT_FALSE(state->onboardingVisible());
    EXPECT_EQ(state->selectedPanel(), Page::Mode);
}

TEST_F(MainWindowStateTest, FinishingTheGuideStoresStepZeroAndBringsBackTheTheme)
{
    settings->setTheme(Theme::contour);
    state->setPreOnboardingTheme("net");
    state->setOnboardingStep(Step::FolderIcons);
    state->setOnboardingVisible(true);
    state->finishOnboarding();
    EXPECT_FALSE(state->onboardingVisible());
    EXPECT_EQ(defaults->boolValue("onboarding_completed_v3"), true);
    EXPECT_EQ(defaults->integerValue("onboarding_current_step_v4"), 0);
    EXPECT_EQ(settings->theme(), Theme::net);
    EXPECT_TRUE(state->preOnboardingTheme().isEmpty());
}

TEST_F(MainWindowStateTest, TheAppearanceSwitchStoresTheChoiceAndRecoloursEverything)
{
    settings->setUiAppearanceMode(UIAppearanceMode::dark);
    QSignalSpy recolour(state.get(), &MainWindowState::appearanceChanged);
    EXPECT_FALSE(state->isLightAppearance());
    state->setLightAppearance(true);
    EXPECT_TRUE(state->isLightAppearance());
    EXPECT_EQ(recolour.count(), 1);
    EXPECT_EQ(defaults->stringValue("ui_appearance_mode"), "light");
}

TEST_F(MainWindowStateTest, PageButtonsAndTheGearShareTheDetailArea)
{
    state->showPanel(Page::Folders);
    state->toggleGlobalSettings();
    EXPECT_TRUE(state->showGlobalSettings());
    state->showPanel(Page::Mode); // a page button closes the settings page
    EXPECT_FALSE(state->showGlobalSettings());
    EXPECT_EQ(state->selectedPanel(), Page::Mode);
    state->showPanel(Page::SceneLibrary);
    state->toggleGlobalSettings();
    state->toggleGlobalSettings(); // the gear again returns to the page before
    EXPECT_EQ(state->selectedPanel(), Page::SceneLibrary);
}

// Each tap flips the wallpaper once (the store's setter publishes the
// snapshot: one rebuild, not two) and schedules its own release.
TEST_F(MainWindowStateTest, PowerFlipsTheWallpaperOnceAndReleasesThePress)
{
    ASSERT_TRUE(settings->isEnabled());
    QSignalSpy flips(settings.get(), &SettingsStore::isEnabledChanged);
    state->togglePower();
    EXPECT_TRUE(state->isPowerButtonPressed());
    EXPECT_FALSE(settings->isEnabled());
    EXPECT_FALSE(settings->latestSnapshot()->isEnabled);
    state->togglePower();
    EXPECT_TRUE(settings->latestSnapshot()->isEnabled);
    EXPECT_EQ(flips.count(), 2);
    ASSERT_TRUE(test::processEventsUntil([&] { return !state->isPowerButtonPressed(); }));
}

TEST_F(MainWindowStateTest, SelectingAThemeClosesSettingsAndSyncsTheEditedInstance)
{
    HelixParameters helix = settings->helix();
    helix.selectedInstanceIndex = 2;
    settings->setHelix(helix);
    state->setShowGlobalSettings(true);
    state->selectTheme("helix");
    EXPECT_FALSE(state->showGlobalSettings());
    EXPECT_EQ(settings->theme(), Theme::helix);
    EXPECT_EQ(state->selectedHelixInstanceIndex(), 2);
    state->setSelectedHelixInstanceIndex(0);
    state->selectTheme("helix"); // the current theme again still re-syncs
    EXPECT_EQ(state->selectedHelixInstanceIndex(), 2);
    state->selectTheme("nonsense");
    EXPECT_EQ(settings->theme(), Theme::helix);
}

TEST_F(MainWindowStateTest, LiquidGlassAsksForTheDesktopOnlyWithoutAnImage)
{
    state->selectTheme("liquidGlass");
    EXPECT_EQ(backdropLoads, 1);
    LiquidGlassParameters glass = settings->liquidGlass();
    glass.imagePath = "/pictures/lake.png";
    settings->setLiquidGlass(glass);
    state->selectTheme("liquidGlass");
    state->handleWindowAppear();
    EXPECT_EQ(backdropLoads, 1);
}

// Badge text per flag state: ticker always "New"; the three popular themes
// while popular badges are on and their own flag is off.
TEST_F(MainWindowStateTest, BadgesFollowTheirFlags)
{
    EXPECT_EQ(state->themeCardBadgeText("ticker"), "New");
    EXPECT_EQ(state->themeCardBadgeText("weather"), "Popular");
    EXPECT_EQ(state->themeCardBadgeText("ascii"), "Popular");
    EXPECT_EQ(state->themeCardBadgeText("glyphs"), "Popular");
    EXPECT_EQ(state->themeCardBadgeText("garden"), "");
    state->dismissThemeBadge("ascii");
    EXPECT_EQ(state->themeCardBadgeText("ascii"), "");
    EXPECT_EQ(state->themeCardBadgeText("weather"), "Popular");
    settings->setShowPopularThemeBadges(false);
    EXPECT_EQ(state->themeCardBadgeText("weather"), "");
    EXPECT_EQ(state->themeCardBadgeText("glyphs"), "");
    EXPECT_EQ(state->themeCardBadgeText("ticker"), "New");
    state->dismissThemeBadge("ticker"); // records nothing
    EXPECT_EQ(state->themeCardBadgeText("ticker"), "New");
}

TEST_F(MainWindowStateTest, TheSixthDismissalTurnsPopularBadgesOff)
{
    const QStringList six{"weather", "ascii", "glyphs", "garden", "space", "liquidGlass"};
    for (qsizetype i = 0; i < six.size(); ++i) {
        EXPECT_TRUE(settings->showPopularThemeBadges()) << "after " << i << " dismissals";
        state->dismissThemeBadge(six[i]);
    }
    EXPECT_FALSE(settings->showPopularThemeBadges());
    EXPECT_EQ(defaults->boolValue("show_popular_theme_badges"), false);
}

TEST_F(MainWindowStateTest, HoverFieldsKeepTheNewestTheme)
{
    state->iconBarHoverChanged(true, "net");
    state->iconBarHoverChanged(true, "tide"); // entered the neighbour first
    state->iconBarHoverChanged(false, "net");
    EXPECT_EQ(state->hoveredCardTheme(), "tide");
    EXPECT_EQ(state->iconBarHoveredTheme(), "tide");
    state->themeCardHoverChanged(true, "smoke");
    EXPECT_EQ(state->hoveredCardTheme(), "smoke");
    EXPECT_EQ(state->iconBarHoveredTheme(), "tide") << "a card never writes the tool tip's field";
    state->iconBarHoverChanged(false, "tide");
    EXPECT_TRUE(state->iconBarHoveredTheme().isEmpty());
    EXPECT_EQ(state->hoveredCardTheme(), "smoke");
}

TEST_F(MainWindowStateTest, ChoosingAnotherMathPresetReloadsTheDrafts)
{
    settings->setTheme(Theme::math);
    MathParameters math = settings->math();
    math.customXExpression = "cos(t)";
    math.customYExpression = "sin(2*t)";
    settings->setMath(math);
    state->setMathCustomXDraft("typed");
    state->setMathCustomError("bad");
    settings->setMath(settings->math()); // same preset: the drafts stay
    EXPECT_EQ(state->mathCustomXDraft(), "typed");
    math.preset = MathFunctionPreset::rose;
    settings->setMath(math);
    EXPECT_EQ(state->mathCustomXDraft(), "cos(t)");
    EXPECT_EQ(state->mathCustomYDraft(), "sin(2*t)");
    EXPECT_TRUE(state->mathCustomError().isEmpty());
}

// --- Confirmations ---

TEST_F(MainWindowStateTest, DeleteWithDontAskAgainDeletesAndNeverAsksAgain)
{
    const QString first = addScene("First");
    const QString second = addScene("Say \"hi\"");
    state->setAppliedSceneID(first);

    state->requestDeleteScene(second);
    EXPECT_EQ(state->deleteSceneQuestion(), "Are you sure you want to delete \"Say \"hi\"\"?");
    state->setSceneDeleteDontAskAgain(true);
    state->cancelDeleteScene(); // Cancel stores nothing; the next card opens with the switch off
    EXPECT_TRUE(state->sceneDeleteConfirmationEnabled());
    state->requestDeleteScene(first);
    EXPECT_FALSE(state->sceneDeleteDontAskAgain());
    state->setSceneDeleteDontAskAgain(true);
    state->confirmDeleteScene();
    EXPECT_FALSE(state->hasPendingDeleteScene());
    EXPECT_EQ(defaults->boolValue("scene_delete_confirmation_enabled"), false);
    EXPECT_EQ(library->sceneCount(), 1);
    EXPECT_TRUE(state->appliedSceneID().isEmpty()) << "the applied mark named the deleted scene";

    state->requestDeleteScene(second); // asks nothing now
    EXPECT_FALSE(state->hasPendingDeleteScene());
    EXPECT_EQ(library->sceneCount(), 0);
}

// A library that cannot write its file: the card closes (delete) or stays
// (rename) and the store's own words follow the window's prefix.
TEST_F(MainWindowStateTest, LibraryFailuresAreReportedInTheStoresWords)
{
    const QString id = addScene("Kept");
    // A folder where the library file goes: the atomic replace cannot land.
    const std::filesystem::path file = library->libraryDirectoryURL() / "scenes.binplist";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocker");

    state->requestDeleteScene(id);
    state->setSceneDeleteDontAskAgain(true);
    state->confirmDeleteScene();
    EXPECT_FALSE(state->hasPendingDeleteScene()) << "the card closes whatever the result";
    EXPECT_TRUE(state->sceneLibraryMessage().startsWith("Failed to delete scene: "))
        << state->sceneLibraryMessage().toStdString();
    EXPECT_GT(state->sceneLibraryMessage().size(), QString("Failed to delete scene: ").size());
    EXPECT_EQ(defaults->boolValue("scene_delete_confirmation_enabled"), false) << "written even though it failed";

    state->requestRenameScene(id);
    state->setRenameSceneDraft("New");
    state->confirmRenameScene();
    EXPECT_TRUE(state->hasPendingRenameScene()) << "the card stays for a correction";
    EXPECT_TRUE(state->sceneLibraryMessage().startsWith("Rename failed: "))
        << state->sceneLibraryMessage().toStdString();
}

TEST_F(MainWindowStateTest, RenameTrimsAndABlankNameChangesNothing)
{
    const QString id = addScene("Old");
    state->requestRenameScene(id);
    EXPECT_EQ(state->renameSceneDraft(), "Old");
    for (const QString& blank : {QString(), QString("   \t")}) {
        state->setRenameSceneDraft(blank);
        state->confirmRenameScene();
        EXPECT_TRUE(state->hasPendingRenameScene()) << "the card stays open";
        EXPECT_TRUE(state->sceneLibraryMessage().isEmpty()) << "nothing was renamed, nothing is reported";
        EXPECT_EQ(library->scenes().front().name, "Old");
    }
    state->setRenameSceneDraft("  New name ");
    state->confirmRenameScene();
    EXPECT_FALSE(state->hasPendingRenameScene());
    EXPECT_EQ(state->sceneLibraryMessage(), "Scene renamed.");
    EXPECT_EQ(library->scenes().front().name, "New name");
}

TEST_F(MainWindowStateTest, ModeResetAsksUnlessToldNotTo)
{
    settings->setTheme(Theme::tide);
    TideParameters tide = settings->tide();
    tide.waveAmplitude = 3.5f;
    settings->setTide(tide);
    EXPECT_EQ(state->resetModeTitle(), "Reset Tide");
    state->requestModeReset();
    EXPECT_TRUE(state->showResetConfirmation());
    state->setResetModeDontAskAgain(true);
    state->confirmModeReset();
    EXPECT_FALSE(state->showResetConfirmation());
    EXPECT_EQ(settings->tide(), TideParameters{});
    EXPECT_EQ(defaults->boolValue("mode_reset_confirmation_enabled"), false);

    settings->setTide(tide);
    state->requestModeReset(); // at once now
    EXPECT_FALSE(state->showResetConfirmation());
    EXPECT_EQ(settings->tide(), TideParameters{});
}

TEST_F(MainWindowStateTest, GardenActionsReachEveryPlant)
{
    GardenParameters garden = settings->garden();
    garden.instances.assign(3, GardenInstance{});
    garden.instances[0].leafGrowthScale = 1.4f;
    garden.instances[2].leafGrowthScale = 0.2f;
    garden.instances[1].vaseColorR = 0.1f;
    garden.instances[1].vaseColorG = 0.2f;
    garden.instances[1].vaseColorB = 0.3f;
    garden.selectedInstanceIndex = 1;
    settings->setGarden(garden);

    state->setShowResetAllGrowthConfirmation(true);
    state->confirmResetAllGrowth();
    EXPECT_FALSE(state->showResetAllGrowthConfirmation());
    for (const GardenInstance& plant : settings->garden().instances)
        EXPECT_FLOAT_EQ(plant.leafGrowthScale, 0.7f);

    state->confirmApplyVaseColor();
    for (const GardenInstance& plant : settings->garden().instances) {
        EXPECT_FLOAT_EQ(plant.vaseColorR, 0.1f);
        EXPECT_FLOAT_EQ(plant.vaseColorB, 0.3f);
    }
    EXPECT_FLOAT_EQ(settings->garden().vaseColor.green, 0.2f);
    EXPECT_FLOAT_EQ(settings->gardenVaseColor().green, 0.2f);

    // No plants: nothing changes, nothing fails.
    garden = settings->garden();
    garden.instances.clear();
    settings->setGarden(garden);
    state->resetAllPlantGrowth();
    state->applyVaseColorToAllPlants();
    EXPECT_TRUE(settings->garden().instances.empty());
}

// The Wallpapers page's sections follow the theme through every theme, reset
// as a whole each time (checked against Qt's model contract), and a window
// state that goes leaves a model that still answers.
TEST_F(MainWindowStateTest, TheSectionsFollowTheThemeAndOutliveTheWindowState)
{
    ui::ThemeSectionsModel model;
    test::checkModelContract(&model);
    EXPECT_EQ(model.rowCount(), 0) << "no window state, no sections";
    model.setWindowState(state.get());
    for (Theme theme : allCases<Theme>()) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        settings->setTheme(theme);
        const auto expected = ui::ThemeSections::forTheme(theme);
        ASSERT_EQ(model.rowCount(), static_cast<int>(expected.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.data(model.index(row), ui::ThemeSectionsModel::TitleRole).toString(),
                      expected[static_cast<std::size_t>(row)].title);
            EXPECT_EQ(model.data(model.index(row), ui::ThemeSectionsModel::PanelRole).toString(),
                      expected[static_cast<std::size_t>(row)].panel);
        }
    }
    const int rows = model.rowCount();
    state.reset();
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_TRUE(model.data(model.index(rows - 1), ui::ThemeSectionsModel::TitleRole).isValid());
}

} // namespace
} // namespace halcyonite
