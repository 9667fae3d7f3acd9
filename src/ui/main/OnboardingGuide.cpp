/*
 * Turns the current onboarding step into the texts and button states of the guide card. It keeps
 * no step of its own: back() and next() write the step to the window's OnboardingState, whose
 * signal returns as changed() and makes QML read the properties again. The step's enum value
 * doubles as the index into the text table, so the two must keep the same order and length.
 */
#include "ui/main/OnboardingGuide.h"

#include "artwork/DownloadServer.h"
#include "artwork/FoldersPageModel.h"
#include "ui/main/MainWindowState.h"

#include <array>

namespace halcyonite::ui {

namespace {

// Plain UTF-8 pointers let the table be constexpr; the getters convert them to QString when asked.
struct StepText {
    const char* title;
    const char* text;
};

// In step order.
constexpr std::array<StepText, 6> steps{{
    {"Recommended Wallpaper Setup", ""},
    {"Tray Icon Control", "Quickly pause, switch themes, or open settings from the tray icon."},
    {"Scene Library Starter Packs", "Apply bundled starter scenes or save and manage your own."},
    {"Build and Save Your Own Scenes", "Save your current setup as a Scene. Export and import .hyx scene files."},
    {"Custom Folder Icons",
     "Replace default folder icons with artisan-crafted designs. Click the folder button on any card to apply."},
    {"Autopilot by Theme", "Autopilot animates supported themes automatically. Some themes are autopilot-only."},
}};

// Follows the table: six entries give 5, the zero-based index at which Next becomes Finish.
constexpr int lastStep = int(steps.size()) - 1;
// Compared with stepIndex(), so the enum value has to match the position of the folder icons entry
// in the table.
constexpr int folderIconsStep = static_cast<int>(OnboardingState::OnboardingStep::FolderIcons);

} // namespace

// The window's state becomes the QObject parent, so the guide is deleted along with it. One
// changed() signal serves all the properties, since nearly all of them depend on the step.
OnboardingGuide::OnboardingGuide(MainWindowState& state) : QObject(&state), state_(&state)
{
    connect(&state.onboarding(), &OnboardingState::onboardingStepChanged, this, &OnboardingGuide::changed);
    connect(&state.onboarding(), &OnboardingState::onboardingWallpaperStatusChanged, this, &OnboardingGuide::changed);
    // The engine is made after the window opens: a run that cannot draw
    // finds out with the guide already up.
    connect(&state, &MainWindowState::wallpaperStatusChanged, this, &OnboardingGuide::changed);
}

// Zero-based, and used unchecked as a table index, so every enum value needs an entry in steps.
int OnboardingGuide::stepIndex() const
{
    return static_cast<int>(state_->onboarding().onboardingStep());
}

QString OnboardingGuide::counterText() const
{
    // Index 1 is shown as "2/6".
    return QStringLiteral("%1/%2").arg(stepIndex() + 1).arg(steps.size());
}

QString OnboardingGuide::spokenStep() const
{
    return QStringLiteral("%1, step %2 of %3").arg(title()).arg(stepIndex() + 1).arg(steps.size());
}

QString OnboardingGuide::title() const
{
    return QString::fromUtf8(steps[std::size_t(stepIndex())].title);
}

QStringList OnboardingGuide::bullets() const
{
    // The first step's table text is empty because these bullets take its place.
    if (stepIndex() != 0)
        return {};
    return {QStringLiteral("Set your desktop wallpaper to pure black for best visibility."),
            QStringLiteral("Right-click the desktop background to change wallpaper.")};
}

QString OnboardingGuide::text() const
{
    QString text = QString::fromUtf8(steps[std::size_t(stepIndex())].text);
    // The step shows the Folder Icons page; without a server its cards get
    // no pictures, and the guide must not promise what the page cannot do.
    // The card sits over the page's own notice, so it says it again.
    if (stepIndex() == folderIconsStep && FoldersPageModel::installedServerMissing())
        text += QLatin1Char(' ') + DownloadServer::notSetNotice();
    return text;
}

bool OnboardingGuide::showsWallpaperRow() const
{
    return stepIndex() == 0;
}

QString OnboardingGuide::wallpaperStatus() const
{
    return state_->onboarding().onboardingWallpaperStatus();
}

QString OnboardingGuide::wallpaperNotice() const
{
    return stepIndex() == 0 ? state_->wallpaperUndrawableNotice() : QString();
}

bool OnboardingGuide::showsBack() const
{
    return stepIndex() > 0;
}

QString OnboardingGuide::nextTitle() const
{
    return stepIndex() == lastStep ? QStringLiteral("Finish") : QStringLiteral("Next");
}

void OnboardingGuide::skip()
{
    // Skipping ends the guide through the same call as Finish on the last step.
    state_->onboarding().finishOnboarding();
}

void OnboardingGuide::back()
{
    // Guards the cast: on the first step it would otherwise turn -1 into a step.
    if (stepIndex() > 0)
        state_->onboarding().setOnboardingStep(static_cast<OnboardingState::OnboardingStep>(stepIndex() - 1));
}

void OnboardingGuide::next()
{
    // Index 4 moves on to 5, while index 5 finishes, so the step never goes beyond the table.
    if (stepIndex() == lastStep)
        state_->onboarding().finishOnboarding();
    else
        state_->onboarding().setOnboardingStep(static_cast<OnboardingState::OnboardingStep>(stepIndex() + 1));
}

void OnboardingGuide::applyWallpaper()
{
    // A missing action counts as a failure. The test comes first because calling an empty
    // std::function throws.
    const bool applied = wallpaperAction_ && wallpaperAction_();
    // The result is kept in OnboardingState, not here; its change signal triggers changed(), and
    // wallpaperStatus() reads it back.
    state_->onboarding().setOnboardingWallpaperStatus(
        applied ? QStringLiteral("Applied. You can still change wallpaper anytime from your desktop settings.")
                : QStringLiteral("Couldn\u2019t apply automatically. Use desktop right-click > Change Wallpaper."));
}

} // namespace halcyonite::ui
