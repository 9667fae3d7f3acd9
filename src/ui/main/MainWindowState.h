#pragma once
// Everything the main window remembers between redraws, and the small
// actions every part of the window shares. The QML views (ContentView and
// what it holds) only lay out and bind to this object; the rules live here,
// where tests reach them without a window.
//
// Three kinds of state:
//   - window cells: start at their initial value whenever the window's
//     content is made (`showGlobalSettings` false, `selectedPanel` Wallpapers,
//     a fresh `tickerPositionPauseToken`, ...); a write always notifies;
//   - stored flags: the eleven user-defaults keys below, read when this
//     object is made and written at once on every change;
//   - the settings store and the scene library, observed: a change of the
//     theme, the appearance or the wallpaper switch notifies the derived
//     properties here (`isLightAppearance`, `currentTheme`, ...).
//
// Panels built later use the cells their panels need (the weather groups,
// the math drafts, the selected helix or plant, the garden catalogue
// strip); the confirmation cards, the power button, the theme selection and
// the onboarding guide are actions here.
//
// Themes cross into QML as their raw values ("liquidGlass"); an optional
// theme or scene id is the empty string when there is none.
//
// Main thread only.

// Hidden from moc, which cannot parse the standard library's concepts
// these bring in and needs neither.
#ifndef Q_MOC_RUN
#include "scenes/SceneRecord.h"
#include "settings/Theme.h"
#endif

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include <functional>
#include <optional>
#endif

namespace halcyonite {
class SettingsStore;
class SceneLibraryStore;
namespace platform {
class SettingsFile;
}
} // namespace halcyonite

