#pragma once
// Emoji drawn in colour from Noto Color Emoji into a plain QImage, so any
// thread may draw them (the glyph swarm draws its item on the render thread).
//
// The emoji is set at a font size, then its ink (not its line box, which has
// room for accents and descenders an emoji never uses) is centred in the box,
// shrunk only where it would not fit. Without the colour font the text is set
// in the default sans-serif font in `fallbackColor`.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace halcyonite::platform {

class EmojiImage {
public:
    static QString colorFontFamily() { return QStringLiteral("Noto Color Emoji"); }

    // The colour emoji font is installed (matched by its exact family name;
    // a substitute does not count).
    static bool colorFontAvailable();

    // A transparent `canvas` with `text` set at `pixelSize` and its ink
    // centred in `box`; null when the canvas cannot be made, the text is
    // empty or draws no ink.
    static QImage image(const QString& text, QSize canvas, const QRectF& box, int pixelSize,
                        const QColor& fallbackColor = Qt::white);
};

} // namespace halcyonite::platform
