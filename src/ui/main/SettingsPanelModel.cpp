/*
 * Works out the settings page's texts and states from the settings store and the window's state,
 * and writes the page's actions back to them. The getters read the current values at each call;
 * the constructor forwards three change signals to the single changed(), which makes bindings read
 * again. Clearing the image caches spans two places: a flag on the page state says that an outcome
 * is showing, and lastClearFailed_ here says which one. Rewatching the guide is a fixed sequence
 * of writes to the onboarding and page states.
 */
#include "ui/main/SettingsPanelModel.h"

#include "platform/Log.h"
#include "settings/SettingsStore.h"
#include "ui/main/MainWindowState.h"

#include <QCoreApplication>
#include <QTimer>

namespace halcyonite::ui {

// The window's state is the parent and so deletes this object, and this object in turn owns the
// display list.
SettingsPanelModel::SettingsPanelModel(MainWindowState& state)
    : QObject(&state), state_(&state), displays_(new DisplayListModel(state.settings(), this))
{
    connect(&state.settings(), &SettingsStore::frameRateLimitChanged, this, &SettingsPanelModel::changed);
    connect(&state, &MainWindowState::warningDismissedUnlimitedFPSChanged, this, &SettingsPanelModel::changed);
    connect(&state.page(), &WindowPageState::showCacheClearedSuccessChanged, this, &SettingsPanelModel::changed);
}

int SettingsPanelModel::frameRateIndex() const
{
    // The enum's own number is the index, so FrameRateLimit has to keep 30, 48, 60 and unlimited
    // at 0 to 3; another order would shift the shades.
    return static_cast<int>(state_->settings().frameRateLimit());
}

QString SettingsPanelModel::frameRateValueText() const
{
    // There is no default label, so a compiler that warns about switches can point to a limit
    // added later. A value outside the four gives an empty text.
    switch (state_->settings().frameRateLimit()) {
    case FrameRateLimit::fps30: return QStringLiteral("30");
    case FrameRateLimit::fps48: return QStringLiteral("48");
    case FrameRateLimit::fps60: return QStringLiteral("60");
    case FrameRateLimit::unlimited: return QStringLiteral("60+");
    }
    return {};
}

QString SettingsPanelModel::frameRateDescription() const
{
    switch (state_->settings().frameRateLimit()) {
    case FrameRateLimit::fps30: return QStringLiteral("Lowest power use, visibly less fluid motion.");
    case FrameRateLimit::fps48:
        return QStringLiteral("Recommended sweet spot for most users: smooth with balanced energy use.");
    case FrameRateLimit::fps60: return QStringLiteral("Smoother motion, but noticeably higher energy usage.");
    case FrameRateLimit::unlimited: break; // the warning stands in for it
    }
    return {};
}

bool SettingsPanelModel::showsUnlimitedWarning() const
{
    // Once the warning is dismissed, the unlimited rate shows neither it nor a description, as
    // frameRateDescription() is empty for that rate.
    return state_->settings().frameRateLimit() == FrameRateLimit::unlimited && !state_->warningDismissedUnlimitedFPS();
}

QString SettingsPanelModel::cacheClearState() const
{
    // Despite its name the flag is also set after a clearing that failed; it means that an outcome
    // is on show. lastClearFailed_ counts only while it is set.
    if (!state_->page().showCacheClearedSuccess())
        return QStringLiteral("idle");
    return lastClearFailed_ ? QStringLiteral("failed") : QStringLiteral("cleared");
}

QString SettingsPanelModel::cacheClearTitle() const
{
    if (!state_->page().showCacheClearedSuccess())
        return QStringLiteral("Clear Image Cache");
    return lastClearFailed_ ? QStringLiteral("Some cached images could not be removed.")
                            : QStringLiteral("Cache Cleared");
}

QString SettingsPanelModel::versionText()
{
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("Halcyonite v") + (version.isEmpty() ? QStringLiteral("0.1.0") : version);
}

void SettingsPanelModel::dismissUnlimitedWarning()
{
    state_->setWarningDismissedUnlimitedFPS(true);
}

void SettingsPanelModel::restorePopularBadges()
{
    SettingsStore& settings = state_->settings();
    // The general switch goes on as well, since clearing the dismissals alone would show nothing
    // while badges are off.
    settings.setShowPopularThemeBadges(true);
    settings.setWeatherPopularBadgeDismissed(false);
    state_->setAsciiPopularBadgeDismissed(false);
    state_->setGlyphPopularBadgeDismissed(false);
}

void SettingsPanelModel::restoreNewBadges()
{
    state_->settings().setShowPopularThemeBadges(true);
    state_->setGardenPopularBadgeDismissed(false);
    state_->setSpacePopularBadgeDismissed(false);
    state_->setLiquidGlassPopularBadgeDismissed(false);
}

void SettingsPanelModel::restoreWarnings()
{
    state_->setWarningDismissedUnlimitedFPS(false);
    state_->setWarningDismissedRainSplash(false);
}

void SettingsPanelModel::clearImageCache()
{
    // One clearing at a time: the button shows the outcome and is off.
    if (state_->page().showCacheClearedSuccess())
        return;
    bool everyFileWent = true;
    // clear() stands left of && so that it runs for each cache even after a failure. With results
    // false then true, the second cache is still cleared and the outcome stays false.
    for (const CacheClearer& clear : clearers_)
        everyFileWent = clear() && everyFileWent;
    if (!everyFileWent)
        platform::log::error(platform::log::withProductPrefix("image cache: some cached images could not be removed"));
    // Set before the flag below, whose change signal makes bindings read the state and title; the
    // other way round they could show the previous outcome.
    lastClearFailed_ = !everyFileWent;
    state_->page().setShowCacheClearedSuccess(true);
    // Ends the outcome and lets the button work again. With this object as context, the timer does
    // nothing once the object is gone.
    QTimer::singleShot(cacheClearedMilliseconds, this, [this] { state_->page().setShowCacheClearedSuccess(false); });
}

void SettingsPanelModel::beginShortcutRecording()
{
    // Removes the message of an earlier attempt, so it does not stand beside the new recording.
    state_->settings().setPauseHotkeyStatusMessage({});
}

void SettingsPanelModel::rewatchTutorial()
{
    SettingsStore& settings = state_->settings();
    // Read before selectTheme() below changes the theme. From space, say, that theme's name is
    // stored and contour is selected; from contour itself an empty name is stored and no selection
    // is made.
    const bool fromContour = settings.theme() == Theme::contour;
    state_->onboarding().setPreOnboardingTheme(fromContour ? QString() : state_->currentTheme());
    state_->onboarding().setOnboardingCompleted(false);
    state_->onboarding().setOnboardingStep(OnboardingState::OnboardingStep::Wallpaper);
    state_->onboarding().setOnboardingCurrentStepRawValue(0);
    state_->onboarding().setOnboardingWallpaperStatus({});
    state_->page().setSelectedPanel(WindowPageState::PanelSelection::Mode);
    state_->page().setShowGlobalSettings(false);
    if (!fromContour)
        state_->selectTheme(QString::fromUtf8(rawValue(Theme::contour).data()));
    // Has to follow setOnboardingStep() above, because it opens the page of the step stored there.
    state_->onboarding().showOnboardingStepPage(state_->onboarding().onboardingStep());
    // A counter, not a flag: each request gives a new value, so a second one is noticed without a
    // reset in between.
    state_->page().setPanelScrollToTopTrigger(state_->page().panelScrollToTopTrigger() + 1);
    // Comes last, so the guide appears with its step, theme and page already in place.
    state_->onboarding().setOnboardingVisible(true);
}

void SettingsPanelModel::openFeedbackSheet()
{
    state_->page().setShowFeedbackSheet(true);
}

} // namespace halcyonite::ui
