#pragma once
// The neon sign's letters: the text prepared from the settings and drawn
// white on transparent into a 1024 x 256 picture, which the neon shader turns
// into glass tubes. The text is centred, its line box 2 pixels below the
// middle, with 1 point of extra letter spacing, cut with an ellipsis when
// it is wider than the picture; the size is kept to 24 ... 180 points. An
// unknown (or empty) font name draws in the desktop's bold sans-serif.
//
// Plain CPU drawing with QPainter on a QImage: safe on the render thread.

#include <QFont>
#include <QImage>
#include <QString>

namespace halcyonite {

class SignText {
public:
    static constexpr int width = 1024;
    static constexpr int height = 256;
    static constexpr qsizetype maxCharacters = 56;
    static constexpr float minPointSize = 24.0f;
    static constexpr float maxPointSize = 180.0f;

    // Trimmed of white space and line breaks at both ends; "FLUID FIELD" when
    // nothing is left, else its first 56 user-perceived characters.
    static QString prepare(const QString& text);

    // The size the text is drawn at: `fontSize` kept to 24 ... 180 points
    // (24 when it is not a number).
    static float pointSize(float fontSize);

    // The font `fontName` at `pointSize`, or the bold sans-serif.
    static QFont font(const QString& fontName, float pointSize);

    // The line `text` is drawn as in a picture `pixelWidth` wide: the text
    // itself when it fits, else cut with an ellipsis. The sign shows the
    // picture whole at any screen size, so this alone decides what is cut.
    static QString line(const QString& fontName, const QString& text, float fontSize, int pixelWidth = width);

    // `text` drawn white on transparent into a `pixelWidth` x `pixelHeight`
    // picture (RGBA, premultiplied, top row first); a null image when the
    // picture cannot be made.
    static QImage draw(int pixelWidth, int pixelHeight, const QString& fontName, const QString& text, float fontSize);
};

} // namespace halcyonite
