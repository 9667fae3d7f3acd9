/*
 * Drives the main window's state object over the settings store and defaults file that the shared
 * fixture supplies. Many tests check both ends of a choice: what the state and its parts answer,
 * and what is stored under the matching key. Calling open() again stands for the next launch, and
 * the tests call synchronize() first so that the stored values are there to be read. The others
 * cover selecting themes, the power button, the badges, and a sections model that follows the
 * state and remains after it is gone.
 */
#include "MainWindowFixture.h"

#include "support/ModelContract.h"
#include "support/XTestKeyboard.h"
#include "ui/main/ThemeSectionsModel.h"

#include <QSignalSpy>

#include <functional>
#include <tuple>

namespace halcyonite {
namespace {

using ui::MainWindowState;
using Step = ui::OnboardingState::OnboardingStep;
using Page = ui::WindowPageState::PanelSelection;

// Adds nothing to the shared fixture; the tests use its state, settings, defaults and
// backdropLoads directly.
class MainWindowStateTest : public test::MainWindowFixture {};

TEST_F(MainWindowStateTest, AFreshInstallationStartsOnWallpapersAskingBeforeEverything)
{
    EXPECT_EQ(state->page().selectedPanel(), Page::Mode);
    EXPECT_FALSE(state->page().showGlobalSettings());
    EXPECT_TRUE(state->scenes().sceneDeleteConfirmationEnabled());
    EXPECT_TRUE(state->page().modeResetConfirmationEnabled());
    EXPECT_FALSE(state->warningDismissedUnlimitedFPS());
    EXPECT_FALSE(state->warningDismissedRainSplash());
    EXPECT_FALSE(state->gardenPopularBadgeDismissed());
    EXPECT_FALSE(state->asciiPopularBadgeDismissed());
    EXPECT_FALSE(state->glyphPopularBadgeDismissed());
    EXPECT_FALSE(state->spacePopularBadgeDismissed());
    EXPECT_FALSE(state->liquidGlassPopularBadgeDismissed());
    EXPECT_FALSE(state->onboarding().onboardingCompleted());
    EXPECT_EQ(state->onboarding().onboardingCurrentStepRawValue(), 0);
    EXPECT_EQ(state->onboarding().onboardingStep(), Step::Wallpaper);
    // An unfinished guide is not enough to show it: opening the state leaves it hidden until
    // handleWindowAppear().
    EXPECT_FALSE(state->onboarding().onboardingVisible());

    // The guide starts at its first step when the window comes up.
    state->handleWindowAppear();
    EXPECT_TRUE(state->onboarding().onboardingVisible());
    EXPECT_EQ(state->onboarding().onboardingStep(), Step::Wallpaper);
    EXPECT_EQ(state->page().selectedPanel(), Page::Mode);
}

TEST_F(MainWindowStateTest, StoredFlagsAreWrittenAtOnceAndReadBackOnTheNextLaunch)
{
    // One flag each from the scenes, the window state and the onboarding part, all moved off their
    // defaults so that a fallback cannot pass for a stored value.
    state->scenes().setSceneDeleteConfirmationEnabled(false);
    state->setAsciiPopularBadgeDismissed(true);
    state->onboarding().setOnboardingCompleted(true);
    // Read before synchronize(), so the setter itself must have written it. A missing key would
    // fail here too, since an empty optional does not equal false.
    EXPECT_EQ(defaults->boolValue("scene_delete_confirmation_enabled"), false);
    EXPECT_EQ(defaults->boolValue("ascii_popular_badge_dismissed"), true);
    EXPECT_EQ(defaults->boolValue("onboarding_completed_v3"), true);
    ASSERT_TRUE(defaults->synchronize());

    open();
    EXPECT_FALSE(state->scenes().sceneDeleteConfirmationEnabled());
    EXPECT_TRUE(state->asciiPopularBadgeDismissed());
    EXPECT_TRUE(state->onboarding().onboardingCompleted());
    EXPECT_TRUE(state->page().modeResetConfirmationEnabled()) << "untouched keys keep their defaults";
}

// Each stored key is read back at the next launch by the object that now
// owns it: a flag whose owner forgot to read it would come back as its
// default after every restart.
TEST_F(MainWindowStateTest, EveryStoredFlagComesBackFromItsOwnerAfterARestart)
{
    using Flag = std::function<bool(MainWindowState&)>;
    // Each row holds the key, its value on a fresh installation, and a getter that goes through
    // the owner. The getter takes the state as an argument, so the same row can be asked before
    // and after open().
    const std::tuple<const char*, bool, Flag> flags[] = {
        {"scene_delete_confirmation_enabled", true,
         [](auto& s) { return s.scenes().sceneDeleteConfirmationEnabled(); }},
        {"mode_reset_confirmation_enabled", true, [](auto& s) { return s.page().modeResetConfirmationEnabled(); }},
        {"onboarding_completed_v3", false, [](auto& s) { return s.onboarding().onboardingCompleted(); }},
        {"warning_dismissed_unlimited_fps", false, [](auto& s) { return s.warningDismissedUnlimitedFPS(); }},
        {"warning_dismissed_rain_splash", false, [](auto& s) { return s.warningDismissedRainSplash(); }},
        {"garden_popular_badge_dismissed", false, [](auto& s) { return s.gardenPopularBadgeDismissed(); }},
        {"ascii_popular_badge_dismissed", false, [](auto& s) { return s.asciiPopularBadgeDismissed(); }},
        {"glyph_popular_badge_dismissed", false, [](auto& s) { return s.glyphPopularBadgeDismissed(); }},
        {"space_popular_badge_dismissed", false, [](auto& s) { return s.spacePopularBadgeDismissed(); }},
        {"liquid_glass_popular_badge_dismissed", false, [](auto& s) { return s.liquidGlassPopularBadgeDismissed(); }},
    };
    for (const auto& [key, fallback, flag] : flags) {
        SCOPED_TRACE(key);
        EXPECT_EQ(flag(*state), fallback) << "a fresh installation";
        // Written straight to the defaults rather than through the owner's setter, so the test
        // stands on the reading alone. The opposite of the fallback is stored: a flag that starts
        // true is saved as false, and an owner that ignored its key would answer true.
        defaults->setBool(key, !fallback);
    }
    // The step is a number, so it stays out of the table; 3 differs from the 0 of a fresh
    // installation.
    defaults->setInteger("onboarding_current_step_v4", 3);
    ASSERT_TRUE(defaults->synchronize());

    open();
    for (const auto& [key, fallback, flag] : flags)
        EXPECT_EQ(flag(*state), !fallback) << key;
    EXPECT_EQ(state->onboarding().onboardingCurrentStepRawValue(), 3);
}

TEST_F(MainWindowStateTest, TheAppearanceSwitchStoresTheChoiceAndRecoloursEverything)
{
    // Set to dark before the spy is attached, so the switch to light is a real change and the only
    // one counted.
    settings->setUiAppearanceMode(UIAppearanceMode::dark);
    QSignalSpy recolour(state.get(), &MainWindowState::appearanceChanged);
    EXPECT_FALSE(state->isLightAppearance());
    state->setLightAppearance(true);
    EXPECT_TRUE(state->isLightAppearance());
    EXPECT_EQ(recolour.count(), 1);
    EXPECT_EQ(defaults->stringValue("ui_appearance_mode"), "light");
}

// Each tap flips the wallpaper once (the store's setter publishes the
// snapshot: one rebuild, not two) and schedules its own release.
TEST_F(MainWindowStateTest, PowerFlipsTheWallpaperOnceAndReleasesThePress)
{
    ASSERT_TRUE(settings->isEnabled());
    QSignalSpy flips(settings.get(), &SettingsStore::isEnabledChanged);
    state->togglePower();
    // No events are processed between the two taps, so the flip, the snapshot and the pressed look
    // must all be in place when togglePower() returns.
    EXPECT_TRUE(state->isPowerButtonPressed());
    EXPECT_FALSE(settings->isEnabled());
    EXPECT_FALSE(settings->latestSnapshot()->isEnabled);
    state->togglePower();
    EXPECT_TRUE(settings->latestSnapshot()->isEnabled);
    EXPECT_EQ(flips.count(), 2);
    // The release comes later through the event loop, so it has to be waited for.
    ASSERT_TRUE(test::processEventsUntil([&] { return !state->isPowerButtonPressed(); }));
}

TEST_F(MainWindowStateTest, SelectingAThemeClosesSettingsAndSyncsTheEditedInstance)
{
    // The index goes into the store only; selectTheme() has to carry the 2 over to the panel's own
    // copy.
    HelixParameters helix = settings->helix();
    helix.selectedInstanceIndex = 2;
    settings->setHelix(helix);
    state->page().setShowGlobalSettings(true);
    state->selectTheme("helix");
    EXPECT_FALSE(state->page().showGlobalSettings());
    EXPECT_EQ(settings->theme(), Theme::helix);
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), 2);
    // Moves the panel's copy away from the stored 2, so that the next selection has something to
    // restore.
    state->panelEditing().setSelectedHelixInstanceIndex(0);
    state->selectTheme("helix"); // the current theme again still re-syncs
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), 2);
    // An unknown name is ignored and the current theme stays.
    state->selectTheme("nonsense");
    EXPECT_EQ(settings->theme(), Theme::helix);
}

