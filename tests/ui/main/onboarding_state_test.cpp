// The getting-started guide's state over real stores: each step's target
// and page, the stored step (clamped when out of range) and the finished
// guide that never comes back by itself.

#include "MainWindowFixture.h"

#include <QSignalSpy>

namespace halcyonite {
namespace {

using ui::OnboardingState;
using Step = ui::OnboardingState::OnboardingStep;
using Page = ui::WindowPageState::PanelSelection;

// Adds nothing to the shared fixture; the settings, the stores and the window state these tests
// use come from there.
class OnboardingStateTest : public test::MainWindowFixture {};

TEST_F(OnboardingStateTest, EachStepHasItsTargetAndPage)
{
    struct Row {
        Step step;
        OnboardingState::OnboardingTarget target;
        std::optional<Page> page;
    };
    using T = OnboardingState::OnboardingTarget;
    const Row rows[] = {
        {Step::Wallpaper, T::ThemeSidebar, std::nullopt},
        {Step::MenuBar, T::MenuBarReference, std::nullopt},
        {Step::SceneLibrary, T::SceneLibraryPanel, Page::SceneLibrary},
        {Step::Scenes, T::SceneControls, Page::Mode},
        {Step::FolderIcons, T::FolderIconsPanel, Page::Folders},
        {Step::AutoPilot, T::AutoPilotControls, Page::Mode},
    };
    // The loop passes over one window state, so the page is put back to SceneLibrary before each
    // step and no row sees where the one before it left the user.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.step));
        EXPECT_EQ(OnboardingState::onboardingTarget(row.step), row.target);
        // Moving the guide stores the step before the page follows; steps
        // without a page leave the user where they are.
        state->page().setSelectedPanel(Page::SceneLibrary);
        state->onboarding().setOnboardingStep(row.step);
        EXPECT_EQ(defaults->integerValue("onboarding_current_step_v4"), static_cast<int>(row.step));
        // A row without a page falls back to SceneLibrary, the page set just above: FolderIcons
        // must move to Folders, while Wallpaper must leave the selection alone.
        EXPECT_EQ(state->page().selectedPanel(), row.page.value_or(Page::SceneLibrary));
    }
}

TEST_F(OnboardingStateTest, AStoredStepOutsideTheGuideIsClamped)
{
    // 9 lies past the last step and comes back as AutoPilot, -3 lies before the first and comes
    // back as Wallpaper, and 3 is in range and must come through unchanged as Scenes.
    const std::pair<std::int64_t, Step> cases[] = {{9, Step::AutoPilot}, {-3, Step::Wallpaper}, {3, Step::Scenes}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        // The number is written before open() and read back after handleWindowAppear(), so the
        // test does not depend on which of the two does the clamping.
        defaults->setInteger("onboarding_current_step_v4", stored);
        open();
        state->page().setSelectedPanel(Page::SceneLibrary);
        state->handleWindowAppear();
        EXPECT_EQ(state->onboarding().onboardingStep(), expected);
        EXPECT_TRUE(state->onboarding().onboardingVisible());
    }
    // This looks at the last case alone, so the Scenes row has to stay at the end of the table.
    EXPECT_EQ(state->page().selectedPanel(), Page::Mode) << "the scenes step shows the Wallpapers page";
}

TEST_F(OnboardingStateTest, AFinishedGuideIsNeverTouchedAgain)
{
    defaults->setBool("onboarding_completed_v3", true);
    // A stored step other than zero gives the guide something to resume, so staying hidden shows
    // that the completed flag wins.
    defaults->setInteger("onboarding_current_step_v4", 4);
    open();
    // The spy starts after open(), so it counts only what the window's appearing causes.
    QSignalSpy stepChanges(&state->onboarding(), &OnboardingState::onboardingStepChanged);
    state->handleWindowAppear();
    EXPECT_EQ(stepChanges.count(), 0);
    EXPECT_FALSE(state->onboarding().onboardingVisible());
    EXPECT_EQ(state->page().selectedPanel(), Page::Mode);
}

TEST_F(OnboardingStateTest, FinishingTheGuideStoresStepZeroAndBringsBackTheTheme)
{
    settings->setTheme(Theme::contour);
    // The remembered theme differs from the current one (net against contour), so the theme check
    // below passes only if finishing puts it back.
    state->onboarding().setPreOnboardingTheme("net");
    state->onboarding().setOnboardingStep(Step::FolderIcons);
    state->onboarding().setOnboardingVisible(true);
    state->onboarding().finishOnboarding();
    EXPECT_FALSE(state->onboarding().onboardingVisible());
    EXPECT_EQ(defaults->boolValue("onboarding_completed_v3"), true);
    EXPECT_EQ(defaults->integerValue("onboarding_current_step_v4"), 0);
    EXPECT_EQ(settings->theme(), Theme::net);
    // The remembered name is used up by finishing: it is cleared once the theme is back.
    EXPECT_TRUE(state->onboarding().preOnboardingTheme().isEmpty());
}

} // namespace
} // namespace halcyonite
