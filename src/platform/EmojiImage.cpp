/*
 * Draws text in two passes: first onto a scratch image to find where its ink really falls, then
 * that ink, scaled and centred, onto the canvas. The images are local to each call; the one thing
 * kept between calls is whether the colour font was found.
 */
#include "platform/EmojiImage.h"

#include "platform/InkedArea.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace halcyonite::platform {

namespace {

QFont emojiFont(int pixelSize)
{
    QFont font(EmojiImage::colorFontAvailable() ? EmojiImage::colorFontFamily() : QStringLiteral("sans-serif"));
    // Qt refuses a pixel size of zero or less.
    font.setPixelSize(std::max(pixelSize, 1));
    return font;
}

} // namespace

bool EmojiImage::colorFontAvailable()
{
    // Looked up once, on the first call; a font installed later is not noticed until the program
    // restarts.
    static const bool available = QFontDatabase::families().contains(colorFontFamily());
    return available;
}

QImage EmojiImage::image(const QString& text, QSize canvas, const QRectF& box, int pixelSize,
                         const QColor& fallbackColor)
{
    // Written as a negated "greater than" so that a NaN size is rejected too.
    if (text.isEmpty() || canvas.isEmpty() || !(box.width() > 0.0) || !(box.height() > 0.0))
        return {};
    // Set the text on a scratch square with room on every side, so ink that
    // reaches past the line box is not cut off.
    const int scratchEdge = std::clamp(pixelSize, 1, 1024) * 3;
    QImage scratch(scratchEdge, scratchEdge, QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull())
        return {};
    scratch.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the scratch pixels are read.
        QPainter painter(&scratch);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setFont(emojiFont(pixelSize));
        painter.setPen(fallbackColor);
        painter.drawText(scratch.rect(), Qt::AlignCenter, text);
    }
    const QRect ink = inkedArea(scratch, scratch.rect());
    if (ink.isEmpty())
        return {};

    // The 1.0 prevents enlarging. Ink of 120 by 60 in a 60 by 60 box gives 0.5, so it is drawn 60
    // by 30.
    const double scale = std::min({1.0, box.width() / ink.width(), box.height() / ink.height()});
    const QSizeF size(ink.width() * scale, ink.height() * scale);
    const QRectF target(box.center().x() - size.width() * 0.5, box.center().y() - size.height() * 0.5, size.width(),
                        size.height());

    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(target, scratch, QRectF(ink));
    painter.end();
    return image;
}

} // namespace halcyonite::platform