TEST_F(MainWindowStateTest, LiquidGlassAsksForTheDesktopOnlyWithoutAnImage)
{
    state->selectTheme("liquidGlass");
    EXPECT_EQ(backdropLoads, 1);
    LiquidGlassParameters glass = settings->liquidGlass();
    // The test creates no such file: a path that is not empty is enough to stop the request.
    glass.imagePath = "/pictures/lake.png";
    settings->setLiquidGlass(glass);
    state->selectTheme("liquidGlass");
    // Appearing with this theme selected must not ask either, so the count stays at the one load
    // from the first selection.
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
    // Garden has a dismissal flag of its own, still off here, and yet its card carries no badge.
    EXPECT_EQ(state->themeCardBadgeText("garden"), "");
    state->dismissThemeBadge("ascii");
    EXPECT_EQ(state->themeCardBadgeText("ascii"), "");
    EXPECT_EQ(state->themeCardBadgeText("weather"), "Popular");
    // The store's switch silences the popular badges that were not dismissed, and leaves the
    // ticker's alone.
    settings->setShowPopularThemeBadges(false);
    EXPECT_EQ(state->themeCardBadgeText("weather"), "");
    EXPECT_EQ(state->themeCardBadgeText("glyphs"), "");
    EXPECT_EQ(state->themeCardBadgeText("ticker"), "New");
    state->dismissThemeBadge("ticker"); // records nothing
    EXPECT_EQ(state->themeCardBadgeText("ticker"), "New");
}

