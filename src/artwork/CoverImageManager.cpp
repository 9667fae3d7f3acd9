/*
 * Ties each theme to its cover file and lets a download cache fetch it, with the bundled picture
 * as fallback. The constructor starts a loading pass over the whole table; the cache's signals
 * then come out as the single imagesChanged(). Views answer it by asking imageUrl() and
 * coverPending() again, which read the cache afresh on each call.
 */
#include "artwork/CoverImageManager.h"

#include <QFile>

namespace halcyonite {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The theme's raw value is the key in memory, while the file name serves both the disk and the
// address: Theme::space is stored as cover-space.png and fetched from /covers/cover-space.png.
DownloadedImageCache::Item itemFor(const CoverImageManager::Cover& cover)
{
    return {fromView(rawValue(cover.theme)), fromView(cover.fileName), CoverImageManager::addressPath(cover)};
}

} // namespace

const std::array<CoverImageManager::Cover, 17>& CoverImageManager::coverFileNames()
{
    // The count is part of the type here and in the header. A new row needs both raised; a count
    // larger than the rows would compile and leave entries with an empty file name.
    static constexpr std::array<Cover, 17> covers{{
        {Theme::ticker, "cover-ticker-v2.png"},
        {Theme::weather, "cover-weather.png"},
        {Theme::math, "cover-math.png"},
        {Theme::helix, "cover-dna.png"},
        {Theme::garden, "cover-garden.png"},
        {Theme::space, "cover-space.png"},
        {Theme::liquidGlass, "cover-liquid-glass.png"},
        {Theme::tide, "cover-tide.png"},
        {Theme::neon, "cover-neon-wireframe.png"},
        {Theme::contour, "cover-contour-field.png"},
        {Theme::smoke, "cover-smoke.png"},
        {Theme::magnetic, "cover-magnetic-field.png"},
        {Theme::glyphs, "cover-glyph-swarm.png"},
        {Theme::ascii, "cover-ascii.png"},
        {Theme::pulse, "cover-pulse-ring.png"},
        {Theme::net, "cover-net.png"},
        {Theme::video, "cover-custom-video.png"},
    }};
    return covers;
}

QString CoverImageManager::addressPath(const Cover& cover)
{
    return QStringLiteral("/covers/") + fromView(cover.fileName);
}

CoverImageManager::CoverImageManager(const DownloadServer& server, QString bundledFolder, QObject* parent)
    : QObject(parent), cache_(server.cacheOptions(folderName)), bundledFolder_(std::move(bundledFolder))
{
    connect(&cache_, &DownloadedImageCache::imagePublished, this, &CoverImageManager::imagesChanged);
    connect(&cache_, &DownloadedImageCache::imagesCleared, this, &CoverImageManager::imagesChanged);
    // Failures matter to the views too, since coverPending() turns false on one.
    connect(&cache_, &DownloadedImageCache::failuresChanged, this, &CoverImageManager::imagesChanged);
    std::vector<DownloadedImageCache::Item> items;
    for (const auto& cover : coverFileNames())
        items.push_back(itemFor(cover));
    cache_.loadingPass(std::move(items));
}

std::function<QImage(const QString&)> CoverImageManager::bundledLookup() const
{
    // Captures the folder by value and not the manager, so the image provider can call it from a
    // loader thread.
    return [folder = bundledFolder_](const QString& theme) {
        // Only a known theme name becomes part of a path; other keys give a null image.
        if (folder.isEmpty() || !parseEnum<Theme>(theme.toStdString()))
            return QImage();
        const QString path = folder + QLatin1Char('/') + theme + QStringLiteral(".png");
        return QFile::exists(path) ? QImage(path) : QImage();
    };
}

QImage CoverImageManager::image(Theme theme) const
{
    QImage downloaded = cache_.image(fromView(rawValue(theme)));
    return downloaded.isNull() ? bundledLookup()(fromView(rawValue(theme))) : downloaded;
}

QString CoverImageManager::imageUrl(const QString& theme) const
{
    if (!parseEnum<Theme>(theme.toStdString()))
        return {};
    // The bundled picture does not change while the program runs, so its revision stays 0.
    if (!cache_.images().contains(theme))
        return bundledLookup()(theme).isNull() ? QString() : QStringLiteral("image://covers/%1?r=0").arg(theme);
    return QStringLiteral("image://covers/%1?r=%2").arg(theme).arg(cache_.revision(theme));
}

bool CoverImageManager::coverPending(const QString& theme) const
{
    return downloadsEnabled() && imageUrl(theme).isEmpty() && !cache_.hasFailed(theme);
}

void CoverImageManager::requestAllCovers()
{
    for (const auto& cover : coverFileNames())
        cache_.fetch(itemFor(cover));
}

bool CoverImageManager::clearCoverCache()
{
    // The clear must come first: it cancels running downloads and would take the new requests with
    // them.
    const bool everyFileWent = cache_.clear();
    requestAllCovers();
    return everyFileWent;
}

} // namespace halcyonite
