#pragma once
// Single glyphs of an SVG font file, each as a small SVG document of its own
// that QtSvg can draw. Some icon sets ship their artwork only as an SVG font
// (one <glyph d="..."> per icon, in font units with y pointing up); this turns
// one of those outlines into a drawing with y pointing down whose view box is
// the glyph's em square, so every glyph of a font keeps the same margins.
//
// A font file is read on first use and its outlines kept (an icon font's
// outlines are a megabyte or two) until forgetFonts(). Safe from any thread.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace halcyonite::platform {

class SvgFontGlyphs {
public:
    // The glyph of `glyphName` in the SVG font at `fontPath` as a standalone
    // SVG document; nothing when the file cannot be read, holds no font, or
    // has no glyph of that name (or one without an outline).
    static std::optional<QByteArray> glyphDocument(const QString& fontPath, std::string_view glyphName);

    // Lets go of every font read so far; the next glyph asked for reads its
    // file again. For when the many icons of a window have been drawn and
    // only a few more are likely for a long while.
    static void forgetFonts();

    // Files larger than this are not read: a font file this big is not an
    // icon font.
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;
};

} // namespace halcyonite::platform
