#include "artwork/CoverImageManager.h"

#include <QFile>

namespace halcyonite {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

DownloadedImageCache::Item itemFor(const CoverImageManager::Cover& cover)
{
    return {fromView(rawValue(cover.theme)), fromView(cover.fileName), CoverImageManager::addressPath(cover)};
}

} // namespace

const std::array<CoverImageManager::Cover, 17>& CoverImageManager::coverFileNames()
{
    static constexpr std::array<Cover, 17> covers{{
        {FluidTheme::ticker, "cover-ticker-v2.png"},
        {FluidTheme::weather, "cover-weather.png"},
        {FluidTheme::math, "cover-math.png"},
        {FluidTheme::helix, "cover-dna.png"},
        {FluidTheme::garden, "cover-garden.png"},
        {FluidTheme::space, "cover-space.png"},
        {FluidTheme::liquidGlass, "cover-liquid-glass.png"},
        {FluidTheme::tide, "cover-tide.png"},
        {FluidTheme::neon, "cover-neon-wireframe.png"},
        {FluidTheme::contour, "cover-contour-field.png"},
        {FluidTheme::smoke, "cover-smoke.png"},
        {FluidTheme::magnetic, "cover-magnetic-field.png"},
        {FluidTheme::glyphs, "cover-glyph-swarm.png"},
        {FluidTheme::ascii, "cover-ascii.png"},
        {FluidTheme::pulse, "cover-pulse-ring.png"},
        {FluidTheme::net, "cover-net.png"},
        {FluidTheme::video, "cover-custom-video.png"},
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
    std::vector<DownloadedImageCache::Item> items;
    for (const auto& cover : coverFileNames())
        items.push_back(itemFor(cover));
    cache_.loadingPass(std::move(items));
}

std::function<QImage(const QString&)> CoverImageManager::bundledLookup() const
{
    const QString folder = downloadsEnabled() ? QString() : bundledFolder_;
    return [folder](const QString& theme) {
        if (folder.isEmpty() || !parseEnum<FluidTheme>(theme.toStdString()))
            return QImage();
        const QString path = folder + QLatin1Char('/') + theme + QStringLiteral(".png");
        return QFile::exists(path) ? QImage(path) : QImage();
    };
}

QImage CoverImageManager::image(FluidTheme theme) const
{
    QImage downloaded = cache_.image(fromView(rawValue(theme)));
    return downloaded.isNull() ? bundledLookup()(fromView(rawValue(theme))) : downloaded;
}

QString CoverImageManager::imageUrl(const QString& theme) const
{
    if (!parseEnum<FluidTheme>(theme.toStdString()))
        return {};
    if (!cache_.images().contains(theme))
        return bundledLookup()(theme).isNull() ? QString() : QStringLiteral("image://covers/%1?r=0").arg(theme);
    return QStringLiteral("image://covers/%1?r=%2").arg(theme).arg(cache_.revision(theme));
}

void CoverImageManager::requestAllCovers()
{
    for (const auto& cover : coverFileNames())
        cache_.fetch(itemFor(cover));
}

bool CoverImageManager::clearCoverCache()
{
    const bool everyFileWent = cache_.clear();
    requestAllCovers();
    return everyFileWent;
}

} // namespace halcyonite
