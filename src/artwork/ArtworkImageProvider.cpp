/*
 * Answers QML's picture requests through a lookup function, then scales the result to the size
 * asked for. The two factories build that lookup over a cache's snapshot, and covers fall back to
 * the bundled picture.
 */
#include "artwork/ArtworkImageProvider.h"

#include "artwork/CoverImageManager.h"
#include "artwork/FolderIconManager.h"

namespace halcyonite {

ArtworkImageProvider::ArtworkImageProvider(Lookup lookup)
    : QQuickImageProvider(QQuickImageProvider::Image), lookup_(std::move(lookup))
{}

QImage ArtworkImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Keeps what stands before the query: "space?r=3" looks up "space".
    const QString key = id.section(QLatin1Char('?'), 0, 0);
    QImage image = lookup_(key);
    // Reports the picture's own size, so it must be taken before scaling.
    if (size)
        *size = image.size();
    // A 400x200 picture asked for at 100x100 comes out 100x50; a size with a zero side leaves it
    // unscaled.
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

ArtworkImageProvider* ArtworkImageProvider::forFolderIcons(const FolderIconManager& manager)
{
    auto snapshot = manager.cache().snapshot();
    return new ArtworkImageProvider([snapshot](const QString& key) { return snapshot->image(key); });
}

ArtworkImageProvider* ArtworkImageProvider::forCovers(const CoverImageManager& manager)
{
    auto snapshot = manager.cache().snapshot();
    auto fallback = manager.bundledLookup();
    return new ArtworkImageProvider([snapshot, fallback](const QString& key) {
        QImage image = snapshot->image(key);
        return image.isNull() ? fallback(key) : image;
    });
}

} // namespace halcyonite
