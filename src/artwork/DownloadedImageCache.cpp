/*
 * Keeps downloaded pictures in memory, in a locked snapshot for other threads and as files in one
 * folder. The main thread owns the maps and the network replies; reading, decoding and writing run
 * on the file queue, which hands results back to the main thread. A download passes through
 * fetch(), send() and finished(), then ends in publish() or fail(). Two numbers guard against late
 * results: the generation, raised by a clear or the destructor, outdates all downloads at once,
 * and the download id tells one download of a key from a later one.
 */
#include "artwork/DownloadedImageCache.h"

#include "platform/AtomicFile.h"
#include "platform/ImageFileGuard.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Paths.h"
#include "platform/SoleWriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <system_error>

namespace halcyonite {

namespace fs = std::filesystem;

namespace {

QString filePath(const fs::path& directory, const QString& fileName)
{
    return QString::fromStdString((directory / fileName.toStdString()).string());
}

// Fresh: written less than seven days ago, and not more than a minute
// ahead of the clock.
bool isFresh(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return false;
    // The age is negative for a file stamped ahead of the clock: 30 seconds ahead gives -30 and
    // still counts as fresh, 90 seconds ahead does not.
    const qint64 age = modified.secsTo(QDateTime::currentDateTime());
    return age < DownloadedImageCache::freshness.count() && age >= -DownloadedImageCache::futureTolerance.count();
}

} // namespace

DownloadedImageCache::DownloadedImageCache(Options options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      snapshot_(std::make_shared<ImageSnapshot>()),
      generation_(std::make_shared<std::atomic<std::uint64_t>>(1)),
      files_("org.halcyonite.image-cache", platform::QueuePriority::utility)
{
    // finished() releases each reply itself.
    network_.setAutoDeleteReplies(false);
    // Pictures come only from the server the person named: a redirect is
    // not followed but answered as the failure it is (finished()).
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    platform::Paths::ensureDirectory(options_.directory);
    // A process killed while writing a picture leaves its temporary file;
    // the folder holds nothing but ours, so any target name is ours.
    files_.async([directory = options_.directory] {
        if (const std::size_t removed = platform::removeStaleTemporaryFiles(
                directory, [](std::string_view) { return true; }, platform::ownFolderLeftoverAge()))
            platform::log::info("image cache: removed " + std::to_string(removed)
                                + " temporary files left by an "
                                  "interrupted download in "
                                + directory.string());
    });
}

DownloadedImageCache::~DownloadedImageCache()
{
    // Completions still queued see a generation that no download carries.
    generation_->fetch_add(1);
    // abort() emits the reply's finished signal at once, so finished() runs inside this loop. The
    // raised generation makes it return before it changes inFlight_, which would break the
    // iteration.
    for (auto& download : inFlight_)
        if (download.reply)
            download.reply->abort();
}

// Waits by running an empty job on the file queue. It does not wait for the main-thread steps that
// file jobs hand on.
void DownloadedImageCache::drainFileWork()
{
    files_.sync([] {});
}

// The image, its revision and the snapshot are all in place before the signal, so a listener that
// builds a URL at once gets the new picture. One counter serves all keys and a clear does not
// reset it, so a picture published after a clear gets a revision its key has not had.
void DownloadedImageCache::publish(const QString& key, const QImage& image)
{
    images_.insert(key, image);
    revisions_.insert(key, nextRevision_++);
    snapshot_->set(key, image);
    emit imagePublished(key);
}

void DownloadedImageCache::loadingPass(std::vector<Item> items)
{
    // The job may outlive the cache, so it carries a guarded pointer, tested only on the main
    // thread, and its own copy of the folder.
    QPointer<DownloadedImageCache> self(this);
    const std::uint64_t generation = *generation_;
    const fs::path directory = options_.directory;
    files_.async([self, generation, directory, items = std::move(items)]() mutable {
        std::vector<QImage> found;
        found.reserve(items.size());
        for (const auto& item : items) {
            const QString path = filePath(directory, item.fileName);
            QImage image;
            if (QFileInfo::exists(path))
                if (auto picture = platform::ImageFileGuard::readImage(path, defaultBodyCap))
                    image = picture->image;
            // A missing or unreadable file adds a null image, so that found[i] keeps belonging to
            // items[i].
            found.push_back(image);
        }
        platform::runOnMain([self, generation, items = std::move(items), found = std::move(found)] {
            // A clear in the meantime drops the fetches below as well; whoever clears asks for the
            // pictures again, as CoverImageManager does.
            if (!self || !self->currentGeneration(generation))
                return;
            // Publishing comes before fetching because fetch() skips a fresh file only when its
            // picture is in memory. The other way round, every picture would be downloaded again
            // at each start.
            for (std::size_t i = 0; i < items.size(); ++i)
                if (!found[i].isNull())
                    self->publish(items[i].key, found[i]);
            for (const auto& item : items)
                self->fetch(item);
        });
    });
}

// Decides whether a download is needed; calling it again for a key already on its way does
// nothing.
void DownloadedImageCache::fetch(const Item& item)
{
    if (!downloadsEnabled() || inFlight_.contains(item.key))
        return;
    const QUrl url(options_.baseUrl + item.addressPath, QUrl::StrictMode);
    if (!url.isValid())
        return;
    // Both conditions are needed: a fresh file that could not be decoded has no picture in memory
    // and is downloaded again.
    if (images_.contains(item.key) && isFresh(filePath(options_.directory, item.fileName)))
        return;
    send(item, 0);
}

void DownloadedImageCache::send(const Item& item, int resends)
{
    QNetworkRequest request(QUrl(options_.baseUrl + item.addressPath, QUrl::StrictMode));
    // The folder is the only cache, so the network layer neither answers from a store of its own
    // nor keeps a copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!options_.trustedCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Replaces the system's authorities for this request instead of adding to them.
        tls.setCaCertificates(options_.trustedCertificates);
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = network_.get(request);
    // A new attempt takes the failure mark away, so a view may show the picture as pending again.
    if (failed_.remove(item.key))
        emit failuresChanged();
    const std::uint64_t generation = *generation_;
    const std::int64_t cap = options_.bodyCap;
    // A body past the cap is given up as soon as it passes, announced or not.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, cap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // The announced length may be missing, in which case only the count of received bytes
        // below enforces the cap.
        if (length.isValid() && length.toLongLong() > cap)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, cap](qint64 received, qint64) {
        if (received > cap)
            reply->abort();
    });
    const std::uint64_t id = nextDownloadId_++;
    connect(reply, &QNetworkReply::finished, this,
            [this, item, reply, generation, id] { finished(item, reply, generation, id); });
    Download download{reply, id};
    download.resends = resends;
    inFlight_.insert(item.key, download);
    // Must follow the insert: it finds the entry by key and id to store the silence timer there.
    watchTransfer(reply, item.key, id);
}

