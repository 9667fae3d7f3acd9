#pragma once
// The update component: one update cycle at a time, on the main thread.
//
//   1. GET the feed (https only, at most 1 MiB) and read it (UpdateFeed).
//   2. Pick the item with the highest build version above ours; none →
//      "not found" (a manual check shows "up to date").
//   3. Offer it in the dialog. Download → GET the enclosure into a file in
//      the Updates folder that has no name yet (QTemporaryFile makes it
//      with O_TMPFILE where the file system can; elsewhere it is a hidden
//      ".incoming-…" file), stopping at the length the feed lists.
//   4. Check its Ed25519 signature with the configured key. Bad → the file
//      is removed; nothing is kept.
//   5. Tell the delegate it will install, then rename the file to its own
//      name in the Updates folder and open that folder.
//
// What it does not do: replace or restart the running program. On Linux
// the program belongs to whatever installed it (a package manager, a
// tarball in a home folder); the verified file is handed to the user.
//
// Every step is reported to the UpdaterDelegate (see there for the order);
// a cycle always ends with didFinishUpdateCycle. A check while a cycle runs
// starts nothing (canCheckForUpdates is false); a manual one makes the
// running cycle show its outcome as if it had been asked for.

#include "app/UpdateDialogModel.h"
#include "app/UpdateFeed.h"

#include <QBuffer>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QTemporaryFile;

namespace halcyonite {

class BoundedDownload;
class UpdaterDelegate;

class UpdaterController : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString feedUrl;   // https://…
        QString publicKey; // base64 of the Ed25519 key that signs updates
        QString currentShortVersion;
        QString currentBuildVersion; // BuildVersion; unreadable counts as older than any
        // Tests only: the certificates trusted in place of the system's.
        std::optional<QList<QSslCertificate>> trustedCertificates;
        // Empty: "Updates" in the data folder.
        std::filesystem::path updatesFolder;
        // Shows the folder to the user; empty: the desktop's file manager.
        std::function<void(const std::filesystem::path&)> openFolder;
        std::chrono::milliseconds stallTimeout{30000};
    };

    UpdaterController(Options options, UpdaterDelegate& delegate, QObject* parent = nullptr);
    ~UpdaterController() override;

    bool canCheckForUpdates() const { return !cycle_; }
    // Quiet: only a found update is shown.
    void checkForUpdatesInBackground();
    // Shows the outcome, "up to date" and errors too.
    void checkForUpdates();

    UpdateDialogModel& dialog() { return dialog_; }
    std::filesystem::path updatesFolder() const;

private:
    struct Cycle;

    QNetworkRequest requestFor(const QUrl& url) const;
    void startCycle(bool requested);
    void feedArrived(const std::optional<QString>& error);
    void download();
    void downloadArrived(const std::optional<QString>& error);
    void install();
    void abort(const QString& error);
    void finish(const std::optional<QString>& error);
    void removeLeftoverDownloads(const std::filesystem::path& folder);

    Options options_;
    UpdaterDelegate& delegate_;
    QNetworkAccessManager network_;
    UpdateDialogModel dialog_;
    std::unique_ptr<Cycle> cycle_;
};

} // namespace halcyonite