// A window cell: a published property with its field, getter, setter and
// change signal. Writes notify even when the value is unchanged, as every
// published property of the application does.
#define HALCYONITE_WINDOW_CELL(Type, name, Setter, initial) \
    Q_PROPERTY(Type name READ name WRITE Setter NOTIFY name##Changed) \
public: \
    Type name() const \
    { \
        return name##_; \
    } \
    void Setter(const Type& value) \
    { \
        name##_ = value; \
        emit name##Changed(); \
    } \
    Q_SIGNAL void name##Changed(); \
\
private: \
    Type name##_ = initial;

// A stored flag: a window cell kept in the user defaults under `key`.
#define HALCYONITE_STORED_FLAG(name, Setter, key, defaultValue) \
    Q_PROPERTY(bool name READ name WRITE Setter NOTIFY name##Changed) \
public: \
    static constexpr std::string_view name##Key = key; \
    static constexpr bool name##Default = defaultValue; \
    bool name() const \
    { \
        return name##_; \
    } \
    void Setter(bool value) \
    { \
        name##_ = value; \
        storeFlag(name##Key, value); \
        emit name##Changed(); \
    } \
    Q_SIGNAL void name##Changed(); \
\
private: \
    bool name##_ = defaultValue;

namespace halcyonite::ui {

class MainWindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application makes the main window's state")
    // Two enumerations share a case name; QML names them in full
    // (MainWindowState.PanelSelection.SceneLibrary).
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

public:
    // The window's enumerations; their cases are capitalised, as QML needs.
    // The page under the top bar (the settings page, when open, covers it).
    enum class PanelSelection { Mode, SceneLibrary, Folders };
    Q_ENUM(PanelSelection)
    enum class OnboardingStep { Wallpaper = 0, MenuBar, SceneLibrary, Scenes, FolderIcons, AutoPilot };
    Q_ENUM(OnboardingStep)
    // The places of the window the guide points at; views publish their
    // rectangles under these names (`publishOnboardingTarget`).
    enum class OnboardingTarget {
        ThemeSidebar,
        MenuBarReference,
        SceneLibraryPanel,
        SceneControls,
        AutoPilotControls,
        FolderIconsPanel
    };
    Q_ENUM(OnboardingTarget)

    struct Services {
        SettingsStore& settings;
        SceneLibraryStore& sceneLibrary;
        platform::SettingsFile& defaults;
        // Fills the liquid glass theme's empty image from the desktop
        // (LiquidGlassBackdrop::load); none does nothing.
        std::function<void()> loadLiquidGlassBackdrop = {};
        // Sets a picture file as the desktop's own on every screen, keeping
        // each screen's options; none does nothing.
        std::function<void(const QString&)> setDesktopPicture = {};
    };
    explicit MainWindowState(Services services, QObject* parent = nullptr);
    ~MainWindowState() override;

    // The step ⇄ target ⇄ page table; no page means the step leaves the page.
    static OnboardingTarget onboardingTarget(OnboardingStep step);
    static std::optional<PanelSelection> onboardingPage(OnboardingStep step);
    // A stored step outside 0...5 is clamped.
    static OnboardingStep clampedOnboardingStep(std::int64_t rawValue);

    // --- Window cells ---
    HALCYONITE_WINDOW_CELL(bool, showGlobalSettings, setShowGlobalSettings, false)
    HALCYONITE_WINDOW_CELL(bool, showResetConfirmation, setShowResetConfirmation, false)
    HALCYONITE_WINDOW_CELL(bool, showFeedbackSheet, setShowFeedbackSheet, false)
    HALCYONITE_WINDOW_CELL(bool, showGardenApplyVaseColorConfirmation, setShowGardenApplyVaseColorConfirmation, false)
    HALCYONITE_WINDOW_CELL(bool, showResetAllGrowthConfirmation, setShowResetAllGrowthConfirmation, false)
    HALCYONITE_WINDOW_CELL(bool, isPowerButtonPressed, setIsPowerButtonPressed, false)
    HALCYONITE_WINDOW_CELL(bool, weatherRainExpanded, setWeatherRainExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherSnowExpanded, setWeatherSnowExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherFogExpanded, setWeatherFogExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherSunExpanded, setWeatherSunExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherLightningExpanded, setWeatherLightningExpanded, false)
    HALCYONITE_WINDOW_CELL(QString, mathCustomXDraft, setMathCustomXDraft, {})
    HALCYONITE_WINDOW_CELL(QString, mathCustomYDraft, setMathCustomYDraft, {})
    HALCYONITE_WINDOW_CELL(QString, mathCustomError, setMathCustomError, {})
    HALCYONITE_WINDOW_CELL(QString, sceneNameDraft, setSceneNameDraft, {})
    HALCYONITE_WINDOW_CELL(QString, sceneLibraryMessage, setSceneLibraryMessage, {})
    HALCYONITE_WINDOW_CELL(bool, isSavingScene, setIsSavingScene, false)
    HALCYONITE_WINDOW_CELL(int, selectedHelixInstanceIndex, setSelectedHelixInstanceIndex, 0)
    HALCYONITE_WINDOW_CELL(int, selectedGardenInstanceIndex, setSelectedGardenInstanceIndex, 0)
    HALCYONITE_WINDOW_CELL(bool, selectedGardenWateringCan, setSelectedGardenWateringCan, false)
    HALCYONITE_WINDOW_CELL(int, selectGardenWateringCanRequestID, setSelectGardenWateringCanRequestID, 0)
    HALCYONITE_WINDOW_CELL(QString, tickerPositionPauseToken, setTickerPositionPauseToken,
                           QUuid::createUuid().toString(QUuid::WithoutBraces))
    HALCYONITE_WINDOW_CELL(double, gardenCatalogContentWidth, setGardenCatalogContentWidth, 0)
    HALCYONITE_WINDOW_CELL(double, gardenCatalogViewportWidth, setGardenCatalogViewportWidth, 0)
    HALCYONITE_WINDOW_CELL(double, gardenCatalogOffset, setGardenCatalogOffset, 0)
    HALCYONITE_WINDOW_CELL(int, gardenCatalogScrollCommandID, setGardenCatalogScrollCommandID, 0)
    HALCYONITE_WINDOW_CELL(double, gardenCatalogScrollDelta, setGardenCatalogScrollDelta, 0)
    HALCYONITE_WINDOW_CELL(QString, renameSceneDraft, setRenameSceneDraft, {})
    HALCYONITE_WINDOW_CELL(bool, sceneDeleteDontAskAgain, setSceneDeleteDontAskAgain, false)
    HALCYONITE_WINDOW_CELL(QString, appliedSceneID, setAppliedSceneID, {})
    HALCYONITE_WINDOW_CELL(QString, applyingSceneID, setApplyingSceneID, {})
    HALCYONITE_WINDOW_CELL(QString, onboardingWallpaperStatus, setOnboardingWallpaperStatus, {})
    HALCYONITE_WINDOW_CELL(bool, resetModeDontAskAgain, setResetModeDontAskAgain, false)
    HALCYONITE_WINDOW_CELL(bool, showCacheClearedSuccess, setShowCacheClearedSuccess, false)
    HALCYONITE_WINDOW_CELL(PanelSelection, selectedPanel, setSelectedPanel, PanelSelection::Mode)
    HALCYONITE_WINDOW_CELL(bool, onboardingVisible, setOnboardingVisible, false)
    HALCYONITE_WINDOW_CELL(QString, preOnboardingTheme, setPreOnboardingTheme, {})
    HALCYONITE_WINDOW_CELL(int, panelScrollToTopTrigger, setPanelScrollToTopTrigger, 0)
    HALCYONITE_WINDOW_CELL(QString, iconBarHoveredTheme, setIconBarHoveredTheme, {})
    HALCYONITE_WINDOW_CELL(QString, hoveredCardTheme, setHoveredCardTheme, {})
    HALCYONITE_WINDOW_CELL(double, cardScrollOffset, setCardScrollOffset, 0)
    HALCYONITE_WINDOW_CELL(double, cardContentWidth, setCardContentWidth, 0)
    HALCYONITE_WINDOW_CELL(double, cardViewportWidth, setCardViewportWidth, 0)
    HALCYONITE_WINDOW_CELL(QString, saveSceneValidationMessage, setSaveSceneValidationMessage, {})

    // --- Stored flags ---
    HALCYONITE_STORED_FLAG(sceneDeleteConfirmationEnabled, setSceneDeleteConfirmationEnabled,
                           "scene_delete_confirmation_enabled", true)
    HALCYONITE_STORED_FLAG(modeResetConfirmationEnabled, setModeResetConfirmationEnabled,
                           "mode_reset_confirmation_enabled", true)
    HALCYONITE_STORED_FLAG(warningDismissedUnlimitedFPS, setWarningDismissedUnlimitedFPS,
                           "warning_dismissed_unlimited_fps", false)
    HALCYONITE_STORED_FLAG(warningDismissedRainSplash, setWarningDismissedRainSplash, "warning_dismissed_rain_splash",
                           false)
    HALCYONITE_STORED_FLAG(gardenPopularBadgeDismissed, setGardenPopularBadgeDismissed,
                           "garden_popular_badge_dismissed", false)
    HALCYONITE_STORED_FLAG(asciiPopularBadgeDismissed, setAsciiPopularBadgeDismissed, "ascii_popular_badge_dismissed",
                           false)
    HALCYONITE_STORED_FLAG(glyphPopularBadgeDismissed, setGlyphPopularBadgeDismissed, "glyph_popular_badge_dismissed",
                           false)
    HALCYONITE_STORED_FLAG(spacePopularBadgeDismissed, setSpacePopularBadgeDismissed, "space_popular_badge_dismissed",
                           false)
    HALCYONITE_STORED_FLAG(liquidGlassPopularBadgeDismissed, setLiquidGlassPopularBadgeDismissed,
                           "liquid_glass_popular_badge_dismissed", false)
    HALCYONITE_STORED_FLAG(onboardingCompleted, setOnboardingCompleted, "onboarding_completed_v3", false)

    // The guide's step, stored as an integer under its own key.
    Q_PROPERTY(int onboardingCurrentStepRawValue READ onboardingCurrentStepRawValue WRITE
                   setOnboardingCurrentStepRawValue NOTIFY onboardingCurrentStepRawValueChanged)
    // Every change of the step is remembered, then the page follows it.
    Q_PROPERTY(OnboardingStep onboardingStep READ onboardingStep WRITE setOnboardingStep NOTIFY onboardingStepChanged)
    Q_PROPERTY(OnboardingTarget onboardingTarget READ currentOnboardingTarget NOTIFY onboardingStepChanged)

    // --- Derived from the stores ---
    Q_PROPERTY(QObject* settings READ settingsObject CONSTANT)
    Q_PROPERTY(QObject* sceneLibrary READ sceneLibraryObject CONSTANT)
    Q_PROPERTY(bool isLightAppearance READ isLightAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString currentTheme READ currentTheme NOTIFY currentThemeChanged)
    Q_PROPERTY(QColor themeAccentColor READ themeAccentColor NOTIFY currentThemeChanged)
    Q_PROPERTY(QString resetModeTitle READ resetModeTitle NOTIFY currentThemeChanged)
    Q_PROPERTY(bool canScrollCardsLeft READ canScrollCardsLeft NOTIFY cardMetricsChanged)
    Q_PROPERTY(bool canScrollCardsRight READ canScrollCardsRight NOTIFY cardMetricsChanged)
    Q_PROPERTY(bool hasPendingDeleteScene READ hasPendingDeleteScene NOTIFY pendingDeleteSceneChanged)
    Q_PROPERTY(QString deleteSceneQuestion READ deleteSceneQuestion NOTIFY pendingDeleteSceneChanged)
    Q_PROPERTY(bool hasPendingRenameScene READ hasPendingRenameScene NOTIFY pendingRenameSceneChanged)

public:
    QObject* settingsObject() const;
    QObject* sceneLibraryObject() const;
    SettingsStore& settings() const { return services_.settings; }
    platform::SettingsFile& defaults() const { return services_.defaults; }

    int onboardingCurrentStepRawValue() const { return onboardingCurrentStepRawValue_; }
    void setOnboardingCurrentStepRawValue(int rawValue);
    OnboardingStep onboardingStep() const { return onboardingStep_; }
    void setOnboardingStep(OnboardingStep step);
    OnboardingTarget currentOnboardingTarget() const { return onboardingTarget(onboardingStep_); }

    bool isLightAppearance() const;
    bool isEnabled() const;
    QString currentTheme() const;
    QColor themeAccentColor() const;
    QString resetModeTitle() const;
    bool canScrollCardsLeft() const;
    bool canScrollCardsRight() const;

    const std::optional<SceneRecord>& pendingDeleteScene() const { return pendingDeleteScene_; }
    const std::optional<SceneRecord>& pendingRenameScene() const { return pendingRenameScene_; }
    bool hasPendingDeleteScene() const { return pendingDeleteScene_.has_value(); }
    bool hasPendingRenameScene() const { return pendingRenameScene_.has_value(); }
    QString deleteSceneQuestion() const;

    // --- Top bar ---
    // A page button: closes the settings page, then shows the page.
    Q_INVOKABLE void showPanel(halcyonite::ui::MainWindowState::PanelSelection panel);
    Q_INVOKABLE void toggleGlobalSettings();
    // The appearance switch: on is light. The store keeps the choice.
    Q_INVOKABLE void setLightAppearance(bool light);
    // Flips the wallpaper on or off (the store's setter rebuilds the
    // snapshot) and shows the press for 0.14 s; every tap schedules its own
    // release.
    Q_INVOKABLE void togglePower();
    static constexpr int powerPressMilliseconds = 140;

    // --- Themes ---
    // Closes the settings page, switches the store's theme, takes the stored
    // helix or plant selection, and gives the liquid glass theme the desktop
    // as its image when it has none. Unknown ids do nothing.
    Q_INVOKABLE void selectTheme(const QString& theme);
    // Records that the theme's badge was seen; the sixth of the six popular
    // badges turns every popular badge off.
    Q_INVOKABLE void dismissThemeBadge(const QString& theme);
    // "New", "Popular" or "".
    Q_INVOKABLE QString themeCardBadgeText(const QString& theme) const;
    // The icon bar's hover: sets both hover fields; leaving clears a field
    // only while it still names this theme.
    Q_INVOKABLE void iconBarHoverChanged(bool hovering, const QString& theme);
    // A card's hover: only the shared hover field.
    Q_INVOKABLE void themeCardHoverChanged(bool hovering, const QString& theme);

    // --- Card carousel ---
    // The strip (CardScrollView) reports its offset and widths into the
    // three card cells; the arrows write only the offset.
    Q_INVOKABLE void scrollCardsLeft();
    Q_INVOKABLE void scrollCardsRight();
    // Scrolls the strip the least that shows the card at `x` (in the strip's
    // content) of `width`.
    Q_INVOKABLE void revealCard(double x, double width);

    // --- Parameter sections ---
    // Reloads the math drafts from the stored expressions and clears the
    // error; the math section runs it when it appears, and this object runs
    // it whenever the stored preset changes while the math theme is current.
    Q_INVOKABLE void syncMathExpressionDrafts();

    // --- Window appearance and the onboarding guide ---
    // The work done each time the window's content comes on screen.
    Q_INVOKABLE void handleWindowAppear();
    Q_INVOKABLE void showOnboardingStepPage(halcyonite::ui::MainWindowState::OnboardingStep step);
    // Where the guide's spotlight and card go in a window `width` by
    // `height`: {highlight: rect, cardWidth, cardCenter: point}. An empty
    // target rectangle means no view publishes the step's target now.
    Q_INVOKABLE QVariantMap onboardingPlacement(double width, double height, const QRectF& target) const;
    // Ends the guide: hides it, marks it done, stores step 0, and brings
    // back the theme the guide replaced.
    Q_INVOKABLE void finishOnboarding();

    // --- Confirmation cards and their actions ---
    Q_INVOKABLE void requestDeleteScene(const QString& sceneID);
    Q_INVOKABLE void cancelDeleteScene();
    Q_INVOKABLE void confirmDeleteScene();
    void deleteScene(const SceneRecord& record);
    Q_INVOKABLE void requestRenameScene(const QString& sceneID);
    Q_INVOKABLE void cancelRenameScene();
    // Save and Return in the rename field. A name blank after trimming
    // changes nothing and keeps the card open.
    Q_INVOKABLE void confirmRenameScene();
    Q_INVOKABLE void requestModeReset();
    // The liquid glass wallpaper becomes the desktop's picture too.
    Q_INVOKABLE void setDesktopPictureOnEveryScreen(const QString& path);
    Q_INVOKABLE void cancelModeReset();
    Q_INVOKABLE void confirmModeReset();
    Q_INVOKABLE void confirmApplyVaseColor();
    Q_INVOKABLE void confirmResetAllGrowth();
    // Every plant's growth back to 0.7 (shown as 1.0x), one store write each.
    Q_INVOKABLE void resetAllPlantGrowth();
    // The selected plant's vase colour on every plant and as the picker's.
    Q_INVOKABLE void applyVaseColorToAllPlants();

signals:
    void onboardingCurrentStepRawValueChanged();
    void onboardingStepChanged();
    void appearanceChanged();
    void isEnabledChanged();
    void currentThemeChanged();
    void cardMetricsChanged();
    void pendingDeleteSceneChanged();
    void pendingRenameSceneChanged();
    // The icon bar and cards redraw their badges.
    void badgesChanged();

private:
    void storeFlag(std::string_view key, bool value);
    std::optional<SceneRecord> findScene(const QString& sceneID) const;
    void setPendingDeleteScene(std::optional<SceneRecord> record);
    void setPendingRenameScene(std::optional<SceneRecord> record);

    Services services_;
    int onboardingCurrentStepRawValue_ = 0;
    OnboardingStep onboardingStep_ = OnboardingStep::Wallpaper;
    std::optional<SceneRecord> pendingDeleteScene_;
    std::optional<SceneRecord> pendingRenameScene_;
    int lastMathPreset_ = -1;
};

} // namespace halcyonite::ui
