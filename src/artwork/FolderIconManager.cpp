/*
 * Turns catalogue icons into items for one download cache and passes the cache's signals on as its
 * own. A loading pass hands the cache every built-in icon; the flag that blocks a second pass is
 * lowered only by clearing the cache. Pictures reach QML as image URLs that carry the cache's
 * revision.
 */
#include "artwork/FolderIconManager.h"

namespace halcyonite {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

FolderIconManager::FolderIconManager(const DownloadServer& server, QObject* parent)
    : QObject(parent), cache_(server.cacheOptions(folderName))
{
    connect(&cache_, &DownloadedImageCache::imagePublished, this, &FolderIconManager::imagesChanged);
    connect(&cache_, &DownloadedImageCache::imagesCleared, this, &FolderIconManager::imagesChanged);
    connect(&cache_, &DownloadedImageCache::failuresChanged, this, &FolderIconManager::failuresChanged);
}

QString FolderIconManager::addressPath(const FolderIcon& icon)
{
    // A file "oak.png" gives "/folder-icons/oak.png" at version 1 and "/folder-icons/oak.png?v=3"
    // at version 3.
    QString path = QStringLiteral("/folder-icons/") + fromView(icon.fileName);
    if (icon.version >= 2)
        path += QStringLiteral("?v=") + QString::number(icon.version);
    return path;
}

DownloadedImageCache::Item FolderIconManager::item(const FolderIcon& icon)
{
    return {fromView(icon.id), fromView(icon.fileName), addressPath(icon)};
}

void FolderIconManager::startLoadingPass()
{
    if (hasTriggeredFetch_)
        return;
    // Set before the signal, so a slot that calls this method again stops at the guard above.
    hasTriggeredFetch_ = true;
    emit hasTriggeredFetchChanged();
    std::vector<DownloadedImageCache::Item> items;
    for (const auto& icon : FolderIcon::builtInIcons())
        items.push_back(item(icon));
    cache_.loadingPass(std::move(items));
}

void FolderIconManager::cacheFolderIcon(const FolderIcon& icon)
{
    cache_.fetch(item(icon));
}

bool FolderIconManager::clearCache()
{
    const bool everyFileWent = cache_.clear();
    // The flag drops even when some files could not be removed, so the next pass can run either
    // way.
    if (hasTriggeredFetch_) {
        hasTriggeredFetch_ = false;
        emit hasTriggeredFetchChanged();
    }
    return everyFileWent;
}

QString FolderIconManager::imageUrl(const QString& id) const
{
    const auto revision = cache_.revision(id);
    if (revision == 0 || !cache_.images().contains(id))
        return {};
    return QStringLiteral("image://%1/%2?r=%3").arg(QLatin1String(providerName), id).arg(revision);
}

} // namespace halcyonite
