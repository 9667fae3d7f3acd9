/*
 * Turns a sign text into a white picture on a transparent ground. The text is first cleaned and
 * shortened by prepare, which line and draw do not call themselves: they take the text as given.
 * Both get their font from letterFont and their cut from fittedLine, so the text line reports is
 * the text draw paints at the same width. Nothing is kept between calls.
 */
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
    // Counting grapheme boundaries instead of QChars keeps a surrogate pair, an accent or a joined
    // emoji from being split by the cut.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype end = 0;
    for (qsizetype kept = 0; kept < maxCharacters; ++kept) {
        const qsizetype next = characters.toNextBoundary();
        // The finder gives -1 past the last boundary, so a short text leaves the loop with end at
        // its full size.
        if (next < 0)
            break;
        end = next;
    }
    return end >= trimmed.size() ? trimmed : trimmed.left(end);
}

float SignText::pointSize(float fontSize)
{
    // NaN fails both range comparisons and would pass through as the size, hence its own test.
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

namespace {

// The sign's letters: the font at its kept size, spaced and kerned.
QFont letterFont(const QString& fontName, float fontSize)
{
    QFont letters = SignText::font(fontName, SignText::pointSize(fontSize));
    letters.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    letters.setKerning(true);
    return letters;
}

// One line, cut at the tail when it does not fit.
QString fittedLine(const QFontMetricsF& metrics, const QString& text, int pixelWidth)
{
    return metrics.elidedText(text, Qt::ElideRight, pixelWidth);
}

} // namespace

QString SignText::line(const QString& fontName, const QString& text, float fontSize, int pixelWidth)
{
    // Measured on a picture of the sign's own kind, so at its resolution.
    QImage device(1, 1, QImage::Format_RGBA8888_Premultiplied);
    return fittedLine(QFontMetricsF(letterFont(fontName, fontSize), &device), text, pixelWidth);
}

QImage SignText::draw(int pixelWidth, int pixelHeight, const QString& fontName, const QString& text, float fontSize)
{
    if (pixelWidth < 1 || pixelHeight < 1)
        return {};
    QImage image(pixelWidth, pixelHeight, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);

    const QFont letters = letterFont(fontName, fontSize);
    QPainter painter(&image);
    if (!painter.isActive())
        return {};
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(letters);
    painter.setPen(Qt::white);

    const QFontMetricsF metrics(letters, &image);
    const QString shown = fittedLine(metrics, text, pixelWidth);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, pixelWidth, pixelHeight),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    // A box 624 wide and 100 high in a 1024 x 256 picture lands at left 200, top 80.
    const qreal left = (pixelWidth - box.width()) * 0.5;
    // 2 pixels below the middle.
    const qreal top = (pixelHeight - box.height()) * 0.5 + 2.0;
    // The box is already centred, so the text aligns left and top in it; TextDontClip lets strokes
    // reaching past the measured box still be painted.
    painter.drawText(QRectF(left, top, box.width(), box.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, shown);
    painter.end();
    return image;
}

} // namespace halcyonite
