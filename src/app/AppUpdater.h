#pragma once
// The software-update wrapper. Updates need a signed update feed, named by
// two build settings (the feed's URL and the key that signs it); this build
// names none, so updates are off: starting the wrapper and asking it for a
// check each write one line to the log and do nothing else.

#include <QObject>
#include <QPointer>
#include <QString>

namespace halcyonite {

class SettingsStore;

class AppUpdater : public QObject {
    Q_OBJECT
public:
    explicit AppUpdater(QObject* parent = nullptr);

    // Kept to save the configuration just before an update installs.
    void setSettingsStore(SettingsStore* store);
    SettingsStore* settingsStore() const;

    // Once, at start-up.
    void startUpdater();
    // The "Check for Updates…" action.
    void checkForUpdatesManually();

    bool isConfigured() const;
    QString feedURLString() const;
    bool isStarted() const { return started_; }

private:
    QPointer<SettingsStore> settingsStore_;
    bool started_ = false;
};

} // namespace halcyonite
