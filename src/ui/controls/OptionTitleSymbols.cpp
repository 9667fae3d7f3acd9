/*
 * Picks a symbol name for a control's title by scanning a constant table of keywords. The title is
 * lower-cased once, then the rows are tried from the top and the first hit returns its symbol; a
 * title that hits no row gets a general slider symbol. The table is the whole rule, so a row's
 * position and its kind of match decide the result as much as its keyword does.
 */
#include "ui/controls/OptionTitleSymbols.h"

#include <array>
#include <string_view>

namespace halcyonite::ui {

namespace {

// With contains, a keyword also counts inside a longer word: "Spring" holds "ring" and gets that
// row's symbol. With prefix, the title has to begin with the keyword.
enum class Match { contains, prefix };

struct KeywordSymbol {
    std::string_view keyword;
    std::string_view symbol;
    // Defaulted so that a row names its match only when it is a prefix test.
    Match match = Match::contains;
};

// Testing order matters: earlier rows win over later ones.
constexpr std::array kKeywordSymbols{
    KeywordSymbol{"density", "circle.grid.cross"},
    KeywordSymbol{"coverage", "square.3.stack.3d.top.filled"},
    KeywordSymbol{"dominance", "circle.lefthalf.filled"},
    KeywordSymbol{"softness", "aqi.low"},
    KeywordSymbol{"turbulence", "water.waves"},
    KeywordSymbol{"glow", "sparkles"},
    KeywordSymbol{"brightness", "sun.max"},
    KeywordSymbol{"color", "paintpalette"},
    KeywordSymbol{"tint", "paintpalette"},
    KeywordSymbol{"warmth", "paintpalette"},
    KeywordSymbol{"length", "ruler"},
    KeywordSymbol{"radius", "ruler"},
    KeywordSymbol{"size", "ruler"},
    KeywordSymbol{"thickness", "line.3.horizontal.decrease"},
    KeywordSymbol{"width", "line.3.horizontal.decrease"},
    KeywordSymbol{"rate", "speedometer"},
    KeywordSymbol{"frequency", "speedometer"},
    KeywordSymbol{"speed", "speedometer"},
    KeywordSymbol{"angle", "angle"},
    KeywordSymbol{"wind", "wind"},
    KeywordSymbol{"fall", "arrow.down"},
    KeywordSymbol{"gravity", "arrow.down.to.line"},
    KeywordSymbol{"splash", "drop"},
    KeywordSymbol{"snow", "snowflake"},
    KeywordSymbol{"cloud", "cloud.fog"},
    KeywordSymbol{"fog", "cloud.fog"},
    KeywordSymbol{"sun", "sun.max"},
    KeywordSymbol{"decay", "clock.arrow.circlepath"},
    KeywordSymbol{"fade", "clock.arrow.circlepath"},
    KeywordSymbol{"lightning", "bolt"},
    KeywordSymbol{"flash", "bolt"},
    KeywordSymbol{"bolt", "bolt"},
    KeywordSymbol{"branch", "bolt"},
    KeywordSymbol{"cursor", "cursorarrow.motionlines"},
    KeywordSymbol{"hover", "cursorarrow.motionlines"},
    KeywordSymbol{"focus", "cursorarrow.motionlines"},
    KeywordSymbol{"look", "cursorarrow.motionlines"},
    KeywordSymbol{"damping", "waveform.path.ecg"},
    KeywordSymbol{"force", "dot.radiowaves.left.and.right"},
    KeywordSymbol{"influence", "dot.radiowaves.left.and.right"},
    KeywordSymbol{"response", "dot.radiowaves.left.and.right"},
    KeywordSymbol{"effect", "dot.radiowaves.left.and.right"},
    KeywordSymbol{"particle", "aqi.medium"},
    KeywordSymbol{"filings", "point.3.filled.connected.trianglepath.dotted"},
    KeywordSymbol{"filament", "point.3.filled.connected.trianglepath.dotted"},
    KeywordSymbol{"magnet", "point.3.filled.connected.trianglepath.dotted"},
    KeywordSymbol{"ring", "dot.radiowaves.left.and.right"},
    KeywordSymbol{"pulse", "dot.radiowaves.left.and.right"},
    KeywordSymbol{"propagation", "dot.radiowaves.left.and.right"},
    KeywordSymbol{"hole", "circle.grid.cross.fill"},
    KeywordSymbol{"net", "circle.grid.cross.fill"},
    KeywordSymbol{"neighbor", "circle.grid.cross.fill"},
    KeywordSymbol{"item", "square.grid.3x3.fill"},
    KeywordSymbol{"shape", "square.grid.3x3.fill"},
    KeywordSymbol{"glyph", "square.grid.3x3.fill"},
    KeywordSymbol{"emoji", "square.grid.3x3.fill"},
    KeywordSymbol{"symbol", "square.grid.3x3.fill"},
    KeywordSymbol{"letter", "square.grid.3x3.fill"},
    KeywordSymbol{"ascii", "textformat"},
    KeywordSymbol{"charset", "textformat"},
    KeywordSymbol{"font", "textformat"},
    KeywordSymbol{"opacity", "textformat"},
    KeywordSymbol{"gamma", "textformat"},
    KeywordSymbol{"point", "textformat"},
    KeywordSymbol{"autopilot", "airplane"},
    KeywordSymbol{"auto", "airplane", Match::prefix},
    KeywordSymbol{"wave", "water.waves"},
};
// The array's size is deduced from its rows, so adding or dropping one stops the build until this
// count is changed too. It does not notice a changed order, which can alter results: "magnet" must
// stay above "net", which it contains, or a magnet title would get the net symbol.
static_assert(kKeywordSymbols.size() == 67);

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

QString optionTitleSymbolName(const QString& title)
{
    // Every keyword is ASCII, so a plain lower-casing finds them whatever the
    // user's locale.
    const QString lower = title.toLower();
    // For "Fall Speed" the "speed" row is reached before "fall", so the result is "speedometer";
    // "Wavelength" likewise meets "length" before "wave" and gets "ruler".
    for (const KeywordSymbol& row : kKeywordSymbols) {
        const QString keyword = latin1(row.keyword);
        // "Autoplay" begins with "auto" and gets "airplane", while "Use Auto" only contains it,
        // matches no other row and falls through to the default.
        const bool found = row.match == Match::prefix ? lower.startsWith(keyword) : lower.contains(keyword);
        if (found)
            return latin1(row.symbol);
    }
    return QStringLiteral("slider.horizontal.3");
}

} // namespace halcyonite::ui
