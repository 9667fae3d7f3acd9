#pragma once
// The pictures of the folder-icon catalogue, for the Folders page and for
// applying icons: one download cache in "<Application Support>/FolderIcons",
// keyed by icon id. Nothing loads or downloads until the page starts its
// loading pass, once per run and once more after each clear.

#include "artwork/DownloadServer.h"
#include "artwork/DownloadedImageCache.h"
#include "artwork/FolderIcon.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace halcyonite {

class FolderIconManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasTriggeredFetch READ hasTriggeredFetch NOTIFY hasTriggeredFetchChanged)
    Q_PROPERTY(bool downloadsEnabled READ downloadsEnabled CONSTANT)
public:
    static constexpr const char* folderName = "FolderIcons";
    static constexpr const char* providerName = "folder-icons";

    explicit FolderIconManager(const DownloadServer& server, QObject* parent = nullptr);

    bool hasTriggeredFetch() const { return hasTriggeredFetch_; }
    bool downloadsEnabled() const { return cache_.downloadsEnabled(); }

    // Once per run and after each clear: publishes the cached pictures, then
    // downloads every icon whose file is missing or stale, in table order.
    Q_INVOKABLE void startLoadingPass();
    // One icon: downloads it unless it is downloading, or fresh and shown.
    void cacheFolderIcon(const FolderIcon& icon);
    // Cancels the downloads, forgets the pictures and removes the files.
    // True when every file went.
    Q_INVOKABLE bool clearCache();

    // The icon's last download failed and none runs now: no picture is on
    // its way until retryFailed().
    bool hasFailed(const QString& id) const { return cache_.hasFailed(id); }
    // Downloads every icon whose download failed, again.
    Q_INVOKABLE void retryFailed() { cache_.retryFailed(); }

    QImage image(const QString& id) const { return cache_.image(id); }
    const QHash<QString, QImage>& images() const { return cache_.images(); }
    // "image://folder-icons/<id>?r=<revision>", or empty when there is no
    // picture yet; the revision makes an Image reload when it changes.
    Q_INVOKABLE QString imageUrl(const QString& id) const;

    // "/folder-icons/<file name>", with "?v=<version>" from version 2 on.
    static QString addressPath(const FolderIcon& icon);
    static DownloadedImageCache::Item item(const FolderIcon& icon);

    DownloadedImageCache& cache() { return cache_; }
    const DownloadedImageCache& cache() const { return cache_; }

signals:
    void hasTriggeredFetchChanged();
    // A picture was published or all were cleared.
    void imagesChanged();
    // An icon's download failed, or failed ones are downloading again.
    void failuresChanged();

private:
    DownloadedImageCache cache_;
    bool hasTriggeredFetch_ = false;
};

} // namespace halcyonite
