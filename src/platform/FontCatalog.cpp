#include "platform/FontCatalog.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace halcyonite::platform {
namespace {

// Names of macOS faces the settings use by default, on the Debian families
// with the same metrics (Liberation) or the same design lineage (DejaVu Sans
// Mono is Menlo's own ancestor).
constexpr std::array kAliases = {
    FontCatalog::Alias{"Menlo", "DejaVu Sans Mono", ""},
    FontCatalog::Alias{"Menlo-Regular", "DejaVu Sans Mono", ""},
    FontCatalog::Alias{"Menlo-Bold", "DejaVu Sans Mono", "Bold"},
    FontCatalog::Alias{"Monaco", "DejaVu Sans Mono", ""},
    FontCatalog::Alias{"SF Mono", "DejaVu Sans Mono", ""},
    FontCatalog::Alias{"SFMono-Regular", "DejaVu Sans Mono", ""},
    FontCatalog::Alias{"Andale Mono", "Liberation Mono", ""},
    FontCatalog::Alias{"AndaleMono", "Liberation Mono", ""},
    FontCatalog::Alias{"Courier", "Liberation Mono", ""},
    FontCatalog::Alias{"Courier New", "Liberation Mono", ""},
    FontCatalog::Alias{"CourierNewPSMT", "Liberation Mono", ""},
    FontCatalog::Alias{"Times New Roman", "Liberation Serif", ""},
    FontCatalog::Alias{"TimesNewRomanPSMT", "Liberation Serif", ""},
    FontCatalog::Alias{"TimesNewRomanPS-BoldMT", "Liberation Serif", "Bold"},
    FontCatalog::Alias{"TimesNewRomanPS-ItalicMT", "Liberation Serif", "Italic"},
    FontCatalog::Alias{"Times", "Liberation Serif", ""},
    FontCatalog::Alias{"Times-Roman", "Liberation Serif", ""},
    FontCatalog::Alias{"Arial", "Liberation Sans", ""},
    FontCatalog::Alias{"ArialMT", "Liberation Sans", ""},
    FontCatalog::Alias{"Arial-BoldMT", "Liberation Sans", "Bold"},
    FontCatalog::Alias{"Helvetica", "Liberation Sans", ""},
    FontCatalog::Alias{"Helvetica-Bold", "Liberation Sans", "Bold"},
    FontCatalog::Alias{"Helvetica Neue", "Liberation Sans", ""},
    FontCatalog::Alias{"HelveticaNeue", "Liberation Sans", ""},
    // The ticker's default bands: Avenir Next and Georgia are not Debian's;
    // DejaVu's sans and serif are their nearest installed cousins.
    FontCatalog::Alias{"Avenir Next", "DejaVu Sans", ""},
    FontCatalog::Alias{"AvenirNext-Regular", "DejaVu Sans", ""},
    FontCatalog::Alias{"Avenir", "DejaVu Sans", ""},
    FontCatalog::Alias{"Georgia", "DejaVu Serif", ""},
    FontCatalog::Alias{"Apple Color Emoji", "Noto Color Emoji", ""},
    // The application's own book face: Debian's file carries the PostScript
    // name without its style.
    FontCatalog::Alias{"GoudyBookletter1911-Regular", "Goudy Bookletter 1911", ""},
    FontCatalog::Alias{"AppleColorEmoji", "Noto Color Emoji", ""},
};

std::mutex& fontconfigLock()
{
    static std::mutex lock;
    return lock;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

QString stringOf(FcPattern* pattern, const char* object, int index = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// The installed fonts whose `object` (family, PostScript name, style) equals
// `value`: fontconfig's listing compares the values as they are installed and
// never substitutes, unlike matching.
FontSet listWhere(const std::vector<std::pair<const char*, QString>>& conditions)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    for (const auto& [object, value] : conditions) {
        const QByteArray utf8 = value.toUtf8();
        FcPatternAddString(pattern.get(), object, reinterpret_cast<const FcChar8*>(utf8.constData()));
    }
    ObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, nullptr));
    if (!objects)
        return nullptr;
    return FontSet(FcFontList(nullptr, pattern.get(), objects.get()));
}

// The family name of `pattern` that equals `wanted` ignoring case (a font may
// carry several, e.g. "DejaVu Sans" and "DejaVu Sans Condensed").
QString familyNamed(FcPattern* pattern, const QString& wanted)
{
    for (int i = 0;; ++i) {
        const QString family = stringOf(pattern, FC_FAMILY, i);
        if (family.isEmpty())
            return stringOf(pattern, FC_FAMILY);
        if (family.compare(wanted, Qt::CaseInsensitive) == 0)
            return family;
    }
}

// The face a listed font is: its names, weight and slant.
FontFace faceOf(FcPattern* font)
{
    FontFace face{stringOf(font, FC_FAMILY), stringOf(font, FC_STYLE), stringOf(font, FC_POSTSCRIPT_NAME)};
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch)
        face.weight = std::clamp(FcWeightToOpenType(weight), 1, 1000);
    int slant = FC_SLANT_ROMAN;
    face.italic = FcPatternGetInteger(font, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN;
    return face;
}

std::optional<FontFace> installedFamily(const QString& family)
{
    FontSet fonts = listWhere({{FC_FAMILY, family}});
    if (!fonts || fonts->nfont < 1)
        return std::nullopt;
    return FontFace{familyNamed(fonts->fonts[0], family), {}, {}};
}

