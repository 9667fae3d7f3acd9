/*
 * Joins the settings store, the defaults file and the window's state objects into one object for
 * QML to bind to. Store signals are forwarded as this object's own notify signals, and the derived
 * getters read the store afresh instead of caching. A theme press runs through pressTheme(), which
 * defers selectTheme() and then dismissThemeBadge() to the event loop. Badge dismissals are split
 * between the settings store (weather) and flags kept here (the other five), so the badge code has
 * to look at both.
 */
#include "ui/main/MainWindowState.h"

#include "engine/WallpaperStatus.h"
#include "platform/SettingsFile.h"
#include "scenes/SceneLibraryStore.h"
#include "settings/SettingsStore.h"
#include "ui/main/ThemeCatalog.h"

#include <QTimer>

namespace halcyonite::ui {

// Members are built in the order the header declares them, not in the order of this list.
// panelEditing_ must stay declared before page_, and page_ before onboarding_, because each is
// passed to the later one's constructor. The guide gets selectTheme() as a callback, so a theme it
// picks goes through the same steps as one picked by the user.
MainWindowState::MainWindowState(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      panelEditing_(services.settings, services.setDesktopPicture, this),
      scenes_(services.sceneLibrary, services.defaults, this),
      page_(services.settings, services.defaults, panelEditing_, this),
      onboarding_(
          services.defaults, page_, [this](const QString& theme) { selectTheme(theme); }, this)
{
    platform::SettingsFile& defaults = services_.defaults;
    // The flags are read before the badge connections below exist, so loading them cannot set off
    // badgesChanged through those connections.
    HALCYONITE_READ_FLAG(defaults, warningDismissedUnlimitedFPS);
    HALCYONITE_READ_FLAG(defaults, warningDismissedRainSplash);
    HALCYONITE_READ_FLAG(defaults, gardenPopularBadgeDismissed);
    HALCYONITE_READ_FLAG(defaults, asciiPopularBadgeDismissed);
    HALCYONITE_READ_FLAG(defaults, glyphPopularBadgeDismissed);
    HALCYONITE_READ_FLAG(defaults, spacePopularBadgeDismissed);
    HALCYONITE_READ_FLAG(defaults, liquidGlassPopularBadgeDismissed);

    SettingsStore* settings = &services_.settings;
    connect(settings, &SettingsStore::uiAppearanceModeChanged, this, &MainWindowState::appearanceChanged);
    connect(settings, &SettingsStore::isEnabledChanged, this, &MainWindowState::isEnabledChanged);
    // The status object is optional. Without it, wallpaperDrawable() is true and the notice and
    // reason are empty.
    if (services_.wallpaperStatus)
        connect(services_.wallpaperStatus, &WallpaperStatus::changed, this, &MainWindowState::wallpaperStatusChanged);
    connect(settings, &SettingsStore::themeChanged, this, &MainWindowState::currentThemeChanged);
    // Weather's dismissal is stored in the settings, so its signal comes from there; the loop
    // after this one covers the five flags held by this object.
    for (auto changed : {&SettingsStore::showPopularThemeBadgesChanged,
                         &SettingsStore::weatherPopularBadgeDismissedChanged, &SettingsStore::themeChanged})
        connect(settings, changed, this, &MainWindowState::badgesChanged);
    for (auto changed :
         {&MainWindowState::gardenPopularBadgeDismissedChanged, &MainWindowState::asciiPopularBadgeDismissedChanged,
          &MainWindowState::glyphPopularBadgeDismissedChanged, &MainWindowState::spacePopularBadgeDismissedChanged,
          &MainWindowState::liquidGlassPopularBadgeDismissedChanged})
        connect(this, changed, this, &MainWindowState::badgesChanged);
}

MainWindowState::~MainWindowState() = default;

SettingsStore* MainWindowState::settingsObject() const
{
    return &services_.settings;
}

SceneLibraryStore* MainWindowState::sceneLibraryObject() const
{
    return &services_.sceneLibrary;
}

void MainWindowState::storeFlag(std::string_view key, bool value)
{
    services_.defaults.setBool(key, value);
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

bool MainWindowState::wallpaperDrawable() const
{
    return !services_.wallpaperStatus || services_.wallpaperStatus->isDrawable();
}

QString MainWindowState::wallpaperUndrawableNotice() const
{
    return services_.wallpaperStatus ? services_.wallpaperStatus->notice() : QString();
}

QString MainWindowState::wallpaperUndrawableReason() const
{
    return services_.wallpaperStatus ? services_.wallpaperStatus->reason() : QString();
}

QString MainWindowState::currentTheme() const
{
    return ThemeCatalog::entry(services_.settings.theme()).id();
}

QColor MainWindowState::themeAccentColor() const
{
    return ThemeCatalog::accentColor(services_.settings.theme());
}

// --- Top bar ---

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
    // Passing this as the context drops a pending release if the window's state is destroyed
    // first.
    QTimer::singleShot(powerPressMilliseconds, this, [this] { setIsPowerButtonPressed(false); });
}

// --- Themes ---

void MainWindowState::loadLiquidGlassBackdropIfEmpty()
{
    // An image path that is already set is kept; the desktop is consulted only when the path is
    // empty.
    if (services_.settings.liquidGlass().imagePath.isEmpty() && services_.loadLiquidGlassBackdrop)
        services_.loadLiquidGlassBackdrop();
}

void MainWindowState::selectTheme(const QString& id)
{
    const auto theme = ThemeCatalog::themeForId(id);
    // Returning here, before anything changes, leaves the settings page open on an unknown id.
    if (!theme)
        return;
    // There is no check for the theme already in use, so choosing it again still closes the
    // settings page and repeats the steps below.
    page_.setShowGlobalSettings(false);
    services_.settings.setTheme(*theme);
    if (*theme == Theme::helix)
        panelEditing_.takeStoredHelixSelection();
    if (*theme == Theme::garden)
        panelEditing_.takeStoredGardenSelection();
    if (*theme == Theme::liquidGlass)
        loadLiquidGlassBackdropIfEmpty();
}

void MainWindowState::dismissThemeBadge(const QString& id)
{
    SettingsStore& settings = services_.settings;
    // An unknown id is mapped to the ticker, which lands in the default case and dismisses
    // nothing.
    switch (ThemeCatalog::themeForId(id).value_or(Theme::ticker)) {
    case Theme::weather: settings.setWeatherPopularBadgeDismissed(true); break;
    case Theme::garden: setGardenPopularBadgeDismissed(true); break;
    case Theme::ascii: setAsciiPopularBadgeDismissed(true); break;
    case Theme::glyphs: setGlyphPopularBadgeDismissed(true); break;
    case Theme::space: setSpacePopularBadgeDismissed(true); break;
    case Theme::liquidGlass: setLiquidGlassPopularBadgeDismissed(true); break;
    default: break; // the ticker's "New" badge is never dismissed
    }
    // Runs after the switch so that the dismissal just made is counted. With five badges already
    // dismissed and garden pressed last, the garden flag is set above and this test then switches
    // the shared setting off.
    if (settings.weatherPopularBadgeDismissed() && gardenPopularBadgeDismissed_ && asciiPopularBadgeDismissed_
        && glyphPopularBadgeDismissed_ && spacePopularBadgeDismissed_ && liquidGlassPopularBadgeDismissed_)
        settings.setShowPopularThemeBadges(false);
}

void MainWindowState::pressTheme(const QString& id)
{
    // The id is captured by copy because the caller's string may be gone when the timer fires.
    // Using this as the context cancels the press if the object is destroyed before then.
    QTimer::singleShot(0, this, [this, id] {
        selectTheme(id);
        dismissThemeBadge(id);
    });
}

QString MainWindowState::themeCardBadgeText(const QString& id) const
{
    const auto theme = ThemeCatalog::themeForId(id);
    if (!theme)
        return {};
    // Returns before showPopularThemeBadges is consulted, so "New" stays even when the popular
    // badges are off.
    if (*theme == Theme::ticker)
        return QStringLiteral("New");
    const SettingsStore& settings = services_.settings;
    // Only weather, ascii and glyphs can yield "Popular" here. Other themes apart from the ticker
    // get an empty string, whatever their dismissal flags say.
    const bool undismissed = (*theme == Theme::weather && !settings.weatherPopularBadgeDismissed())
        || (*theme == Theme::ascii && !asciiPopularBadgeDismissed_)
        || (*theme == Theme::glyphs && !glyphPopularBadgeDismissed_);
    return settings.showPopularThemeBadges() && undismissed ? QStringLiteral("Popular") : QString();
}

// --- Window appearance ---

void MainWindowState::handleWindowAppear()
{
    // Both selections are taken whatever the current theme is, whereas selectTheme() takes only
    // the one that belongs to the chosen theme.
    panelEditing_.takeStoredHelixSelection();
    panelEditing_.takeStoredGardenSelection();
    // A theme restored from the settings has not passed through selectTheme(), so the empty image
    // is filled here as well.
    if (services_.settings.theme() == Theme::liquidGlass)
        loadLiquidGlassBackdropIfEmpty();
    onboarding_.startIfUnfinished();
}

} // namespace halcyonite::ui
