/*
 * Turns a symbol name into a one-colour QImage. The name is looked up in the symbol table, which
 * yields either an icon file to read or a glyph to take from an SVG font; both arrive as SVG bytes
 * that image() renders and then recolours. draw() is built on image(), so the two fail in the same
 * cases, and a failure at any stage ends as a null image. Nothing is cached here, so each call
 * fetches and parses its artwork again.
 */
#include "platform/SymbolImage.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <optional>

#include "platform/SvgFontGlyphs.h"
#include "platform/SymbolNameTable.h"

namespace halcyonite::platform {

namespace {

// One icon file of the set is a few kilobytes; anything far larger is not
// an icon.
constexpr qint64 kMaximumIconFileSize = 1024 * 1024;

std::optional<QByteArray> readIconFile(const QString& path)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is never loaded. A file of exactly
    // the limit still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumIconFileSize)
        return std::nullopt;
    return file.readAll();
}

std::optional<QByteArray> artworkDocument(const QString& name)
{
    // The view given to the lookup points into this array, so the array must outlive the call.
    const QByteArray utf8 = name.toUtf8();
    const SymbolArtwork* symbol = findSymbolArtwork(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!symbol)
        return std::nullopt;
    const QString artwork = QString::fromUtf8(symbol->artwork.data(), qsizetype(symbol->artwork.size()));
    switch (symbol->set) {
    case SymbolArtworkSet::bootstrap:
        return readIconFile(SymbolImage::bootstrapIconFolder() + QLatin1Char('/') + artwork + QLatin1String(".svg"));
    case SymbolArtworkSet::materialDesign:
        return SvgFontGlyphs::glyphDocument(SymbolImage::materialDesignIconFont(), symbol->artwork);
    }
    // Reached only by a set value outside the enumeration, since both cases return.
    return std::nullopt;
}

// The largest rectangle of `content`'s proportions inside `box`, centred.
QRectF fitted(const QSizeF& content, const QRectF& box)
{
    // The smaller ratio wins, so neither side overflows. Content of 24 by 16 in a 48 by 48 box at
    // the origin gets min(2, 3) = 2, becomes 48 by 32 and starts at y = 24 - 16 = 8. Both content
    // sides must be above zero, which image() checks first.
    const double scale = std::min(box.width() / content.width(), box.height() / content.height());
    const QSizeF size = content * scale;
    return QRectF(box.center().x() - size.width() * 0.5, box.center().y() - size.height() * 0.5, size.width(),
                  size.height());
}

} // namespace

bool SymbolImage::isKnown(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return findSymbolArtwork(std::string_view(utf8.constData(), std::size_t(utf8.size()))) != nullptr;
}

QStringList SymbolImage::names()
{
    QStringList list;
    for (const SymbolArtwork& symbol : symbolArtworkTable())
        list.push_back(QString::fromUtf8(symbol.name.data(), qsizetype(symbol.name.size())));
    return list;
}

QImage SymbolImage::image(const QString& name, QSize canvas, const QRectF& box, const QColor& color)
{
    // Written as "not greater than zero" so that a NaN side is refused too.
    if (canvas.isEmpty() || !(box.width() > 0.0) || !(box.height() > 0.0))
        return {};
    const auto document = artworkDocument(name);
    if (!document)
        return {};
    QSvgRenderer renderer(*document);
    const QRectF view = renderer.viewBoxF();
    if (!renderer.isValid() || !(view.width() > 0.0) || !(view.height() > 0.0))
        return {};

    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, fitted(view.size(), box));
    // The artwork's own colour does not matter: keep its coverage, paint it
    // in the colour asked for.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the colour by the alpha already in the image: a half-covered edge pixel
    // gets the colour at half strength, and untouched pixels stay transparent. That is why filling
    // the whole image is correct.
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

bool SymbolImage::draw(QPainter& painter, const QString& name, const QRectF& target, const QColor& color)
{
    // Rounded up so that a fractional target is not cut off: 20.3 wide gets 21 pixels, while the
    // box passed on stays 20.3. An empty target gives an empty canvas, hence a null image and
    // false.
    const QSize pixels(int(std::ceil(target.width())), int(std::ceil(target.height())));
    const QImage picture = image(name, pixels, QRectF(QPointF(0, 0), target.size()), color);
    if (picture.isNull())
        return false;
    painter.drawImage(target.topLeft(), picture);
    return true;
}

QString SymbolImage::bootstrapIconFolder()
{
    return QStringLiteral("/usr/share/bootstrap-icons/svg");
}

QString SymbolImage::materialDesignIconFont()
{
    return QStringLiteral("/usr/share/fonts/svg/materialdesignicons-webfont/materialdesignicons-webfont.svg");
}

} // namespace halcyonite::platform
