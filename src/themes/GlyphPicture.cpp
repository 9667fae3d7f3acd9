#include "themes/GlyphPicture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <array>
#include <cmath>
#include <numbers>

#include "platform/EmojiImage.h"
#include "platform/FontCatalog.h"
#include "platform/SymbolImage.h"

namespace halcyonite {

namespace {

constexpr double kInset = 0.14;    // of the square, on every side, for symbols and shapes
constexpr double kTextSize = 0.72; // of the square: emoji and letters
constexpr double kCornerRadius = 0.22;
constexpr double kStarInnerRadius = 0.22;

QRectF insetSquare(int size)
{
    const double inset = kInset * size;
    return QRectF(inset, inset, size - 2.0 * inset, size - 2.0 * inset);
}

// Shapes are laid out with y pointing up from the bottom edge, as their
// corners are described; this turns such a point into image coordinates.
QPointF up(double x, double y, int size)
{
    return QPointF(x, size - y);
}

QPainterPath polygon(const std::vector<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

QPainterPath shapePath(GlyphShapePreset shape, int size)
{
    const QRectF r = insetSquare(size);
    const double w = r.width(), h = r.height();
    // In y-up terms: the inset square's bottom is minY, its top maxY.
    const double minX = r.left(), maxX = r.right(), midX = r.center().x();
    const double minY = size - r.bottom(), maxY = size - r.top(), midY = size - r.center().y();
    const auto degrees = [](double a) { return a * std::numbers::pi / 180.0; };

    QPainterPath path;
    switch (shape) {
    case GlyphShapePreset::circle: path.addEllipse(r); break;
    case GlyphShapePreset::roundedSquare: path.addRoundedRect(r, kCornerRadius * w, kCornerRadius * h); break;
    case GlyphShapePreset::triangle:
        path = polygon({up(midX, maxY, size), up(maxX, minY, size), up(minX, minY, size)});
        break;
    case GlyphShapePreset::diamond:
        path = polygon({up(midX, maxY, size), up(maxX, midY, size), up(midX, minY, size), up(minX, midY, size)});
        break;
    case GlyphShapePreset::hexagon: {
        std::vector<QPointF> corners;
        for (double a : {-90.0, -30.0, 30.0, 90.0, 150.0, 210.0})
            corners.push_back(up(midX + 0.5 * w * std::cos(degrees(a)), midY + 0.5 * h * std::sin(degrees(a)), size));
        path = polygon(corners);
        break;
    }
    case GlyphShapePreset::star: {
        // Both radii follow the width, as the star is described.
        std::vector<QPointF> corners;
        for (int i = 0; i < 10; ++i) {
            const double a = degrees(-90.0 + 36.0 * i);
            const double radius = (i % 2 == 0 ? 0.5 : kStarInnerRadius) * w;
            corners.push_back(up(midX + radius * std::cos(a), midY + radius * std::sin(a), size));
        }
        path = polygon(corners);
        break;
    }
    }
    return path;
}

// The first user-perceived character of the text without the white space
// around it; "A" when nothing is left.
QString firstCharacter(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("A");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return end > 0 ? trimmed.left(end) : trimmed;
}

void fillWhite(QImage& image, const QPainterPath& path)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::white);
}

void drawEmoji(QImage& image, const GlyphKey& key, int size)
{
    const QString text = key.emoji.isEmpty() ? QStringLiteral("\u2728") : key.emoji;
    // Room for emoji whose ink is wider than their font size (flags, wide
    // sequences); ink within it is never scaled.
    const double margin = 0.06 * size;
    const QImage emoji =
        platform::EmojiImage::image(text, image.size(), QRectF(margin, margin, size - 2 * margin, size - 2 * margin),
                                    int(std::lround(kTextSize * size)));
    if (!emoji.isNull())
        image = emoji;
}

void drawSymbol(QImage& image, const GlyphKey& key, int size)
{
    const QString name = key.sfSymbol.isEmpty() ? QStringLiteral("sparkles") : key.sfSymbol;
    QImage symbol = platform::SymbolImage::image(name, image.size(), insetSquare(size), Qt::white);
    if (!symbol.isNull()) {
        image = std::move(symbol);
        return;
    }
    // A name no artwork draws: a plain disc, so the swarm still shows.
    QPainterPath disc;
    disc.addEllipse(insetSquare(size));
    fillWhite(image, disc);
}

void drawLetter(QImage& image, const GlyphKey& key, int size)
{
    const QFont font = platform::FontCatalog::systemFont(1.0, QFont::DemiBold);
    QFont sized = font;
    sized.setPixelSize(std::max(1, int(std::lround(kTextSize * size))));
    QPainterPath letter;
    letter.addText(0, 0, sized, firstCharacter(key.letter));
    const QRectF ink = letter.boundingRect();
    if (ink.isEmpty())
        return;
    letter.translate(size * 0.5 - ink.center().x(), size * 0.5 - ink.center().y());
    fillWhite(image, letter);
}

} // namespace

QImage makeGlyphImage(int size, const GlyphKey& key)
{
    if (size < 1)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    switch (key.source) {
    case GlyphItemSource::emoji: drawEmoji(image, key, size); break;
    case GlyphItemSource::sfSymbol: drawSymbol(image, key, size); break;
    case GlyphItemSource::shape: fillWhite(image, shapePath(key.shape, size)); break;
    case GlyphItemSource::letter: drawLetter(image, key, size); break;
    }
    return image;
}

} // namespace halcyonite
