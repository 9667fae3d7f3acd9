/*
 * Draws a character set into one image of square cells, sorted by how much of its cell each glyph
 * fills. Each glyph is first drawn alone and its alpha summed, then the sorted list is drawn into
 * the atlas. Both passes go through preparePainter and drawGlyph, so the measured ink matches what
 * the atlas shows.
 */
#include "themes/CharacterAtlas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/FontCatalog.h"
#include "themes/AsciiCharset.h"

namespace halcyonite {
namespace {

QImage transparentImage(int width, int height)
{
    // A new QImage has undefined pixels, so it is cleared before drawing; a failed allocation
    // comes back null for the callers to test.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// Draws `glyph` white into the 64 x 64 cell whose top left is `cellTopLeft`:
// centred across, and lifted so that 42 % of the room left over by the
// line's height lies below it.
void drawGlyph(QPainter& painter, const QFont& font, const QString& glyph, QPointF cellTopLeft)
{
    const qreal cell = CharacterAtlas::cellSize;
    const QFontMetricsF metrics(font, painter.device());
    const QRectF measured = metrics.boundingRect(QRectF(0, 0, cell, cell), Qt::AlignLeft | Qt::AlignTop, glyph);
    const qreal width = measured.width();
    const qreal height = measured.height();
    const qreal left = cellTopLeft.x() + (cell - width) * 0.5;
    const qreal top = cellTopLeft.y() + cell - height - (cell - height) * 0.42;
    // A glyph wider than its cell (an emoji, a wide sign) is cut at the cell's
    // edge rather than spilling into its neighbours.
    painter.save();
    painter.setClipRect(QRectF(cellTopLeft, QSizeF(cell, cell)));
    painter.drawText(QRectF(left, top, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, glyph);
    painter.restore();
}

void preparePainter(QPainter& painter, const QFont& font)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
}

} // namespace

QFont CharacterAtlas::glyphFont(const QString& fontName)
{
    if (auto font = platform::FontCatalog::font(fontName, fontPointSize))
        return *font;
    return platform::FontCatalog::monospacedSystemFont(fontPointSize, QFont::Normal);
}

float CharacterAtlas::inkCoverage(const QString& glyph, const QFont& font)
{
    QImage cell = transparentImage(cellSize, cellSize);
    if (cell.isNull())
        return 0.0f;
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&cell);
        if (!painter.isActive())
            return 0.0f;
        preparePainter(painter, font);
        drawGlyph(painter, font, glyph, QPointF(0, 0));
    }
    std::uint64_t alpha = 0;
    for (int y = 0; y < cell.height(); ++y) {
        const uchar* row = cell.constScanLine(y);
        for (int x = 0; x < cell.width(); ++x)
            alpha += row[x * 4 + 3];
    }
    // A fully opaque cell sums to 64 x 64 x 255 = 1044480 and gives 1; half of that gives 0.5.
    return float(double(alpha) / (double(cellSize) * cellSize * 255.0));
}

QStringList CharacterAtlas::orderByInk(const QStringList& glyphs, const QFont& font)
{
    // Each glyph is weighed once, before the sort, since a weight costs a whole drawing. Indices
    // are sorted rather than glyphs: weights 0.3, 0, 0.1 give the order 1, 2, 0.
    std::vector<float> weights;
    weights.reserve(std::size_t(glyphs.size()));
    for (const QString& glyph : glyphs)
        weights.push_back(inkCoverage(glyph, font));
    std::vector<qsizetype> order(std::size_t(glyphs.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return weights[std::size_t(a)] < weights[std::size_t(b)]; });
    QStringList ordered;
    ordered.reserve(glyphs.size());
    for (qsizetype index : order)
        ordered.push_back(glyphs.at(index));
    return ordered;
}

QImage CharacterAtlas::draw(const QStringList& orderedGlyphs, const QFont& font)
{
    // At least one cell, so an empty list gives a transparent 64 x 64 image and no division by
    // zero. Ten glyphs give 8 columns and 2 rows, 512 x 128.
    const int count = std::max<int>(int(orderedGlyphs.size()), 1);
    const int columns = std::min(count, maxColumns);
    const int rows = (count + columns - 1) / columns;
    QImage atlas = transparentImage(cellSize * columns, cellSize * rows);
    if (atlas.isNull())
        return {};
    QPainter painter(&atlas);
    if (!painter.isActive())
        return {};
    preparePainter(painter, font);
    for (int k = 0; k < int(orderedGlyphs.size()); ++k) {
        const int column = k % columns;
        const int rowFromBottom = k / columns;
        // In that ten-glyph atlas, glyph 0 starts at (0, 64) and glyph 9, in column 1 of the
        // second row up, at (64, 0).
        const QPointF topLeft(column * cellSize, atlas.height() - (rowFromBottom + 1) * cellSize);
        drawGlyph(painter, font, orderedGlyphs.at(k), topLeft);
    }
    painter.end();
    return atlas;
}

QImage CharacterAtlas::build(const AtlasKey& key)
{
    const QFont font = glyphFont(key.fontName);
    // The same font orders and draws, because ink order can differ from font to font.
    return draw(orderByInk(asciiAtlasGlyphs(key.charset), font), font);
}

} // namespace halcyonite
