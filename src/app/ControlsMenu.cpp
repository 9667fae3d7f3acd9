/*
 * Builds menu rows as plain values from what the settings store and the wallpaper status say at
 * the moment of the call. Titles, ticks and greying are fixed then, so a row shown after a setting
 * changes is stale until its menu is built again. The actions hold a reference to the store and
 * write to it when chosen, so the store must outlive the rows.
 */
#include "app/ControlsMenu.h"

#include "engine/WallpaperStatus.h"
#include "settings/SettingsStore.h"
#include "settings/ThemeControlValues.h"
#include "ui/main/ThemeCatalog.h"

namespace halcyonite {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString text(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

QString ControlsMenu::choiceTitle(bool isCurrent, const QString& name)
{
    return (isCurrent ? QStringLiteral("\u2713 ") : QStringLiteral("    ")) + name;
}

TrayMenuItem ControlsMenu::choice(bool isCurrent, const QString& name, std::function<void()> action)
{
    TrayMenuItem item{false, choiceTitle(isCurrent, name), {}, {}, std::move(action), isCurrent};
    item.choiceName = name;
    return item;
}

// Names what a click will do, not the present state: an enabled wallpaper gives "Pause".
QString ControlsMenu::pauseTitle(bool isEnabled)
{
    return isEnabled ? QStringLiteral("Pause") : QStringLiteral("Start");
}

QString ControlsMenu::autopilotTitle(bool autoPilotEnabled)
{
    return autoPilotEnabled ? QStringLiteral("Disable Autopilot") : QStringLiteral("Enable Autopilot");
}

QString ControlsMenu::notRunningTitle(const QString& reason)
{
    return QStringLiteral("Wallpaper Not Running: ") + reason;
}

TrayMenuItem ControlsMenu::pauseItem() const
{
    // Tested before the settings are read, so the greyed row carries neither an action nor a
    // global key. A null status counts as drawable and falls through to the ordinary row.
    if (wallpaperStatus_ && !wallpaperStatus_->isDrawable())
        return TrayMenuItem{false, notRunningTitle(wallpaperStatus_->reason()), wallpaperStatus_->notice(), {}, {},
                            false, {}, false};
    // A local reference lets the action capture the store itself rather than this object, so a row
    // still works after the ControlsMenu that built it is gone.
    SettingsStore& settings = settings_;
    // The setter runs the store's change hook, so the next frame sees it.
    TrayMenuItem item{
        false, pauseTitle(settings.isEnabled()), {}, {}, [&settings] { settings.setIsEnabled(!settings.isEnabled()); }};
    item.globalKey = settings.pauseResumeShortcut().displayString();
    return item;
}

TrayMenuItem ControlsMenu::appearanceMenu() const
{
    SettingsStore& settings = settings_;
    std::vector<TrayMenuItem> rows;
    for (const auto& [mode, name] : {std::pair{UIAppearanceMode::dark, QStringLiteral("Dark")},
                                     std::pair{UIAppearanceMode::light, QStringLiteral("Light")}}) {
        // The mode is captured by copy: the list being looped over is a temporary, and a reference
        // into it would dangle by the time the row is clicked.
        rows.push_back(choice(settings.uiAppearanceMode() == mode, name,
                              [&settings, mode] { settings.setUiAppearanceMode(mode); }));
    }
    return TrayMenuItem::submenu(QStringLiteral("Appearance"), std::move(rows));
}

TrayMenuItem ControlsMenu::themeMenu() const
{
    SettingsStore& settings = settings_;
    std::vector<TrayMenuItem> rows;
    for (const ui::ThemeCatalogEntry& entry : ui::ThemeCatalog::entries()) {
        const Theme theme = entry.theme;
        // Picking the current theme again still switches to it: the store
        // puts its remembered controls back.
        rows.push_back(choice(settings.theme() == theme, text(displayName(theme)),
                              [&settings, theme] { settings.setTheme(theme); }));
    }
    return TrayMenuItem::submenu(QStringLiteral("Theme"), std::move(rows));
}

TrayMenuItem ControlsMenu::autopilotItem() const
{
    SettingsStore& settings = settings_;
    // The setter keeps the flag in the theme's memory and rebuilds the
    // snapshot.
    TrayMenuItem item{false, autopilotTitle(settings.autoPilotEnabled()), {}, autopilotKey(), [&settings] {
                          // The flag is read at the click, not when the row was built, so even a
                          // row with an old title flips the present value.
                          settings.setAutoPilotEnabled(!settings.autoPilotEnabled());
                      }};
    // A theme that always runs on autopilot puts it straight back on: the
    // row would do nothing, so it says why instead.
    if (autoPilotIsForced(settings.theme())) {
        item.isEnabled = false;
        item.toolTip = autopilotForcedReason(settings.theme());
    }
    return item;
}

QString ControlsMenu::autopilotForcedReason(Theme theme)
{
    return text(displayName(theme)) + QStringLiteral(" always runs on autopilot.");
}

} // namespace halcyonite
