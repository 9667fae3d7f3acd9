/*
 * Chooses the active character set and reduces it to the glyph list for the atlas. The text is cut
 * into grapheme clusters, white space other than the plain space is dropped, and repeats are
 * skipped. The count is taken from that same list, so it follows the same rules.
 */
#include "themes/AsciiCharset.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <initializer_list>

#include "settings/AsciiParameters.h"

namespace halcyonite {
namespace {

QString fromScalars(std::initializer_list<char32_t> scalars)
{
    QString text;
    for (char32_t scalar : scalars)
        text += QString::fromUcs4(&scalar, 1);
    return text;
}

// A character is white space when its first scalar is (a space followed by a
// combining mark is still white space; "e" with an accent is not).
bool isWhiteSpace(const QString& character)
{
    // Joins a surrogate pair into one code point before the test; the size check covers a high
    // surrogate standing alone. The text must not be empty, which the caller's end > start
    // ensures.
    const char32_t first = character.at(0).isHighSurrogate() && character.size() > 1
        ? QChar::surrogateToUcs4(character.at(0), character.at(1))
        : character.at(0).unicode();
    return QChar::isSpace(first);
}

} // namespace

const QString& asciiPresetCharset(AsciiCharsetPreset preset)
{
    // Built once, on first use, and kept for the whole run, so the returned reference stays valid.
    static const QString balanced =
        fromScalars({0x20, 0x2E, 0x27, 0x60, 0x5E, 0x22, 0x2C, 0x3A, 0x3B, 0x7E, 0x5F, 0x2D, 0x2B, 0x3C, 0x3E,
                     0x2F, 0x5C, 0x7C, 0x28, 0x29, 0x7B, 0x7D, 0x5B, 0x5D, 0x2A, 0x23, 0x25, 0x40, 0x24});
    static const QString detailed =
        fromScalars({0x20,   0x2E,   0x27,   0x60,   0x5E,   0x22,   0x2C,   0x3A,   0x3B,   0x7E,   0x2D,
                     0x5F,   0x2B,   0x3C,   0x3E,   0x3F,   0x2F,   0x5C,   0x7C,   0x28,   0x29,   0x7B,
                     0x7D,   0x5B,   0x5D,   0x2591, 0x2592, 0x2593, 0x2588, 0x258C, 0x2590, 0x2596, 0x2597,
                     0x2598, 0x259D, 0x259A, 0x259E, 0x25A9, 0x25A6, 0x25A5, 0x25A4, 0x25A3, 0x25A0});
    static const QString blocks = fromScalars({0x20, 0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587, 0x2588});
    switch (preset) {
    case AsciiCharsetPreset::detailed: return detailed;
    case AsciiCharsetPreset::blocks: return blocks;
    case AsciiCharsetPreset::balanced: break;
    }
    return balanced;
}

const QString& asciiFallbackCharset()
{
    static const QString fallback = QStringLiteral(" .:-=+*#%@");
    return fallback;
}

QString activeAsciiCharset(const AsciiParameters& ascii)
{
    return ascii.charsetMode == AsciiCharsetMode::custom ? ascii.charset : asciiPresetCharset(ascii.charsetPreset);
}

QStringList asciiAtlasGlyphs(const QString& charset)
{
    QStringList glyphs;
    QSet<QString> kept;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, charset);
    qsizetype start = 0;
    // The limit counts glyphs kept, not characters read, so repeats and dropped white space do not
    // use it up.
    while (start < charset.size() && glyphs.size() < kMaxAsciiAtlasGlyphs) {
        qsizetype end = clusters.toNextBoundary();
        // The finder returns -1 when it has no further boundary. Taking the rest of the text then
        // keeps the loop moving forward.
        if (end <= start)
            end = charset.size();
        const QString character = charset.mid(start, end - start);
        start = end;
        // Line breaks and tabs go here. A space with a combining mark goes too, as it is not equal
        // to the plain space.
        if (character != QLatin1String(" ") && isWhiteSpace(character))
            continue;
        if (!kept.contains(character)) {
            kept.insert(character);
            glyphs.push_back(character);
        }
    }
    // An empty set or one of line breaks alone ends up here. Each fallback character is a single
    // QChar, so no cluster search is needed.
    if (glyphs.isEmpty()) {
        for (QChar c : asciiFallbackCharset())
            glyphs.push_back(QString(c));
    }
    return glyphs;
}

std::uint32_t asciiAtlasGlyphCount(const QString& charset)
{
    return static_cast<std::uint32_t>(asciiAtlasGlyphs(charset).size());
}

} // namespace halcyonite
