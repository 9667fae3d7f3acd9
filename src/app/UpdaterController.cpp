/*
 * Runs one update cycle from the feed to a verified file in the Updates folder. startCycle()
 * creates the Cycle and fetches the feed; feedArrived() picks an item and offers it, and the cycle
 * then rests until the dialog's signal leads to download() or finish(). downloadArrived() checks
 * the signature before install() renames the file. The existence of cycle_ means "busy", and its
 * transfer pointer tells a running fetch from a waiting offer. Delegate calls run foreign code in
 * between, so cycle_ is tested again after several of them. Each ending passes through finish().
 */
#include "app/UpdaterController.h"

#include "app/BoundedDownload.h"
#include "app/BuildVersion.h"
#include "app/UpdaterDelegate.h"
#include "platform/AtomicFile.h"
#include "platform/Ed25519Signature.h"
#include "platform/Paths.h"

#include <QDesktopServices>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryFile>
#include <QUrl>

#include <system_error>

namespace halcyonite {

namespace fs = std::filesystem;

namespace {

constexpr const char* incomingPrefix = ".incoming-";
// A hidden download older than this belongs to a run that ended mid-way.
constexpr std::chrono::hours leftoverAge{1};

QString pathText(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The file's name in the Updates folder: the enclosure's own name when it is
// a plain one, so nothing in the feed can point outside the folder.
QString fileNameFor(const UpdateFeedItem& update)
{
    const QString name = update.url.fileName();
    bool plain = !name.isEmpty() && name.size() <= 200 && !name.startsWith(u'.');
    // isLetterOrNumber() accepts letters of every script, so the limit of 128 is what keeps the
    // name ASCII.
    for (const QChar c : name)
        plain =
            plain && c.unicode() < 128 && (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u'+');
    return plain ? name : QStringLiteral("Halcyonite-%1.update").arg(update.buildVersion);
}

} // namespace

struct UpdaterController::Cycle {
    // Whether the user sees how it ends: a manual check, or an offer the
    // user took.
    bool showsOutcome = false;
    QByteArray feedBytes;
    // Writes into feedBytes through a pointer, so feedBytes must be declared first and outlive it.
    QBuffer feedSink{&feedBytes};
    std::optional<UpdateFeedItem> update;
    std::optional<platform::Ed25519PublicKey> key;
    std::unique_ptr<QTemporaryFile> file;
    // Set only while a fetch runs, for the feed or for the enclosure; update tells which, as it is
    // empty until an item is chosen. The object is a child of the controller, not owned here.
    BoundedDownload* transfer = nullptr;
};

UpdaterController::UpdaterController(Options options, UpdaterDelegate& delegate, QObject* parent)
    : QObject(parent), options_(std::move(options)), delegate_(delegate)
{
    connect(&dialog_, &UpdateDialogModel::downloadRequested, this, &UpdaterController::download);
    connect(&dialog_, &UpdateDialogModel::declined, this, [this] {
        // Declining ends the cycle only while an offer waits; a running transfer is left alone.
        if (cycle_ && cycle_->update && !cycle_->transfer)
            finish(std::nullopt);
    });
}

UpdaterController::~UpdaterController()
{
    // Transfers (the running one and any awaiting deletion) go before the
    // network manager their replies belong to, and before the cycle's sinks.
    qDeleteAll(findChildren<BoundedDownload*>(Qt::FindDirectChildrenOnly));
}

fs::path UpdaterController::updatesFolder() const
{
    return options_.updatesFolder.empty() ? platform::Paths::applicationSupport() / "Updates" : options_.updatesFolder;
}

QNetworkRequest UpdaterController::requestFor(const QUrl& url) const
{
    QNetworkRequest request(url);
    if (options_.trustedCertificates) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(*options_.trustedCertificates);
        request.setSslConfiguration(tls);
    }
    return request;
}

void UpdaterController::checkForUpdatesInBackground()
{
    startCycle(false);
}

void UpdaterController::checkForUpdates()
{
    startCycle(true);
}

void UpdaterController::startCycle(bool requested)
{
    if (cycle_) {
        // No second cycle; a manual check during a quiet one makes the
        // running one show how it ends, and brings back a hidden dialog.
        if (requested) {
            cycle_->showsOutcome = true;
            // With neither branch taken the feed is still on its way, and there is nothing to show
            // yet.
            if (cycle_->update && cycle_->transfer)
                dialog_.showDownloading(cycle_->update->shortVersion);
            else if (cycle_->update)
                dialog_.showAvailable(cycle_->update->shortVersion, options_.currentShortVersion);
        }
        return;
    }
    // Made before the options are checked, so that a bad address or key also ends through abort()
    // and finish() and the delegate hears of it as of other failures.
    cycle_ = std::make_unique<Cycle>();
    cycle_->showsOutcome = requested;

    const QUrl feed(options_.feedUrl.trimmed(), QUrl::StrictMode);
    if (!feed.isValid() || feed.scheme() != u"https" || feed.host().isEmpty()) {
        abort(QStringLiteral("The update feed address is not an https:// address, so no update is fetched."));
        return;
    }
    auto key = platform::Ed25519PublicKey::fromBase64(options_.publicKey);
    if (!key) {
        abort(QString::fromStdString(key.error()));
        return;
    }
    cycle_->key = *key;

    const QNetworkRequest request = requestFor(feed);
    cycle_->feedSink.open(QIODevice::WriteOnly);
    cycle_->transfer = new BoundedDownload(
        network_, request, cycle_->feedSink, {UpdateFeed::maximumSize, false, options_.stallTimeout},
        [this](const std::optional<QString>& error) { feedArrived(error); }, this);
}

void UpdaterController::feedArrived(const std::optional<QString>& error)
{
    if (!cycle_ || !cycle_->transfer)
        return;
    // Deleted later because this call comes from the transfer itself. The pointer is cleared at
    // once, since download() would take a set one for a running fetch and do nothing.
    cycle_->transfer->deleteLater();
    cycle_->transfer = nullptr;
    if (error) {
        abort(QStringLiteral("The update feed could not be fetched: %1").arg(*error));
        return;
    }
    const auto feed = readUpdateFeed(cycle_->feedBytes);
    if (!feed) {
        abort(QString::fromStdString(feed.error()));
        return;
    }
    delegate_.didLoadFeed(*feed);
    if (!cycle_)
        return;

    // With ours at 0.2.0 and a feed of 0.1.0, 0.3.0 and 0.2.5, the first is skipped, 0.3.0 is
    // taken and 0.2.5 does not beat it. Of two equal builds the one listed first stays. If our own
    // version cannot be read, no item is skipped.
    const auto current = BuildVersion::parse(options_.currentBuildVersion);
    const UpdateFeedItem* newest = nullptr;
    for (const UpdateFeedItem& item : feed->items) {
        const auto build = BuildVersion::parse(item.buildVersion); // the reader checked it
        if (current && *build <= *current)
            continue;
        if (!newest || *build > *BuildVersion::parse(newest->buildVersion))
            newest = &item;
    }
    if (!newest) {
        delegate_.didNotFindUpdate(QStringLiteral("Halcyonite %1 (build %2) is the newest version available.")
                                       .arg(options_.currentShortVersion, options_.currentBuildVersion));
        if (cycle_ && cycle_->showsOutcome)
            dialog_.showUpToDate(options_.currentShortVersion);
        finish(std::nullopt);
        return;
    }
    cycle_->update = *newest;
    delegate_.didFindValidUpdate(*newest);
    // The cycle stays open from here, without a transfer, until the user answers; until then no
    // other check can start.
    dialog_.showAvailable(newest->shortVersion, options_.currentShortVersion);
}

void UpdaterController::download()
{
    if (!cycle_ || !cycle_->update || cycle_->transfer)
        return;
    cycle_->showsOutcome = true;
    const UpdateFeedItem& update = *cycle_->update;
    const fs::path folder = updatesFolder();
    if (!platform::Paths::ensureDirectory(folder)) {
        abort(QStringLiteral("The folder %1 could not be made.").arg(pathText(folder)));
        return;
    }
    removeLeftoverDownloads(folder);
    // Created in the target folder itself, so that the later rename stays within one file system
    // and needs no copy.
    cycle_->file = std::make_unique<QTemporaryFile>(pathText(folder / incomingPrefix) + "XXXXXX");
    if (!cycle_->file->open()) {
        abort(QStringLiteral("The download could not be stored in %1: %2")
                  .arg(pathText(folder), cycle_->file->errorString()));
        return;
    }

    const QNetworkRequest request = requestFor(update.url);
    delegate_.willDownloadUpdate(update, request.url());
    if (!cycle_)
        return;
    // accept() has just hidden the dialog; this brings it back with the new state.
    dialog_.showDownloading(update.shortVersion);
    cycle_->transfer = new BoundedDownload(
        network_, request, *cycle_->file, {update.length, true, options_.stallTimeout},
        [this](const std::optional<QString>& error) { downloadArrived(error); }, this);
}

void UpdaterController::downloadArrived(const std::optional<QString>& error)
{
    if (!cycle_ || !cycle_->transfer)
        return;
    cycle_->transfer->deleteLater();
    cycle_->transfer = nullptr;
    if (error) {
        // A failed transfer is reported by didFailToDownloadUpdate() in place of didAbortUpdate(),
        // which is why this branch calls finish() directly and not abort(). The failure is shown
        // even if the user hid the dialog meanwhile.
        cycle_->file.reset(); // removes what arrived
        delegate_.didFailToDownloadUpdate(*cycle_->update, *error);
        dialog_.showFailed(
            QStringLiteral("Halcyonite %1 could not be downloaded: %2").arg(cycle_->update->shortVersion, *error));
        finish(*error);
        return;
    }
    QTemporaryFile& file = *cycle_->file;
    bool valid = false;
    // Bytes still in the file object's write buffer would be missing from the mapping. If flushing
    // or mapping fails, valid stays false and the file is dropped like one with a bad signature.
    if (file.flush()) {
        // Mapped, not read: an update may be large, and the signature covers
        // the whole of it.
        if (uchar* bytes = file.map(0, file.size())) {
            valid = cycle_->key->verifies(cycle_->update->signature,
                                          QByteArrayView(reinterpret_cast<const char*>(bytes), file.size()));
            file.unmap(bytes);
        }
    }
    if (!valid) {
        cycle_->file.reset();
        abort(QStringLiteral("The signature of Halcyonite %1 is not valid; the download was removed.")
                  .arg(cycle_->update->shortVersion));
        return;
    }
    install();
}

void UpdaterController::install()
{
    // A copy, so it stays usable whatever the delegate call does to the cycle.
    const UpdateFeedItem update = *cycle_->update;
    delegate_.willInstallUpdate(update);
    if (!cycle_)
        return;
    const fs::path folder = updatesFolder();
    const fs::path target = folder / fileNameFor(update).toStdString();
    // fileName() gives an unnamed file its name; the rename then replaces
    // an earlier download of the same name at once.
    std::error_code failed;
    fs::rename(cycle_->file->fileName().toStdString(), target, failed);
    if (failed) {
        cycle_->file.reset();
        abort(QStringLiteral("The verified download could not be moved to %1: %2")
                  .arg(pathText(target), QString::fromStdString(failed.message())));
        return;
    }
    // Only after the rename has succeeded: until then, dropping the file object still deletes the
    // download, as the failure branch above relies on.
    cycle_->file->setAutoRemove(false);
    cycle_->file.reset();
    // Must come before finish(), which hides a dialog that is still in the "downloading" state.
    dialog_.showDownloaded(update.shortVersion, pathText(folder));
    if (options_.openFolder)
        options_.openFolder(folder);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(pathText(folder)));
    finish(std::nullopt);
}