// Sets two limits on a download: a silence timer that every sign of life restarts, and a deadline
// that starts once. Both timers are children of the reply and go when it is deleted.
void DownloadedImageCache::watchTransfer(QNetworkReply* reply, const QString& key, std::uint64_t id)
{
    const auto giveUp = [this, reply, key, id](QString why) {
        // The reason is stored before the abort, because the abort runs finished(), which reads
        // it. Otherwise the failure would carry only the network layer's text for a cancelled
        // request.
        if (auto found = inFlight_.find(key); found != inFlight_.end() && found->id == id)
            found->givenUp = std::move(why);
        reply->abort();
    };
    // Silence: no byte of this download for the time-out. While it waits in
    // the network manager's queue for a connection that other downloads
    // hold, their bytes count as its own (heardFromServer()): it waits on
    // them, and a server that answers them is not silent. A server that says
    // nothing at all fails the running and the waiting downloads alike.
    auto* silence = new QTimer(reply);
    silence->setSingleShot(true);
    silence->setInterval(options_.transferTimeout);
    // Milliseconds are divided as a floating-point number, so 1500 reads as 1.5 s.
    connect(silence, &QTimer::timeout, this, [giveUp, seconds = options_.transferTimeout.count() / 1000.0] {
        giveUp(QStringLiteral("the server sent nothing for %1 s").arg(seconds));
    });
    silence->start();
    if (auto found = inFlight_.find(key); found != inFlight_.end() && found->id == id)
        found->silence = silence;
    // The deadline runs from when the request goes out, or from its first
    // byte should that go unannounced.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setInterval(options_.downloadDeadline);
    connect(deadline, &QTimer::timeout, this, [giveUp, seconds = options_.downloadDeadline.count() / 1000.0] {
        giveUp(QStringLiteral("it was still coming at the download deadline of %1 s").arg(seconds));
    });

    const auto underway = [this, key, id, deadline] {
        if (auto found = inFlight_.find(key); found != inFlight_.end() && found->id == id)
            found->underway = true;
        // Called for the sent request and again for each sign of life; only the first call starts
        // the deadline, so a slow trickle of bytes cannot push it back.
        if (!deadline->isActive())
            deadline->start();
    };
    // Not when a connection starts for it: the manager may hand that
    // connection to another request of its queue.
    connect(reply, &QNetworkReply::requestSent, this, underway);
    // Only the server's own bytes: a reply that ends (given up, refused)
    // announces its end through these signals too.
    const auto heard = [this, reply, underway, silence] {
        if (reply->error() != QNetworkReply::NoError
            || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return;
        underway();
        silence->start();
        heardFromServer();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, heard);
    connect(reply, &QNetworkReply::downloadProgress, this, [heard](qint64 received, qint64) {
        // A progress report without bytes says nothing about the server and does not count.
        if (received > 0)
            heard();
    });
}

// Restarts the silence timers of waiting downloads only; one that is underway must be heard from
// itself. With A running and B queued, each piece of A gives B the full time-out again, and B
// fails once A has been quiet for that long.
void DownloadedImageCache::heardFromServer()
{
    for (const Download& download : std::as_const(inFlight_))
        if (!download.underway && download.silence)
            download.silence->start();
}

void DownloadedImageCache::retryFailed()
{
    // Works on a copy, since fetch() leads to send(), which removes entries from failed_ during
    // the loop.
    const auto items = failed_.values();
    for (const Item& item : items)
        fetch(item);
}

// Ends a download as failed: the key leaves inFlight_, so it can be fetched again, and the whole
// item is kept for retryFailed().
void DownloadedImageCache::fail(const Item& item, std::uint64_t id, const QString& why)
{
    auto found = inFlight_.find(item.key);
    if (found == inFlight_.end() || found->id != id)
        return; // a later download of the key decides
    inFlight_.erase(found);
    failed_.insert(item.key, item);
    if (!failureLogged_) {
        failureLogged_ = true;
        platform::log::info("image cache: cannot download " + (options_.baseUrl + item.addressPath).toStdString() + ": "
                            + why.toStdString() + " (further failures in " + options_.directory.string()
                            + " are not logged until a download succeeds)");
    }
    emit failuresChanged();
}

void DownloadedImageCache::dropInFlight(const QString& key, std::uint64_t id)
{
    auto found = inFlight_.find(key);
    if (found != inFlight_.end() && found->id == id)
        inFlight_.erase(found);
}

// The checks run in a fixed order: outdated, failed without going out, failed, then the body. A
// good body is decoded and written on the file queue and published on the main thread. Until that
// last step the entry stays in inFlight_, so another fetch() of the key does not start a second
// download.
void DownloadedImageCache::finished(const Item& item, QNetworkReply* reply, std::uint64_t generation, std::uint64_t id)
{
    // Deleted later because this runs inside the reply's own signal.
    reply->deleteLater();
    if (!currentGeneration(generation))
        return; // a download from before a clear: its entry is gone already
    if (failedUnasked(reply, item.key, id)) {
        // The count is read before the entry goes and is passed on, so repeated resends add up to
        // the limit.
        const int resends = inFlight_.value(item.key).resends + 1;
        inFlight_.remove(item.key);
        send(item, resends);
        return;
    }
    if (auto why = failure(reply, item.key, id)) {
        fail(item, id, *why);
        return;
    }
    QByteArray body = reply->readAll();
    // Checks the size once more, on the bytes actually read.
    if (body.isEmpty() || body.size() > options_.bodyCap) {
        fail(item, id, QStringLiteral("the body is empty or too large"));
        return;
    }

    QPointer<DownloadedImageCache> self(this);
    auto generationNow = generation_;
    const QString path = filePath(options_.directory, item.fileName);
    files_.async([self, generationNow, generation, item, id, path, body = std::move(body)] {
        auto picture = platform::ImageFileGuard::decode(body);
        // Read through the shared atomic counter, because the cache itself must not be touched
        // from this thread and may be gone. A clear raises the counter before it removes the
        // files, so an outdated download does not put its file back.
        const bool current = *generationNow == generation;
        if (picture && current) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(body.constData());
            // Stores the bytes as received, and only after they decoded as a picture. A failed
            // write is logged and the picture is still published; it just lacks the fresh file
            // that would spare the next download.
            if (auto written = platform::writeFileAtomically(path.toStdString(), {data, std::size_t(body.size())});
                !written)
                platform::log::info("image cache: " + written.error());
        }
        QImage image = picture ? picture->image : QImage();
        platform::runOnMain([self, generation, item, id, image] {
            // Checked again because a clear may have come while the result was on its way here.
            if (!self || !self->currentGeneration(generation))
                return;
            if (image.isNull()) {
                self->fail(item, id, QStringLiteral("the body is not a picture"));
                return;
            }
            self->publish(item.key, image);
            // A success lets the next failure be logged again.
            self->failureLogged_ = false;
            self->dropInFlight(item.key, id);
        });
    });
}

