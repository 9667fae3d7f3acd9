#include "ui/main/MainWindowState.h"

#include "platform/SettingsFile.h"
#include "scenes/SceneLibraryStore.h"
#include "settings/SettingsStore.h"
#include "ui/main/CardCarousel.h"
#include "ui/main/OnboardingPlacement.h"
#include "ui/main/ThemeCatalog.h"

#include <QTimer>

#include <algorithm>

namespace halcyonite::ui {

namespace {

constexpr std::string_view onboardingStepKey = "onboarding_current_step_v4";

QString themeId(Theme theme)
{
    return ThemeCatalog::entry(theme).id();
}

} // namespace

MainWindowState::MainWindowState(Services services, QObject* parent) : QObject(parent), services_(services)
{
    platform::SettingsFile& defaults = services_.defaults;
    const auto read = [&defaults](std::string_view key, bool fallback) {
        return defaults.boolValue(key).value_or(fallback);
    };
#define HALCYONITE_READ_FLAG(name) name##_ = read(name##Key, name##Default)
    HALCYONITE_READ_FLAG(sceneDeleteConfirmationEnabled);
    HALCYONITE_READ_FLAG(modeResetConfirmationEnabled);
    HALCYONITE_READ_FLAG(warningDismissedUnlimitedFPS);
    HALCYONITE_READ_FLAG(warningDismissedRainSplash);
    HALCYONITE_READ_FLAG(gardenPopularBadgeDismissed);
    HALCYONITE_READ_FLAG(asciiPopularBadgeDismissed);
    HALCYONITE_READ_FLAG(glyphPopularBadgeDismissed);
    HALCYONITE_READ_FLAG(spacePopularBadgeDismissed);
    HALCYONITE_READ_FLAG(liquidGlassPopularBadgeDismissed);
    HALCYONITE_READ_FLAG(onboardingCompleted);
#undef HALCYONITE_READ_FLAG
    // Settings that could not be read were saved by an earlier run: whoever
    // uses it has met the guide, and losing the file is no reason to start
    // it over, then or at any later start.
    if (!defaults.contains(onboardingCompletedKey) && defaults.startedFromUnreadableFile()) {
        onboardingCompleted_ = true;
        storeFlag(onboardingCompletedKey, true);
    }
    const std::int64_t storedStep = defaults.integerValue(onboardingStepKey).value_or(0);
    onboardingCurrentStepRawValue_ = static_cast<int>(std::clamp<std::int64_t>(storedStep, INT_MIN, INT_MAX));

    SettingsStore* settings = &services_.settings;
    connect(settings, &SettingsStore::uiAppearanceModeChanged, this, &MainWindowState::appearanceChanged);
    connect(settings, &SettingsStore::isEnabledChanged, this, &MainWindowState::isEnabledChanged);
    connect(settings, &SettingsStore::themeChanged, this, &MainWindowState::currentThemeChanged);
    for (auto changed : {&SettingsStore::showPopularThemeBadgesChanged,
                         &SettingsStore::weatherPopularBadgeDismissedChanged, &SettingsStore::themeChanged})
        connect(settings, changed, this, &MainWindowState::badgesChanged);
    for (auto changed :
         {&MainWindowState::gardenPopularBadgeDismissedChanged, &MainWindowState::asciiPopularBadgeDismissedChanged,
          &MainWindowState::glyphPopularBadgeDismissedChanged, &MainWindowState::spacePopularBadgeDismissedChanged,
          &MainWindowState::liquidGlassPopularBadgeDismissedChanged})
        connect(this, changed, this, &MainWindowState::badgesChanged);
    for (auto changed : {&MainWindowState::cardScrollOffsetChanged, &MainWindowState::cardContentWidthChanged,
                         &MainWindowState::cardViewportWidthChanged})
        connect(this, changed, this, &MainWindowState::cardMetricsChanged);

    // The math section reloads its drafts whenever the stored preset
    // changes while it is shown (the math theme is current).
    lastMathPreset_ = static_cast<int>(settings->math().preset);
    connect(settings, &SettingsStore::mathChanged, this, [this] {
        const int preset = static_cast<int>(services_.settings.math().preset);
        const bool changed = preset != lastMathPreset_;
        lastMathPreset_ = preset;
        if (changed && services_.settings.theme() == Theme::math)
            syncMathExpressionDrafts();
    });
}

MainWindowState::~MainWindowState() = default;

QObject* MainWindowState::settingsObject() const
{
    return &services_.settings;
}

QObject* MainWindowState::sceneLibraryObject() const
{
    return &services_.sceneLibrary;
}

void MainWindowState::storeFlag(std::string_view key, bool value)
{
    services_.defaults.setBool(key, value);
}

// --- Onboarding table ---

MainWindowState::OnboardingTarget MainWindowState::onboardingTarget(OnboardingStep step)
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

std::optional<MainWindowState::PanelSelection> MainWindowState::onboardingPage(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::SceneLibrary: return PanelSelection::SceneLibrary;
    case OnboardingStep::Scenes:
    case OnboardingStep::AutoPilot: return PanelSelection::Mode;
    case OnboardingStep::FolderIcons: return PanelSelection::Folders;
    case OnboardingStep::Wallpaper:
    case OnboardingStep::MenuBar: break;
    }
    return std::nullopt;
}