void UpdaterController::abort(const QString& error)
{
    delegate_.didAbortUpdate(error);
    // The delegate has just run and may have ended the cycle, so cycle_ is tested before use. A
    // quiet check fails without a dialog.
    if (cycle_ && cycle_->showsOutcome)
        dialog_.showFailed(error);
    finish(error);
}

void UpdaterController::finish(const std::optional<QString>& error)
{
    if (!cycle_)
        return;
    // Gone before the delegate hears of it, so the delegate may start the
    // next check at once.
    std::unique_ptr<Cycle> ended = std::move(cycle_);
    if (ended->transfer)
        ended->transfer->deleteLater();
    // A dialog that already tells an outcome stays open for the user to read.
    if (dialog_.state() == u"downloading")
        dialog_.hide();
    delegate_.didFinishUpdateCycle(error);
}

void UpdaterController::removeLeftoverDownloads(const fs::path& folder)
{
    std::error_code failed;
    // With an error code, a folder that cannot be opened gives an empty range. A failed removal is
    // ignored as well, since old files need not stop a new download. The age limit spares a
    // download another running instance may have just begun.
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(incomingPrefix) && platform::isLeftoverFile(entry.path(), leftoverAge))
            fs::remove(entry.path(), failed);
    }
}

} // namespace halcyonite
