#pragma once
// Pictures kept on disk after a download from the download server: the
// folder-icon catalogue's images and the theme covers each have one cache,
// a folder of files named as on the server.
//
// A file is fresh for seven days after it was written; a date more than a
// minute in the future (a clock set back, a file copied in) counts as stale.
// A loading pass publishes every cached picture (stale ones too) and then
// downloads what is missing or stale. A download counts only when the server
// answers 200 with a body that decodes as a picture within the image guard's
// bounds; the body is capped and the transfer given up once it passes the
// cap, a server that sends nothing for the transfer time-out is given up,
// and so is one still sending at the download deadline (a byte now and then
// is never silence), so every download ends. Pictures come only from the
// server named: a redirect, to whatever address, is a failed download, so
// no other host is ever asked. One download's failure never fails another
// that was not asked for: when a connection to the server closes under a
// download, the network manager also fails the requests that were waiting
// for a connection to that host, though none of them went out; each such
// download is sent again at once (a few times at most, so a server that
// closes every connection before a request goes out still ends them), so
// every picture is either asked for or fails for a reason of its own.
// A failure leaves the old file and picture in
// place and marks the key failed until a download of it starts again
// (retryFailed(), a clear, the next pass), so a view stops waiting for it.
// The first failure is logged, once, until a download succeeds again: a
// server that is down fails every picture alike and one line says so.
//
// Temporary files a killed writer left in the folder are removed, off the
// GUI thread, when the cache is made.
//
// Threads: the cache lives on the GUI thread, where its network manager runs
// and pictures are published. Reading, decoding and writing files, and the
// removals of clear(), run on one serial queue, so a write that was queued
// before a clear can never land after it. Every download carries the cache's
// generation; clear() starts a new one, and completions of an older one are
// dropped without writing or publishing.

#include "artwork/ImageSnapshot.h"
#include "platform/SerialQueue.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QNetworkReply;

namespace halcyonite {

class DownloadedImageCache : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds freshness{604800};
    static constexpr std::chrono::seconds futureTolerance{60};
    static constexpr std::int64_t defaultBodyCap = std::int64_t(16) << 20; // 16 MiB
    // No byte of a download for this long (and, while it waits for a
    // connection, none of the downloads it waits behind) and it is given up.
    static constexpr std::chrono::milliseconds defaultTransferTimeout{15000};
    // The whole of one download, from the moment its request goes out: the
    // largest body the cap lets through (16 MiB; a picture is far smaller)
    // over a slow but real link of 512 kbit/s takes 262 s, so 300 s never
    // cuts a download a real link carries, and a server that drips a byte at
    // a time holds a connection for five minutes, not for days.
    static constexpr std::chrono::milliseconds defaultDownloadDeadline{300000};

    struct Options {
        std::filesystem::path directory;
        // The checked base URL ("https://host[:port][/path]", no trailing
        // slash); empty when downloads are off.
        QString baseUrl;
        // Certificates to trust instead of the system's; for tests only.
        QList<QSslCertificate> trustedCertificates;
        std::chrono::milliseconds transferTimeout = defaultTransferTimeout;
        std::chrono::milliseconds downloadDeadline = defaultDownloadDeadline;
        std::int64_t bodyCap = defaultBodyCap;
    };

    // One picture: its key (an icon id, a theme), its file name in the
    // folder, and the address path after the base URL (with any query).
    struct Item {
        QString key;
        QString fileName;
        QString addressPath;
    };

    explicit DownloadedImageCache(Options options, QObject* parent = nullptr);
    ~DownloadedImageCache() override;

    bool downloadsEnabled() const { return !options_.baseUrl.isEmpty(); }
    const std::filesystem::path& directory() const { return options_.directory; }

    QImage image(const QString& key) const { return images_.value(key); }
    const QHash<QString, QImage>& images() const { return images_; }
    // Grows each time a picture is published under the key; 0 before.
    std::uint64_t revision(const QString& key) const { return revisions_.value(key); }
    bool isDownloading(const QString& key) const { return inFlight_.contains(key); }
    // The last download of the key failed and none runs now.
    bool hasFailed(const QString& key) const { return failed_.contains(key); }
    // What image providers read, from any thread.
    const std::shared_ptr<ImageSnapshot>& snapshot() const { return snapshot_; }

    // Reads the cached files of `items` off the GUI thread, publishes the
    // pictures found, then calls fetch() for every item in order.
    void loadingPass(std::vector<Item> items);
    // Downloads the item unless it is downloading, or its file is fresh and
    // its picture published.
    void fetch(const Item& item);
    // Downloads every item whose last download failed, again.
    void retryFailed();
    // Cancels the downloads, empties the pictures at once and removes every
    // file of the folder. True when every file went.
    bool clear();

    // Waits until the file work queued so far is done (tests, quitting).
    void drainFileWork();

signals:
    void imagePublished(const QString& key);
    void imagesCleared();
    // A key became failed, or failed keys are downloading again.
    void failuresChanged();

private:
    struct Download {
        QPointer<QNetworkReply> reply;
        // Tells this download's completion from a later one's for the key.
        std::uint64_t id = 0;
        // Why the cache gave it up (silence, the deadline); empty if not.
        QString givenUp;
        // It has left the network manager's queue.
        bool underway = false;
        QPointer<QTimer> silence;
        // How often it was sent again after failing before it went out.
        int resends = 0;
    };
    // Resends of one download that keeps failing before it goes out.
    static constexpr int maxUnaskedResends = 3;

    void publish(const QString& key, const QImage& image);
    void send(const Item& item, int resends);
    // It failed without having been asked for, as a casualty of another
    // download's connection, and may go again.
    bool failedUnasked(QNetworkReply* reply, const QString& key, std::uint64_t id) const;
    // Gives the download up after the transfer time-out of silence, or at
    // the download deadline.
    void watchTransfer(QNetworkReply* reply, const QString& key, std::uint64_t id);
    void heardFromServer();
    // Why a finished download does not count; none when it may.
    std::optional<QString> failure(QNetworkReply* reply, const QString& key, std::uint64_t id) const;
    void finished(const Item& item, QNetworkReply* reply, std::uint64_t generation, std::uint64_t id);
    void dropInFlight(const QString& key, std::uint64_t id);
    void fail(const Item& item, std::uint64_t id, const QString& why);
    bool currentGeneration(std::uint64_t generation) const { return *generation_ == generation; }

    Options options_;
    QNetworkAccessManager network_;
    QHash<QString, QImage> images_;
    QHash<QString, std::uint64_t> revisions_;
    QHash<QString, Download> inFlight_;
    QHash<QString, Item> failed_;
    // A failure has been logged since the last picture came (or the clear).
    bool failureLogged_ = false;
    std::shared_ptr<ImageSnapshot> snapshot_;
    // Read by file work on the queue, written on the GUI thread.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_;
    std::uint64_t nextRevision_ = 1;
    std::uint64_t nextDownloadId_ = 1;
    // Last, so it drains before the rest goes.
    platform::SerialQueue files_;
};

} // namespace halcyonite
