#pragma once
// The getting-started guide's state: whether it is showing and done, its
// step (stored, so a relaunch resumes there) and the place of the window
// the step points at, the theme it replaced, and the wallpaper step's
// status line. Each step may move the window to its page. OnboardingGuide
// words the steps; OnboardingOverlay lays the guide out.
//
// Owned by MainWindowState (its `onboarding`). Main thread only.

#include "ui/main/OnboardingPlacement.h"
#include "ui/main/WindowCells.h"
#include "ui/main/WindowPageState.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include <cstdint>
#include <functional>
#include <optional>
#endif

namespace halcyonite::platform {
class SettingsFile;
}

namespace halcyonite::ui {

class OnboardingState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the main window's state makes its onboarding state")
    // A step shares a case name with a page (SceneLibrary); QML names both
    // in full (OnboardingState.OnboardingStep.SceneLibrary).
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

public:
    using PanelSelection = WindowPageState::PanelSelection;

    // The cases are capitalised, as QML needs.
    enum class OnboardingStep { Wallpaper = 0, MenuBar, SceneLibrary, Scenes, FolderIcons, AutoPilot };
    Q_ENUM(OnboardingStep)
    // The places of the window the guide points at; views publish their
    // rectangles under these names (ContentView's `publishTarget`).
    enum class OnboardingTarget {
        ThemeSidebar,
        MenuBarReference,
        SceneLibraryPanel,
        SceneControls,
        AutoPilotControls,
        FolderIconsPanel
    };
    Q_ENUM(OnboardingTarget)

    // `selectTheme` chooses a theme as the window's theme buttons do; the
    // guide brings back the theme it replaced with it.
    OnboardingState(platform::SettingsFile& defaults, WindowPageState& page,
                    std::function<void(const QString&)> selectTheme, QObject* parent = nullptr);

    // The step ⇄ target ⇄ page table; no page means the step leaves the page.
    static OnboardingTarget onboardingTarget(OnboardingStep step);
    static std::optional<PanelSelection> onboardingPage(OnboardingStep step);
    // A stored step outside 0...5 is clamped.
    static OnboardingStep clampedOnboardingStep(std::int64_t rawValue);

    HALCYONITE_WINDOW_CELL(bool, onboardingVisible, setOnboardingVisible, false)
    HALCYONITE_WINDOW_CELL(QString, preOnboardingTheme, setPreOnboardingTheme, {})
    HALCYONITE_WINDOW_CELL(QString, onboardingWallpaperStatus, setOnboardingWallpaperStatus, {})
    HALCYONITE_STORED_FLAG(onboardingCompleted, setOnboardingCompleted, "onboarding_completed_v3", false)

    // The guide's step, stored as an integer under its own key.
    Q_PROPERTY(int onboardingCurrentStepRawValue READ onboardingCurrentStepRawValue WRITE
                   setOnboardingCurrentStepRawValue NOTIFY onboardingCurrentStepRawValueChanged)
    // Every change of the step is remembered, then the page follows it.
    Q_PROPERTY(OnboardingStep onboardingStep READ onboardingStep WRITE setOnboardingStep NOTIFY onboardingStepChanged)
    Q_PROPERTY(OnboardingTarget onboardingTarget READ currentOnboardingTarget NOTIFY onboardingStepChanged)

public:
    int onboardingCurrentStepRawValue() const { return onboardingCurrentStepRawValue_; }
    void setOnboardingCurrentStepRawValue(int rawValue);
    OnboardingStep onboardingStep() const { return onboardingStep_; }
    void setOnboardingStep(OnboardingStep step);
    OnboardingTarget currentOnboardingTarget() const { return onboardingTarget(onboardingStep_); }

    // The window's content came on screen: an unfinished guide shows at its
    // stored step.
    void startIfUnfinished();
    Q_INVOKABLE void showOnboardingStepPage(halcyonite::ui::OnboardingState::OnboardingStep step);
    // Where the guide's spotlight and card go in a window `width` by
    // `height`. An empty target rectangle means no view publishes the
    // step's target now.
    Q_INVOKABLE halcyonite::ui::OnboardingPlacement onboardingPlacement(double width, double height,
                                                                        const QRectF& target) const;
    // Ends the guide: hides it, marks it done, stores step 0, and brings
    // back the theme the guide replaced.
    Q_INVOKABLE void finishOnboarding();

signals:
    void onboardingCurrentStepRawValueChanged();
    void onboardingStepChanged();

private:
    void storeFlag(std::string_view key, bool value);

    platform::SettingsFile& defaults_;
    WindowPageState& page_;
    std::function<void(const QString&)> selectTheme_;
    int onboardingCurrentStepRawValue_ = 0;
    OnboardingStep onboardingStep_ = OnboardingStep::Wallpaper;
};

} // namespace halcyonite::ui
