#pragma once
// Whether the tray icon is shown: the setting stored under
// "show_menu_bar_icon_enabled" (default on), the same key the settings store
// keeps its showTrayIcon under. The tray icon reads `isInserted`; the
// store's writes reach it through the store's change signal. A write from
// the tray side (the desktop took the icon away) goes the other way: it is
// stored, logged, and handed to the store, whose own rule brings the taskbar
// button back when neither would be left.

#include <QObject>

namespace halcyonite {

namespace platform {
class SettingsFile;
}
class SettingsStore;

class TrayIconVisibility : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInserted READ isInserted WRITE setInserted NOTIFY isInsertedChanged)
public:
    TrayIconVisibility(platform::SettingsFile& defaults, SettingsStore& settings, QObject* parent = nullptr);

    bool isInserted() const;
    void setInserted(bool inserted);
    // The stored setting, whatever isInserted() says.
    bool storedValue() const { return stored_; }

signals:
    void isInsertedChanged();

private:
    void settingsDidChange();

    platform::SettingsFile& defaults_;
    SettingsStore& settings_;
    bool stored_ = true;
};

} // namespace halcyonite