MainWindowState::OnboardingStep MainWindowState::clampedOnboardingStep(std::int64_t rawValue)
{
    return static_cast<OnboardingStep>(std::clamp<std::int64_t>(rawValue, 0, 5));
}

void MainWindowState::setOnboardingCurrentStepRawValue(int rawValue)
{
    onboardingCurrentStepRawValue_ = rawValue;
    services_.defaults.setInteger(onboardingStepKey, rawValue);
    emit onboardingCurrentStepRawValueChanged();
}

void MainWindowState::setOnboardingStep(OnboardingStep step)
{
    onboardingStep_ = step;
    emit onboardingStepChanged();
    // Remembered first, so a relaunch resumes here; then the page follows.
    setOnboardingCurrentStepRawValue(static_cast<int>(step));
    showOnboardingStepPage(step);
}

void MainWindowState::showOnboardingStepPage(OnboardingStep step)
{
    if (const auto page = onboardingPage(step))
        setSelectedPanel(*page);
}

// --- Derived ---

bool MainWindowState::isLightAppearance() const
{
    return services_.settings.uiAppearanceMode() == UIAppearanceMode::light;
}

bool MainWindowState::isEnabled() const
{
    return services_.settings.isEnabled();
}

QString MainWindowState::currentTheme() const
{
    return themeId(services_.settings.theme());
}

QColor MainWindowState::themeAccentColor() const
{
    return ThemeCatalog::accentColor(services_.settings.theme());
}

QString MainWindowState::resetModeTitle() const
{
    return QStringLiteral("Reset ") + ThemeCatalog::entry(services_.settings.theme()).label;
}

bool MainWindowState::canScrollCardsLeft() const
{
    return CardCarousel{cardScrollOffset_, cardContentWidth_, cardViewportWidth_}.canScrollLeft();
}

bool MainWindowState::canScrollCardsRight() const
{
    return CardCarousel{cardScrollOffset_, cardContentWidth_, cardViewportWidth_}.canScrollRight();
}

QString MainWindowState::deleteSceneQuestion() const
{
    if (!pendingDeleteScene_)
        return {};
    return QStringLiteral("Are you sure you want to delete \"") + QString::fromStdString(pendingDeleteScene_->name)
        + QStringLiteral("\"?");
}

// --- Top bar ---

void MainWindowState::showPanel(PanelSelection panel)
{
    setShowGlobalSettings(false);
    setSelectedPanel(panel);
}

void MainWindowState::toggleGlobalSettings()
{
    setShowGlobalSettings(!showGlobalSettings_);
}

