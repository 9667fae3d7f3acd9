#pragma once
// Fonts by name, as the themes ask for them: a family name ("DejaVu Sans
// Mono") or a PostScript name ("LiberationSerif-Bold"), looked up exactly in
// fontconfig. A name counts as found only when an installed font really
// carries it: fontconfig's and Qt's own substitutions (any name gives *some*
// font) never pass for a match, so callers can take their own fallback, which
// is what the themes specify for an unknown name.
//
// A short alias table maps the font names the product's settings and scenes
// use by default (macOS faces such as "Menlo" or "TimesNewRomanPSMT") to
// metric-compatible families Debian installs (DejaVu, Liberation). An
// installed font of the name itself always wins over its alias.
//
// Thread-safe: fontconfig is called under one lock, and the QFonts made here
// may be used with QPainter on a QImage on any thread.

#include <QFont>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace halcyonite::platform {

// One installed face as fontconfig lists it.
struct FontFace {
    QString family;         // as installed, e.g. "Liberation Serif"
    QString styleName;      // e.g. "Bold Italic"; empty: the family's regular face
    QString postScriptName; // empty when the name was a family name
    int weight = 400;       // OpenType weight (Qt's QFont::Weight scale): 400 regular, 700 bold
    bool italic = false;

    friend bool operator==(const FontFace&, const FontFace&) = default;
};

class FontCatalog {
public:
    // A name the product uses standing for an installed family (and face).
    struct Alias {
        const char* name;
        const char* family;
        const char* styleName; // "" for the regular face
    };

    // The installed face `name` stands for: a family name, then a PostScript
    // name (both compared as fontconfig does, ignoring case), then the alias
    // table. Nothing for an empty or unknown name.
    static std::optional<FontFace> find(const QString& name);

    // find() as a font of `pointSize` points; nothing when find() has none.
    static std::optional<QFont> font(const QString& name, qreal pointSize);
    static QFont fontFor(const FontFace& face, qreal pointSize);

    // The desktop's sans-serif and monospaced faces as fontconfig resolves
    // them (the generic names are the one place substitution is wanted), at
    // `pointSize` in `weight`. The monospaced one is the first family
    // fontconfig offers for "monospace" that it reports as monospaced and
    // that Qt draws at a fixed pitch.
    static QFont systemFont(qreal pointSize, QFont::Weight weight = QFont::Normal);
    static QFont monospacedSystemFont(qreal pointSize, QFont::Weight weight = QFont::Normal);

    // Every installed face that has a PostScript name, sorted by family and
    // style, each once.
    static std::vector<FontFace> installedFaces();

    static std::span<const Alias> aliases();
};

} // namespace halcyonite::platform
