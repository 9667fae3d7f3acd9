#pragma once
// The main window's state: the root the QML views (ContentView and what it
// holds) bind to. It owns one object per concern, each published with its
// real type, and keeps what the whole window shares:
//
//   - `page`: the page under the top bar, the settings page and the sheets
//     and confirmation cards over it (WindowPageState);
//   - `onboarding`: the getting-started guide (OnboardingState);
//   - `scenes`: the scene library's drafts, messages and cards
//     (SceneLibraryState);
//   - `panelEditing`: what the theme panels keep while the window is open
//     (PanelEditingState);
//   - here: the theme choice and the theme badges, the appearance switch,
//     the power button, the dismissed warnings, and the settings store and
//     scene library, observed: a change of the theme, the appearance or the
//     wallpaper switch notifies the derived properties (`isLightAppearance`,
//     `currentTheme`, ...).
//
// Every object's window cells start at their initial value whenever the
// window's content is made; its stored flags are read when it is made and
// written at once on every change (WindowCells.h). The views only lay out
// and bind; the rules live in these objects, where tests reach them without
// a window. The carousel's scroll state is its strip's
// (CardScrollController) and the theme hover the catalogue's
// (ThemeCatalogModel).
//
// Themes cross into QML as their raw values ("liquidGlass"); an optional
// theme is the empty string when there is none.
//
// Main thread only.

#include "ui/main/OnboardingState.h"
#include "ui/main/PanelEditingState.h"
#include "ui/main/SceneLibraryState.h"
#include "ui/main/WindowCells.h"
#include "ui/main/WindowPageState.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include <functional>
#endif

namespace halcyonite {
class SettingsStore;
class SceneLibraryStore;
class WallpaperStatus;
namespace platform {
class SettingsFile;
}
} // namespace halcyonite

namespace halcyonite::ui {

class MainWindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application makes the main window's state")
    Q_MOC_INCLUDE("settings/SettingsStore.h")
    Q_MOC_INCLUDE("scenes/SceneLibraryStore.h")

public:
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
        // Whether the wallpaper is drawn in this run and why not; none: it
        // is.
        WallpaperStatus* wallpaperStatus = nullptr;
    };
    explicit MainWindowState(Services services, QObject* parent = nullptr);
    ~MainWindowState() override;

    // --- The concerns ---
    Q_PROPERTY(halcyonite::ui::WindowPageState* page READ pageObject CONSTANT)
    Q_PROPERTY(halcyonite::ui::OnboardingState* onboarding READ onboardingObject CONSTANT)
    Q_PROPERTY(halcyonite::ui::SceneLibraryState* scenes READ scenesObject CONSTANT)
    Q_PROPERTY(halcyonite::ui::PanelEditingState* panelEditing READ panelEditingObject CONSTANT)

    // --- Window cells ---
    HALCYONITE_WINDOW_CELL(bool, isPowerButtonPressed, setIsPowerButtonPressed, false)

    // --- Stored flags ---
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

    // --- Derived from the stores ---
    Q_PROPERTY(halcyonite::SettingsStore* settings READ settingsObject CONSTANT)
    Q_PROPERTY(halcyonite::SceneLibraryStore* sceneLibrary READ sceneLibraryObject CONSTANT)
    Q_PROPERTY(bool isLightAppearance READ isLightAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    // False when the wallpaper cannot be drawn in this run at all (no
    // OpenGL 4.5, say); the notice says why and what would help, the
    // reason alone fits a control's description.
    Q_PROPERTY(bool wallpaperDrawable READ wallpaperDrawable NOTIFY wallpaperStatusChanged)
    Q_PROPERTY(QString wallpaperUndrawableNotice READ wallpaperUndrawableNotice NOTIFY wallpaperStatusChanged)
    Q_PROPERTY(QString wallpaperUndrawableReason READ wallpaperUndrawableReason NOTIFY wallpaperStatusChanged)
    Q_PROPERTY(QString currentTheme READ currentTheme NOTIFY currentThemeChanged)
    Q_PROPERTY(QColor themeAccentColor READ themeAccentColor NOTIFY currentThemeChanged)

public:
    WindowPageState& page() { return page_; }
    OnboardingState& onboarding() { return onboarding_; }
    SceneLibraryState& scenes() { return scenes_; }
    PanelEditingState& panelEditing() { return panelEditing_; }
    WindowPageState* pageObject() { return &page_; }
    OnboardingState* onboardingObject() { return &onboarding_; }
    SceneLibraryState* scenesObject() { return &scenes_; }
    PanelEditingState* panelEditingObject() { return &panelEditing_; }

    SettingsStore* settingsObject() const;
    SceneLibraryStore* sceneLibraryObject() const;
    SettingsStore& settings() const { return services_.settings; }
    platform::SettingsFile& defaults() const { return services_.defaults; }

    bool isLightAppearance() const;
    bool isEnabled() const;
    bool wallpaperDrawable() const;
    QString wallpaperUndrawableNotice() const;
    QString wallpaperUndrawableReason() const;
    QString currentTheme() const;
    QColor themeAccentColor() const;

    // --- Top bar ---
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
    // A theme card's or theme button's press (a click, Space or Return, or a
    // screen reader's press): selectTheme, then dismissThemeBadge, on the
    // next turn of the event loop. The press returns at once: a screen
    // reader waits for its reply (libatspi gives up after 0.8 s), and
    // building a panel such as the garden's takes longer than that.
    Q_INVOKABLE void pressTheme(const QString& theme);
    // "New", "Popular" or "".
    Q_INVOKABLE QString themeCardBadgeText(const QString& theme) const;

    // --- Window appearance ---
    // The work done each time the window's content comes on screen: the
    // edited helix and plant follow the store, the liquid glass theme gets
    // its image, and an unfinished guide shows.
    Q_INVOKABLE void handleWindowAppear();

signals:
    void appearanceChanged();
    void isEnabledChanged();
    void wallpaperStatusChanged();
    void currentThemeChanged();
    // The icon bar and cards redraw their badges.
    void badgesChanged();

private:
    void storeFlag(std::string_view key, bool value);
    void loadLiquidGlassBackdropIfEmpty();

    Services services_;
    // In the order they are made: the page's garden cards act through the
    // panel editing state, and the guide moves the page.
    PanelEditingState panelEditing_;
    SceneLibraryState scenes_;
    WindowPageState page_;
    OnboardingState onboarding_;
};

} // namespace halcyonite::ui
