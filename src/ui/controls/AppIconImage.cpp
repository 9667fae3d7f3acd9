#include "ui/controls/AppIconImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <array>
#include <cmath>

namespace halcyonite::ui {

namespace {

// Desktops pick the nearest of these for title bars, taskbars and the
// window switcher.
constexpr std::array kWindowIconSides = {16, 24, 32, 48, 64, 128, 256};

QImage transparentImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The artwork drawn over `side` by `side` pixels; nothing when the file is
// missing or neither an SVG nor an image Qt reads.
std::optional<QImage> drawnArtwork(const QString& path, int side)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return std::nullopt;
        QImage image = transparentImage(side);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
        return image;
    }
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

std::optional<QImage> appIconTile(const QString& path, int side)
{
    const qreal scale = qreal(side) / appIconTileSide;
    const qreal inset = appIconTileInset * scale;
    const qreal radius = appIconTileRadius * scale;
    const QRectF face(inset, inset, side - 2 * inset, side - 2 * inset);
    const auto artwork = drawnArtwork(path, int(std::lround(face.width())));
    if (!artwork)
        return std::nullopt;

    QImage tile = transparentImage(side);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    // Copied, not blended: the artwork's own pixels land as they are, and
    // the rounded edge's partial coverage fades them against the clear
    // canvas.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QPainterPath rounded;
    rounded.addRoundedRect(face, radius, radius);
    QBrush brush(*artwork);
    brush.setTransform(QTransform::fromTranslate(face.left(), face.top()));
    painter.fillPath(rounded, brush);
    painter.end();
    return tile;
}

std::optional<QImage> makeAppIconImage(const AppIconArtwork& artwork)
{
    return appIconTile(artwork.light);
}

std::optional<QImage> taskbarIconImage(TaskbarIconStyle style, int side, const AppIconArtwork& artwork)
{
    if (auto tile = appIconTile(artwork.of(style), side))
        return tile;
    return drawnArtwork(artwork.plain, side);
}

QIcon taskbarIcon(TaskbarIconStyle style, const AppIconArtwork& artwork)
{
    QIcon icon;
    for (int side : kWindowIconSides)
        if (auto image = taskbarIconImage(style, side, artwork))
            icon.addPixmap(QPixmap::fromImage(*image));
    return icon;
}

} // namespace halcyonite::ui
