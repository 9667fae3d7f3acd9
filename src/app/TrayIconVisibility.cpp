/*
 * Keeps one cached flag in step with the settings file and the settings store. A value from either
 * side is compared with the cache first, so only a real change is announced and an echo ends
 * there.
 */
#include "app/TrayIconVisibility.h"

#include "platform/Log.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"

namespace halcyonite {

TrayIconVisibility::TrayIconVisibility(platform::SettingsFile& defaults, SettingsStore& settings, QObject* parent)
    : QObject(parent), defaults_(defaults), settings_(settings)
{
    stored_ = defaults_.boolValue(settings_keys::showTrayIcon).value_or(true);
    connect(&settings_, &SettingsStore::showTrayIconChanged, this, &TrayIconVisibility::settingsDidChange);
}

bool TrayIconVisibility::isInserted() const
{
    return stored_;
}

void TrayIconVisibility::setInserted(bool inserted)
{
    if (inserted == stored_)
        return;
    // Set before the store is told: the store's change signal leads back into settingsDidChange(),
    // which then finds the values equal and returns without a second isInsertedChanged().
    stored_ = inserted;
    defaults_.setBool(settings_keys::showTrayIcon, inserted);
    platform::log::info(std::string("Tray icon visibility updated via scene binding: ")
                        + (inserted ? "visible" : "hidden"));
    emit isInsertedChanged();
    if (settings_.showTrayIcon() != inserted)
        settings_.setShowTrayIcon(inserted);
}

// The store has just written the key (it notifies before it persists, so
// the value is taken from the store itself).
void TrayIconVisibility::settingsDidChange()
{
    const bool now = settings_.showTrayIcon();
    if (now == stored_)
        return;
    stored_ = now;
    emit isInsertedChanged();
}

} // namespace halcyonite