bool DownloadedImageCache::failedUnasked(QNetworkReply* reply, const QString& key, std::uint64_t id) const
{
    // A connection that closes under one download (a truncated body, a
    // reset) makes the network manager fail every request then waiting for
    // a connection to the host, with that connection's error, though they
    // never went out.
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::RemoteHostClosedError && error != QNetworkReply::UnknownNetworkError)
        return false;
    const auto found = inFlight_.constFind(key);
    // A request that went out, or one given up here for a time-out, failed on its own account and
    // is not sent again. The limit on resends makes a server that keeps closing connections end in
    // an ordinary failure.
    return found != inFlight_.cend() && found->id == id && !found->underway && found->givenUp.isEmpty()
        && found->resends < maxUnaskedResends;
}

// Gives the reason a finished reply is no good, or nothing when it is. A stored reason of our own
// goes before the network layer's text.
std::optional<QString> DownloadedImageCache::failure(QNetworkReply* reply, const QString& key, std::uint64_t id) const
{
    if (reply->error() != QNetworkReply::NoError) {
        const auto found = inFlight_.constFind(key);
        if (found != inFlight_.cend() && found->id == id && !found->givenUp.isEmpty())
            return found->givenUp;
        return reply->errorString();
    }
    // Looked at before the status, so that a redirect is reported with its target and not as a
    // bare 302. A relative target such as "/b.png" is resolved against the request's URL.
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (target.isValid())
        return QStringLiteral("the server redirected it to %1, and pictures come only from the server named")
            .arg(reply->url().resolved(target.toUrl()).toString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Other success codes are refused as well, such as 204, which has no body, or 206, which is
    // only a part.
    if (status != 200)
        return QStringLiteral("the server answered %1").arg(status);
    return std::nullopt;
}

bool DownloadedImageCache::clear()
{
    // Raised before the aborts below, so that finished() treats these downloads as outdated and
    // neither resends them nor marks them failed.
    generation_->fetch_add(1);
    const auto downloads = inFlight_;
    inFlight_.clear();
    failed_.clear();
    failureLogged_ = false;
    for (const auto& download : downloads)
        if (download.reply)
            download.reply->abort();
    images_.clear();
    snapshot_->clear();
    emit imagesCleared();

    bool everyFileWent = true;
    const fs::path directory = options_.directory;
    // Runs synchronously, so the files are dealt with before the caller asks for new ones, and the
    // job may use the local variables by reference.
    files_.sync([&] {
        std::error_code error;
        fs::directory_iterator it(directory, error);
        if (error) {
            // A folder that does not exist has nothing to remove and counts as success.
            everyFileWent = error == std::errc::no_such_file_or_directory;
            return;
        }
        for (const auto& entry : it) {
            std::error_code removeError;
            fs::remove_all(entry.path(), removeError);
            if (removeError) {
                platform::log::info("image cache: cannot remove " + entry.path().string() + ": "
                                    + removeError.message());
                // One entry that cannot be removed does not stop the loop; the rest still go, and
                // the result is false.
                everyFileWent = false;
            }
        }
    });
    return everyFileWent;
}

} // namespace halcyonite
