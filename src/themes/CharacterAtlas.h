#pragma once
// The picture the ASCII shader takes its characters from: every glyph of the
// active set, drawn white in the chosen font (52.48 points at one pixel a
// point) in its own 64 x 64 cell, ordered from the least ink to the most so
// that a brightness picks a glyph by its index. At most eight cells a row;
// glyph k sits in column k mod C and in row k div C counted from the bottom
// of the picture, so row 0 of glyphs is the last 64 rows of the image.
// Coverage is in alpha, premultiplied; cells past the last glyph are
// transparent.
//
// Plain CPU drawing with QPainter on a QImage: safe on the render thread.

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

namespace halcyonite {

// What an atlas is drawn for: the character set's text and the font name,
// both as the settings hold them.
struct AtlasKey {
    QString charset;
    QString fontName;

    friend bool operator==(const AtlasKey&, const AtlasKey&) = default;
};

class CharacterAtlas {
public:
    static constexpr int cellSize = 64;
    static constexpr int maxColumns = 8;
    static constexpr qreal fontPointSize = 52.48;

    // The font named `fontName` at 52.48 points; an unknown or empty name
    // gives the desktop's monospaced font, regular weight.
    static QFont glyphFont(const QString& fontName);

    // The share of a 64 x 64 cell the glyph covers, 0 ... 1, drawn as in
    // the atlas.
    static float inkCoverage(const QString& glyph, const QFont& font);

    // `glyphs` from the least ink to the most; equal ink keeps set order.
    static QStringList orderByInk(const QStringList& glyphs, const QFont& font);

    // The atlas of `orderedGlyphs` in their order (RGBA, premultiplied).
    static QImage draw(const QStringList& orderedGlyphs, const QFont& font);

    // The whole recipe: the glyphs of `key.charset` (asciiAtlasGlyphs),
    // ordered by ink in the key's font, drawn.
    static QImage build(const AtlasKey& key);
};

} // namespace halcyonite
