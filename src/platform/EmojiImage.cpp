#include "platform/EmojiImage.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace halcyonite::platform {

namespace {

// The smallest rectangle holding every pixel that is not fully transparent;
// empty when there is none.
QRect inkBounds(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QFont emojiFont(int pixelSize)
{
    QFont font(EmojiImage::colorFontAvailable() ? EmojiImage::colorFontFamily() : QStringLiteral("sans-serif"));
    font.setPixelSize(std::max(pixelSize, 1));
    return font;
}

} // namespace

bool EmojiImage::colorFontAvailable()
{
    static const bool available = QFontDatabase::families().contains(colorFontFamily());
    return available;
}

QImage EmojiImage::image(const QString& text, QSize canvas, const QRectF& box, int pixelSize,
                         const QColor& fallbackColor)
{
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
        QPainter painter(&scratch);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setFont(emojiFont(pixelSize));
        painter.setPen(fallbackColor);
        painter.drawText(scratch.rect(), Qt::AlignCenter, text);
    }
    const QRect ink = inkBounds(scratch);
    if (ink.isEmpty())
        return {};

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