void MainWindowState::setLightAppearance(bool light)
{
    services_.settings.setUiAppearanceMode(light ? UIAppearanceMode::light : UIAppearanceMode::dark);
}

void MainWindowState::togglePower()
{
    setIsPowerButtonPressed(true);
    // The store's setter already rebuilds the snapshot; building it again
    // here would publish the same settings twice.
    services_.settings.setIsEnabled(!services_.settings.isEnabled());
    QTimer::singleShot(powerPressMilliseconds, this, [this] { setIsPowerButtonPressed(false); });
}

// --- Themes ---

void MainWindowState::selectTheme(const QString& id)
{
    const auto theme = ThemeCatalog::themeForId(id);
    if (!theme)
        return;
    SettingsStore& settings = services_.settings;
    setShowGlobalSettings(false);
    settings.setTheme(*theme);
    if (*theme == Theme::helix)
        setSelectedHelixInstanceIndex(static_cast<int>(settings.helix().selectedInstanceIndex));
    if (*theme == Theme::garden)
        setSelectedGardenInstanceIndex(static_cast<int>(settings.garden().selectedInstanceIndex));
    if (*theme == Theme::liquidGlass && settings.liquidGlass().imagePath.isEmpty() && services_.loadLiquidGlassBackdrop)
        services_.loadLiquidGlassBackdrop();
}

void MainWindowState::dismissThemeBadge(const QString& id)
{
    SettingsStore& settings = services_.settings;
    switch (ThemeCatalog::themeForId(id).value_or(Theme::ticker)) {
    case Theme::weather: settings.setWeatherPopularBadgeDismissed(true); break;
    case Theme::garden: setGardenPopularBadgeDismissed(true); break;
    case Theme::ascii: setAsciiPopularBadgeDismissed(true); break;
    case Theme::glyphs: setGlyphPopularBadgeDismissed(true); break;
    case Theme::space: setSpacePopularBadgeDismissed(true); break;
    case Theme::liquidGlass: setLiquidGlassPopularBadgeDismissed(true); break;
    default: break; // the ticker's "New" badge is never dismissed
    }
    if (settings.weatherPopularBadgeDismissed() && gardenPopularBadgeDismissed_ && asciiPopularBadgeDismissed_
        && glyphPopularBadgeDismissed_ && spacePopularBadgeDismissed_ && liquidGlassPopularBadgeDismissed_)
        settings.setShowPopularThemeBadges(false);
}

QString MainWindowState::themeCardBadgeText(const QString& id) const
{
    const auto theme = ThemeCatalog::themeForId(id);
    if (!theme)
        return {};
    if (*theme == Theme::ticker)
        return QStringLiteral("New");
    const SettingsStore& settings = services_.settings;
    const bool undismissed = (*theme == Theme::weather && !settings.weatherPopularBadgeDismissed())
        || (*theme == Theme::ascii && !asciiPopularBadgeDismissed_)
        || (*theme == Theme::glyphs && !glyphPopularBadgeDismissed_);
    return settings.showPopularThemeBadges() && undismissed ? QStringLiteral("Popular") : QString();
}

void MainWindowState::iconBarHoverChanged(bool hovering, const QString& theme)
{
    themeCardHoverChanged(hovering, theme);
    if (hovering)
        setIconBarHoveredTheme(theme);
    else if (iconBarHoveredTheme_ == theme)
        setIconBarHoveredTheme({});
}

void MainWindowState::themeCardHoverChanged(bool hovering, const QString& theme)
{
    if (hovering)
        setHoveredCardTheme(theme);
    else if (hoveredCardTheme_ == theme)
        setHoveredCardTheme({});
}

// --- Card carousel ---

void MainWindowState::scrollCardsLeft()
{
    setCardScrollOffset(CardCarousel{cardScrollOffset_, cardContentWidth_, cardViewportWidth_}.offsetAfterScrollLeft());
}