TEST_F(MainWindowStateTest, TheSixthDismissalTurnsPopularBadgesOff)
{
    // Garden counts towards the six although its card shows no badge text.
    const QStringList six{"weather", "ascii", "glyphs", "garden", "space", "liquidGlass"};
    for (qsizetype i = 0; i < six.size(); ++i) {
        // Checked before each dismissal: at i = 5 five are recorded and the badges must still be
        // on, so only the sixth may turn them off.
        EXPECT_TRUE(settings->showPopularThemeBadges()) << "after " << i << " dismissals";
        state->dismissThemeBadge(six[i]);
    }
    EXPECT_FALSE(settings->showPopularThemeBadges());
    EXPECT_EQ(defaults->boolValue("show_popular_theme_badges"), false);
}

// The Wallpapers page's sections follow the theme through every theme, reset
// as a whole each time (checked against Qt's model contract), and a window
// state that goes leaves a model that still answers.
TEST_F(MainWindowStateTest, TheSectionsFollowTheThemeAndOutliveTheWindowState)
{
    ui::ThemeSectionsModel model;
    // Attached while the model is still empty, so the first fill is checked along with the later
    // resets.
    test::checkModelContract(&model);
    EXPECT_EQ(model.rowCount(), 0) << "no window state, no sections";
    model.setWindowState(state.get());
    for (Theme theme : allCases<Theme>()) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        // Set on the store, not through selectTheme(), so the model must follow a theme change
        // from wherever it comes.
        settings->setTheme(theme);
        const auto expected = ui::ThemeSections::forTheme(theme);
        // A wrong count has to stop the test here, because the loop below uses the model's rows to
        // index expected.
        ASSERT_EQ(model.rowCount(), static_cast<int>(expected.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.data(model.index(row), ui::ThemeSectionsModel::TitleRole).toString(),
                      expected[static_cast<std::size_t>(row)].title);
            EXPECT_EQ(model.data(model.index(row), ui::ThemeSectionsModel::PanelRole).toString(),
                      expected[static_cast<std::size_t>(row)].panel);
        }
    }
    const int rows = model.rowCount();
    // Destroys the window state while the model is still set to it; the rows of the last theme
    // must remain.
    state.reset();
    EXPECT_EQ(model.rowCount(), rows);
    // Asks for the last row, so the last theme needs at least one section: with none, the index
    // would be invalid and the check would fail.
    EXPECT_TRUE(model.data(model.index(rows - 1), ui::ThemeSectionsModel::TitleRole).isValid());
}

} // namespace
} // namespace halcyonite
