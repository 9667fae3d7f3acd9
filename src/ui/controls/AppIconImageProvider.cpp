/*
 * Reads an image id as a style and draws that style's tile on request, while previewUrls() hands
 * out matching URLs for the styles whose artwork draws.
 */
#include "ui/controls/AppIconImageProvider.h"

#include "settings/EnumTable.h"

#include <algorithm>

namespace halcyonite::ui {

AppIconImageProvider::AppIconImageProvider(AppIconArtwork artwork)
    : QQuickImageProvider(QQuickImageProvider::Image), artwork_(std::move(artwork))
{}

QImage AppIconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const auto style = parseEnum<TaskbarIconStyle>(id.toStdString());
    const int wanted = std::max(requestedSize.width(), requestedSize.height());
    // The longer requested side decides, capped at 512: 40 by 24 draws 40, 2000 by 10 draws 512,
    // and a size with no positive side draws 512.
    const int side = wanted > 0 ? std::min(wanted, appIconTileSide) : appIconTileSide;
    std::optional<QImage> tile;
    if (style)
        tile = appIconTile(artwork_.of(*style), side);
    // An unknown id ends here too, with a null image and `size` left unwritten.
    if (!tile)
        return {};
    if (size)
        *size = tile->size();
    return *tile;
}

QHash<QString, QUrl> AppIconImageProvider::previewUrls(const AppIconArtwork& artwork)
{
    QHash<QString, QUrl> urls;
    for (auto style : {TaskbarIconStyle::light, TaskbarIconStyle::classic}) {
        // A small draw is enough to know the artwork reads.
        if (!appIconTile(artwork.of(style), 16))
            continue;
        const QString raw = QString::fromUtf8(rawValue(style).data());
        urls.insert(raw, QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), raw)));
    }
    return urls;
}

} // namespace halcyonite::ui