std::optional<FontFace> installedPostScriptName(const QString& name)
{
    FontSet fonts = listWhere({{FC_POSTSCRIPT_NAME, name}});
    if (!fonts || fonts->nfont < 1)
        return std::nullopt;
    return faceOf(fonts->fonts[0]);
}

std::optional<FontFace> installedAlias(const QString& name)
{
    for (const FontCatalog::Alias& alias : kAliases) {
        if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) != 0)
            continue;
        auto face = installedFamily(QString::fromUtf8(alias.family));
        if (!face)
            return std::nullopt;
        const QString style = QString::fromUtf8(alias.styleName);
        if (!style.isEmpty()) {
            FontSet styled = listWhere({{FC_FAMILY, face->family}, {FC_STYLE, style}});
            if (styled && styled->nfont > 0) {
                const QString family = face->family;
                face = faceOf(styled->fonts[0]);
                face->family = family;
                face->postScriptName.clear();
            }
        }
        return face;
    }
    return std::nullopt;
}

// What fontconfig makes of a generic name ("sans-serif", "monospace"): here
// substitution is the point. Empty when fontconfig has no font at all.
QString resolvedGenericFamily(const char* generic)
{
    std::lock_guard guard(fontconfigLock());
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(generic)));
    if (!pattern)
        return {};
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch)
        return {};
    return stringOf(match.get(), FC_FAMILY);
}

// The families fontconfig offers for "monospace", best first, that it also
// reports as monospaced. Its first choice need not be: a family such as Noto
// Sans Mono carries a few double-width glyphs and so has no mono spacing, and
// a fallback such as Droid Sans Fallback is listed under "monospace" only to
// cover scripts.
std::vector<QString> monospacedGenericFamilies()
{
    std::lock_guard guard(fontconfigLock());
    std::vector<QString> families;
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("monospace")));
    if (!pattern)
        return families;
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return families;
    for (int i = 0; i < sorted->nfont; ++i) {
        int spacing = FC_PROPORTIONAL;
        if (FcPatternGetInteger(sorted->fonts[i], FC_SPACING, 0, &spacing) != FcResultMatch || spacing != FC_MONO)
            continue;
        const QString family = stringOf(sorted->fonts[i], FC_FAMILY);
        if (!family.isEmpty() && std::find(families.begin(), families.end(), family) == families.end())
            families.push_back(family);
    }
    return families;
}

// The first monospaced family that Qt, too, draws at a fixed pitch; else
// what fontconfig makes of "monospace".
QString monospacedFamily()
{
    for (const QString& family : monospacedGenericFamilies())
        if (QFontInfo(QFont(family)).fixedPitch())
            return family;
    return resolvedGenericFamily("monospace");
}

QFont genericFont(QFontDatabase::SystemFont qtDefault, qreal pointSize, QFont::Weight weight)
{
    // Resolved once: the desktop's choice does not change while we run.
    static const QString sans = resolvedGenericFamily("sans-serif");
    static const QString mono = monospacedFamily();
    const QString& family = qtDefault == QFontDatabase::FixedFont ? mono : sans;
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(qtDefault) : QFont(family);
    if (qtDefault == QFontDatabase::FixedFont)
        font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

} // namespace

std::optional<FontFace> FontCatalog::find(const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    std::lock_guard guard(fontconfigLock());
    if (auto face = installedFamily(name))
        return face;
    if (auto face = installedPostScriptName(name))
        return face;
    return installedAlias(name);
}

std::optional<QFont> FontCatalog::font(const QString& name, qreal pointSize)
{
    const auto face = find(name);
    if (!face)
        return std::nullopt;
    return fontFor(*face, pointSize);
}

QFont FontCatalog::fontFor(const FontFace& face, qreal pointSize)
{
    QFont font(face.family);
    if (!face.styleName.isEmpty()) {
        font.setWeight(QFont::Weight(face.weight));
        font.setItalic(face.italic);
        font.setStyleName(face.styleName);
    }
    font.setPointSizeF(pointSize);
    return font;
}

QFont FontCatalog::systemFont(qreal pointSize, QFont::Weight weight)
{
    return genericFont(QFontDatabase::GeneralFont, pointSize, weight);
}

QFont FontCatalog::monospacedSystemFont(qreal pointSize, QFont::Weight weight)
{
    return genericFont(QFontDatabase::FixedFont, pointSize, weight);
}

std::vector<FontFace> FontCatalog::installedFaces()
{
    std::vector<FontFace> faces;
    {
        std::lock_guard guard(fontconfigLock());
        FontSet fonts = listWhere({});
        if (!fonts)
            return faces;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            FontFace face = faceOf(font);
            if (!face.postScriptName.isEmpty() && !face.family.isEmpty())
                faces.push_back(std::move(face));
        }
    }
    std::sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) {
        if (int c = a.family.compare(b.family, Qt::CaseInsensitive))
            return c < 0;
        if (int c = a.styleName.compare(b.styleName, Qt::CaseInsensitive))
            return c < 0;
        return a.postScriptName < b.postScriptName;
    });
    faces.erase(std::unique(faces.begin(), faces.end(),
                            [](const FontFace& a, const FontFace& b) { return a.postScriptName == b.postScriptName; }),
                faces.end());
    return faces;
}

std::span<const FontCatalog::Alias> FontCatalog::aliases()
{
    return kAliases;
}

} // namespace halcyonite::platform
