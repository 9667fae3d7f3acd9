#include "themes/SignText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>

#include "platform/FontCatalog.h"

namespace halcyonite {

QString SignText::prepare(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("FLUID FIELD");
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype end = 0;
    for (qsizetype kept = 0; kept < maxCharacters; ++kept) {
        const qsizetype next = characters.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return end >= trimmed.size() ? trimmed : trimmed.left(end);
}

float SignText::pointSize(float fontSize)
{
    if (std::isnan(fontSize) || fontSize < minPointSize)
        return minPointSize;
    return fontSize > maxPointSize ? maxPointSize : fontSize;
}

QFont SignText::font(const QString& fontName, float pointSize)
{
    if (auto named = platform::FontCatalog::font(fontName, pointSize))
        return *named;
    return platform::FontCatalog::systemFont(pointSize, QFont::Bold);
}

QImage SignText::draw(int pixelWidth, int pixelHeight, const QString& fontName, const QString& text, float fontSize)
{
    if (pixelWidth < 1 || pixelHeight < 1)
        return {};
    QImage image(pixelWidth, pixelHeight, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    QFont letters = font(fontName, pointSize(fontSize));
    letters.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    letters.setKerning(true);
    QPainter painter(&image);
    if (!painter.isActive())
        return {};
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(letters);
    painter.setPen(Qt::white);

    // One line, cut at the tail when it does not fit.
    const QFontMetricsF metrics(letters, &image);
    const QString line = metrics.elidedText(text, Qt::ElideRight, pixelWidth);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, pixelWidth, pixelHeight),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
    const qreal left = (pixelWidth - box.width()) * 0.5;
    // 2 pixels below the middle.
    const qreal top = (pixelHeight - box.height()) * 0.5 + 2.0;
    painter.drawText(QRectF(left, top, box.width(), box.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, line);
    painter.end();
    return image;
}

} // namespace halcyonite