void MainWindowState::revealCard(double x, double width)
{
    // The strip's spacing, so the neighbour's edge shows too.
    constexpr double margin = 14;
    setCardScrollOffset(
        CardCarousel{cardScrollOffset_, cardContentWidth_, cardViewportWidth_}.offsetToShow(x, x + width, margin));
}

void MainWindowState::scrollCardsRight()
{
    setCardScrollOffset(
        CardCarousel{cardScrollOffset_, cardContentWidth_, cardViewportWidth_}.offsetAfterScrollRight());
}

// --- Sections ---

void MainWindowState::syncMathExpressionDrafts()
{
    setMathCustomXDraft(services_.settings.math().customXExpression);
    setMathCustomYDraft(services_.settings.math().customYExpression);
    setMathCustomError({});
}

// --- Appearance and onboarding ---

void MainWindowState::handleWindowAppear()
{
    SettingsStore& settings = services_.settings;
    setSelectedHelixInstanceIndex(static_cast<int>(settings.helix().selectedInstanceIndex));
    setSelectedGardenInstanceIndex(static_cast<int>(settings.garden().selectedInstanceIndex));
    if (settings.theme() == Theme::liquidGlass && settings.liquidGlass().imagePath.isEmpty()
        && services_.loadLiquidGlassBackdrop)
        services_.loadLiquidGlassBackdrop();
    if (onboardingCompleted_)
        return;
    const OnboardingStep step = clampedOnboardingStep(onboardingCurrentStepRawValue_);
    // The step is set as stored (clamped); setting it also stores it and
    // moves the page, as every change of step does.
    setOnboardingStep(step);
    setOnboardingVisible(true);
}

QVariantMap MainWindowState::onboardingPlacement(double width, double height, const QRectF& target) const
{
    const OnboardingPlacement placement =
        OnboardingPlacement::place(width, height, target.isEmpty() ? std::nullopt : std::optional<QRectF>(target));
    return {{QStringLiteral("highlight"), placement.highlight},
            {QStringLiteral("cardWidth"), placement.cardWidth},
            {QStringLiteral("cardCenter"), placement.cardCenter}};
}

void MainWindowState::finishOnboarding()
{
    setOnboardingVisible(false);
    setOnboardingCompleted(true);
    setOnboardingCurrentStepRawValue(0);
    setOnboardingWallpaperStatus({});
    if (!preOnboardingTheme_.isEmpty()) {
        const QString theme = preOnboardingTheme_;
        setPreOnboardingTheme({});
        selectTheme(theme);
    }
}

// --- Confirmation cards ---

std::optional<SceneRecord> MainWindowState::findScene(const QString& sceneID) const
{
    const QUuid id(sceneID);
    for (const SceneRecord& record : services_.sceneLibrary.scenes())
        if (record.id == id)
            return record;
    return std::nullopt;
}

void MainWindowState::setPendingDeleteScene(std::optional<SceneRecord> record)
{
    pendingDeleteScene_ = std::move(record);
    emit pendingDeleteSceneChanged();
}

void MainWindowState::setPendingRenameScene(std::optional<SceneRecord> record)
{
    pendingRenameScene_ = std::move(record);
    emit pendingRenameSceneChanged();
}

void MainWindowState::requestDeleteScene(const QString& sceneID)
{
    auto record = findScene(sceneID);
    if (!record)
        return;
    if (sceneDeleteConfirmationEnabled_) {
        setSceneDeleteDontAskAgain(false);
        setPendingDeleteScene(std::move(record));
    } else {
        deleteScene(*record);
    }
}

void MainWindowState::cancelDeleteScene()
{
    setPendingDeleteScene(std::nullopt);
}

void MainWindowState::confirmDeleteScene()
{
    if (!pendingDeleteScene_)
        return;
    if (sceneDeleteDontAskAgain_)
        setSceneDeleteConfirmationEnabled(false);
    const SceneRecord record = *pendingDeleteScene_;
    deleteScene(record);
    setPendingDeleteScene(std::nullopt);
}

