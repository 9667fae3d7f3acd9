#pragma once
// The software-update wrapper around UpdaterController. Updates are on only
// when the build names both the update feed's URL and the key that signs it
// (the CMake cache strings HALCYONITE_UPDATE_FEED_URL and
// HALCYONITE_UPDATE_PUBLIC_KEY); otherwise starting the wrapper and asking
// it for a check each write one error line and do nothing else.
//
// Started, it runs one quiet check 2 s after launch (skipped, with a line,
// when a check is already under way), forwards the user's manual check, and
// writes one log line for every step of an update cycle. Just before a
// verified update is moved into place it saves the runtime payload and
// writes the settings file, so nothing of the session is lost whatever the
// user does with the update next. Main thread only.

#include "app/UpdaterDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace halcyonite {

namespace platform {
class SettingsFile;
}
class SettingsStore;
class UpdateDialogModel;
class UpdaterController;

class AppUpdater : public QObject, public UpdaterDelegate {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds launchCheckDelay{2000};

    struct Configuration {
        // As the build gives them; blank means missing.
        QString feedUrl;
        QString publicKey;
        QString shortVersion; // "unknown" in log lines when empty
        QString buildVersion;
        // Tests only: the certificates trusted in place of the system's.
        std::optional<QList<QSslCertificate>> trustedCertificates;
        // Empty: "Updates" in the data folder.
        std::filesystem::path updatesFolder;
        // Empty: the desktop's file manager.
        std::function<void(const std::filesystem::path&)> openFolder;
        // The window that shows the dialog model whenever it is shown;
        // empty: UpdateDialog. Tests make none and answer through the model.
        std::function<std::unique_ptr<QObject>(UpdateDialogModel&)> makeDialogWindow;

        // The feed and key of the build, and its versions.
        static Configuration fromBuild();
    };

    explicit AppUpdater(QObject* parent = nullptr);
    explicit AppUpdater(Configuration configuration, QObject* parent = nullptr);
    ~AppUpdater() override;

    // Kept to save the configuration just before an update is installed.
    void setSettingsStore(SettingsStore* store, platform::SettingsFile* defaults);
    SettingsStore* settingsStore() const;

    // Once, at start-up.
    void startUpdater();
    // The "Check for Updates…" action.
    void checkForUpdatesManually();

    bool isConfigured() const;
    QString feedURLString() const;
    bool isStarted() const { return started_; }
    // Absent until started, and for good when updates are not configured.
    UpdaterController* controller() const { return controller_.get(); }

    void scheduleLaunchBackgroundCheck();
    void runLaunchBackgroundCheck();

    // UpdaterDelegate: one log line each.
    void didLoadFeed(const UpdateFeed& feed) override;
    void didFindValidUpdate(const UpdateFeedItem& update) override;
    void didNotFindUpdate(const QString& reason) override;
    void willDownloadUpdate(const UpdateFeedItem& update, const QUrl& request) override;
    void didFailToDownloadUpdate(const UpdateFeedItem& update, const QString& error) override;
    void willInstallUpdate(const UpdateFeedItem& update) override;
    void didAbortUpdate(const QString& error) override;
    void didFinishUpdateCycle(const std::optional<QString>& error) override;

private:
    Configuration configuration_;
    std::unique_ptr<UpdaterController> controller_;
    std::unique_ptr<QObject> dialogWindow_;
    QPointer<SettingsStore> settingsStore_;
    platform::SettingsFile* defaults_ = nullptr;
    bool started_ = false;
};

} // namespace halcyonite
