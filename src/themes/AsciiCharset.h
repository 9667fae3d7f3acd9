#pragma once
// The characters of the ASCII theme: which set is active, and the one list
// of glyphs made from it. The character atlas draws exactly this list and the
// uniform block's glyph count, columns and rows are taken from its length, so
// the shader's idea of the atlas and the atlas itself always agree (a
// combining accent is part of its letter's glyph, white space never makes an
// empty cell, and a set with no glyph at all falls back to the same ten
// characters on both sides).

#include <QString>
#include <QStringList>

#include <cstdint>

#include "settings/ThemeOptions.h"

namespace halcyonite {

struct AsciiParameters;

// At most this many glyphs reach the atlas: 8 columns of 64-pixel cells by
// 128 rows is 512 x 8192 pixels, well inside the 16384 every GL 4.5 device
// takes; characters past it are dropped from a pasted wall of text.
inline constexpr qsizetype kMaxAsciiAtlasGlyphs = 1024;

// The characters of a built-in set, in their order.
const QString& asciiPresetCharset(AsciiCharsetPreset preset);

// " .:-=+*#%@": what a set without any glyph is drawn with.
const QString& asciiFallbackCharset();

// The user's text in custom mode, else the chosen preset's.
QString activeAsciiCharset(const AsciiParameters& ascii);

// The glyphs of `charset`: its user-perceived characters (extended grapheme
// clusters) in order, keeping the plain space and every character that is
// not white space, each once (first occurrence wins), at most
// kMaxAsciiAtlasGlyphs of them; the fallback set's ten when none is left.
QStringList asciiAtlasGlyphs(const QString& charset);

// asciiAtlasGlyphs(charset).size(): never 0.
std::uint32_t asciiAtlasGlyphCount(const QString& charset);

} // namespace halcyonite