void MainWindowState::deleteScene(const SceneRecord& record)
{
    const platform::Status status = services_.sceneLibrary.deleteScene(record);
    if (!status) {
        setSceneLibraryMessage(QStringLiteral("Failed to delete scene: ") + QString::fromStdString(status.error()));
        return;
    }
    if (QUuid(appliedSceneID_) == record.id)
        setAppliedSceneID({});
    setSceneLibraryMessage({});
}

void MainWindowState::requestRenameScene(const QString& sceneID)
{
    auto record = findScene(sceneID);
    if (!record)
        return;
    setRenameSceneDraft(QString::fromStdString(record->name));
    setPendingRenameScene(std::move(record));
}

void MainWindowState::cancelRenameScene()
{
    setPendingRenameScene(std::nullopt);
}

void MainWindowState::confirmRenameScene()
{
    if (!pendingRenameScene_)
        return;
    // The library ignores a blank name without an error; reporting
    // "Scene renamed." for it would tell the user something that did not
    // happen, so a blank draft does nothing and the card stays.
    const QString name = renameSceneDraft_.trimmed();
    if (name.isEmpty())
        return;
    const platform::Status status = services_.sceneLibrary.renameScene(pendingRenameScene_->id, name.toStdString());
    if (!status) {
        setSceneLibraryMessage(QStringLiteral("Rename failed: ") + QString::fromStdString(status.error()));
        return;
    }
    setSceneLibraryMessage(QStringLiteral("Scene renamed."));
    setPendingRenameScene(std::nullopt);
}

void MainWindowState::requestModeReset()
{
    if (modeResetConfirmationEnabled_) {
        setResetModeDontAskAgain(false);
        setShowResetConfirmation(true);
    } else {
        services_.settings.resetThemeToDefaults();
    }
}

void MainWindowState::setDesktopPictureOnEveryScreen(const QString& path)
{
    if (services_.setDesktopPicture)
        services_.setDesktopPicture(path);
}

void MainWindowState::cancelModeReset()
{
    setShowResetConfirmation(false);
}

void MainWindowState::confirmModeReset()
{
    if (resetModeDontAskAgain_)
        setModeResetConfirmationEnabled(false);
    services_.settings.resetThemeToDefaults();
    setShowResetConfirmation(false);
}

void MainWindowState::confirmApplyVaseColor()
{
    applyVaseColorToAllPlants();
    setShowGardenApplyVaseColorConfirmation(false);
}

void MainWindowState::confirmResetAllGrowth()
{
    resetAllPlantGrowth();
    setShowResetAllGrowthConfirmation(false);
}

void MainWindowState::resetAllPlantGrowth()
{
    SettingsStore& settings = services_.settings;
    const std::size_t count = settings.garden().instances.size();
    for (std::size_t i = 0; i < count; ++i) {
        GardenParameters garden = settings.garden();
        garden.instances[i].leafGrowthScale = 0.7f;
        settings.setGarden(garden); // the setter runs the change hook
    }
}

void MainWindowState::applyVaseColorToAllPlants()
{
    SettingsStore& settings = services_.settings;
    GardenParameters garden = settings.garden();
    if (garden.instances.empty())
        return;
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(
        garden.selectedInstanceIndex, 0, static_cast<std::int64_t>(garden.instances.size()) - 1));
    const GardenInstance selected = garden.instances[index];
    const RGBColor color{selected.vaseColorR, selected.vaseColorG, selected.vaseColorB};
    for (GardenInstance& instance : garden.instances) {
        instance.vaseColorR = color.red;
        instance.vaseColorG = color.green;
        instance.vaseColorB = color.blue;
    }
    // The picker's colour first (it copies itself into the record and runs
    // the hook), then the instances with the same record colour.
    settings.setGardenVaseColor(color);
    garden.vaseColor = color;
    settings.setGarden(garden);
}

} // namespace halcyonite::ui
