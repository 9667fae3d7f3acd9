/*
 * Runs the guide from its stored progress to its end. The constructor loads the done flag and the
 * raw step; startIfUnfinished then turns the raw number into a real step and shows the guide. A
 * change of step passes through setOnboardingStep, which updates the step, the stored number and
 * the window's page in that order. The raw number and the step are separate fields, and they can
 * differ before the start and after the finish.
 */
#include "ui/main/OnboardingState.h"

#include "platform/SettingsFile.h"
#include "ui/main/OnboardingPlacement.h"

#include <algorithm>
#include <climits>

namespace halcyonite::ui {

namespace {

constexpr std::string_view onboardingStepKey = "onboarding_current_step_v4";

} // namespace

OnboardingState::OnboardingState(platform::SettingsFile& defaults, WindowPageState& page,
                                 std::function<void(const QString&)> selectTheme, QObject* parent)
    : QObject(parent), defaults_(defaults), page_(page), selectTheme_(std::move(selectTheme))
{
    HALCYONITE_READ_FLAG(defaults_, onboardingCompleted);
    // Settings that could not be read were saved by an earlier run: whoever
    // uses it has met the guide, and losing the file is no reason to start
    // it over, then or at any later start.
    if (!defaults_.contains(onboardingCompletedKey) && defaults_.startedFromUnreadableFile()) {
        onboardingCompleted_ = true;
        storeFlag(onboardingCompletedKey, true);
    }
    const std::int64_t storedStep = defaults_.integerValue(onboardingStepKey).value_or(0);
    // Clamped to the int range first, so a huge stored 64-bit number cannot wrap in the cast. The
    // narrowing to 0...5 waits for startIfUnfinished.
    onboardingCurrentStepRawValue_ = static_cast<int>(std::clamp<std::int64_t>(storedStep, INT_MIN, INT_MAX));
}

void OnboardingState::storeFlag(std::string_view key, bool value)
{
    defaults_.setBool(key, value);
}

OnboardingState::OnboardingTarget OnboardingState::onboardingTarget(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::Wallpaper: return OnboardingTarget::ThemeSidebar;
    case OnboardingStep::MenuBar: return OnboardingTarget::MenuBarReference;
    case OnboardingStep::SceneLibrary: return OnboardingTarget::SceneLibraryPanel;
    case OnboardingStep::Scenes: return OnboardingTarget::SceneControls;
    case OnboardingStep::FolderIcons: return OnboardingTarget::FolderIconsPanel;
    case OnboardingStep::AutoPilot: return OnboardingTarget::AutoPilotControls;
    }
    return OnboardingTarget::ThemeSidebar;
}

std::optional<OnboardingState::PanelSelection> OnboardingState::onboardingPage(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::SceneLibrary: return PanelSelection::SceneLibrary;
    case OnboardingStep::Scenes:
    case OnboardingStep::AutoPilot: return PanelSelection::Mode;
    case OnboardingStep::FolderIcons: return PanelSelection::Folders;
    case OnboardingStep::Wallpaper:
    // These two steps give no page, so showOnboardingStepPage leaves the selected panel as it is.
    case OnboardingStep::MenuBar: break;
    }
    return std::nullopt;
}

OnboardingState::OnboardingStep OnboardingState::clampedOnboardingStep(std::int64_t rawValue)
{
    return static_cast<OnboardingStep>(std::clamp<std::int64_t>(rawValue, 0, 5));
}

void OnboardingState::setOnboardingCurrentStepRawValue(int rawValue)
{
    // There is no test for an equal value: each call writes to the settings and emits, even when
    // the number stays the same.
    onboardingCurrentStepRawValue_ = rawValue;
    defaults_.setInteger(onboardingStepKey, rawValue);
    emit onboardingCurrentStepRawValueChanged();
}

void OnboardingState::setOnboardingStep(OnboardingStep step)
{
    // Handlers called directly by this signal see the new step while the raw value is still the
    // previous one.
    onboardingStep_ = step;
    emit onboardingStepChanged();
    // Remembered first, so a relaunch resumes here; then the page follows.
    setOnboardingCurrentStepRawValue(static_cast<int>(step));
    showOnboardingStepPage(step);
}

void OnboardingState::showOnboardingStepPage(OnboardingStep step)
{
    if (const auto page = onboardingPage(step))
        page_.setSelectedPanel(*page);
}

void OnboardingState::startIfUnfinished()
{
    if (onboardingCompleted_)
        return;
    // A stored 9 becomes 5 (AutoPilot) and a stored -2 becomes 0 (Wallpaper); the clamped number
    // then replaces the stored one.
    const OnboardingStep step = clampedOnboardingStep(onboardingCurrentStepRawValue_);
    // The step is set as stored (clamped); setting it also stores it and
    // moves the page, as every change of step does.
    setOnboardingStep(step);
    setOnboardingVisible(true);
}

OnboardingPlacement OnboardingState::onboardingPlacement(double width, double height, const QRectF& target) const
{
    // isEmpty is also true for a rectangle with zero or negative width or height, so such a target
    // gets the fallback box.
    return OnboardingPlacement::place(width, height, target.isEmpty() ? std::nullopt : std::optional<QRectF>(target));
}

void OnboardingState::finishOnboarding()
{
    setOnboardingVisible(false);
    setOnboardingCompleted(true);
    // Only the raw number goes back to 0; onboardingStep_ keeps the last step shown, and the page
    // does not move.
    setOnboardingCurrentStepRawValue(0);
    setOnboardingWallpaperStatus({});
    if (!preOnboardingTheme_.isEmpty()) {
        // Copied before the cell is cleared, since the name is still needed below. Clearing it
        // means a second finish does not select the theme again.
        const QString theme = preOnboardingTheme_;
        setPreOnboardingTheme({});
        if (selectTheme_)
            selectTheme_(theme);
    }
}

} // namespace halcyonite::ui
