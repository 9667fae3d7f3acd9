#include "platform/SvgFontGlyphs.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Log.h"

namespace halcyonite::platform {

namespace {

struct GlyphOutline {
    std::string pathData; // the glyph's d attribute
    double advance = 0.0; // horizontal advance in font units
};

struct SvgFont {
    double ascent = 0.0;
    double descent = 0.0; // positive: how far below the baseline the em square reaches
    std::map<std::string, GlyphOutline, std::less<>> glyphs;
};

// Path data is numbers, commands and separators only; anything else would
// change the document the outline is pasted into.
bool isPlainPathData(const QString& data)
{
    for (QChar c : data) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
            || u == u' ' || u == u',' || u == u'.' || u == u'-' || u == u'+' || u == u'\n' || u == u'\t' || u == u'\r';
        if (!allowed)
            return false;
    }
    return true;
}

double numberAttribute(const QXmlStreamAttributes& attributes, const char* name, double fallback)
{
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// Reads every glyph of the first <font> in the file. An unreadable file, or
// XML that breaks off, keeps what was read before the fault.
std::shared_ptr<const SvgFont> readFont(const QString& path)
{
    auto font = std::make_shared<SvgFont>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > SvgFontGlyphs::maximumFileSize) {
        log::error(fmt::format("Icon font not readable: {}", path.toStdString()));
        return font;
    }
    QXmlStreamReader xml(&file);
    double unitsPerEm = 1000.0;
    double defaultAdvance = 0.0;
    bool haveAscent = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("font")) {
            defaultAdvance = numberAttribute(attributes, "horiz-adv-x", 0.0);
        } else if (name == QLatin1String("font-face")) {
            unitsPerEm = numberAttribute(attributes, "units-per-em", unitsPerEm);
            font->ascent = numberAttribute(attributes, "ascent", unitsPerEm);
            font->descent = std::abs(numberAttribute(attributes, "descent", 0.0));
            haveAscent = true;
        } else if (name == QLatin1String("glyph")) {
            const QString glyphName = attributes.value(QLatin1String("glyph-name")).toString();
            const QString pathData = attributes.value(QLatin1String("d")).toString();
            if (glyphName.isEmpty() || pathData.trimmed().isEmpty() || !isPlainPathData(pathData))
                continue;
            GlyphOutline outline;
            outline.pathData = pathData.toStdString();
            outline.advance =
                numberAttribute(attributes, "horiz-adv-x", defaultAdvance > 0 ? defaultAdvance : unitsPerEm);
            font->glyphs.emplace(glyphName.toStdString(), std::move(outline));
        }
    }
    if (!haveAscent)
        font->ascent = unitsPerEm;
    if (xml.hasError())
        log::error(fmt::format("Icon font {}: {}", path.toStdString(), xml.errorString().toStdString()));
    return font;
}

// The fonts read so far, by path.
struct FontCache {
    std::mutex lock;
    std::map<QString, std::shared_ptr<const SvgFont>> fonts;
};

FontCache& fontCache()
{
    static FontCache cache;
    return cache;
}

std::shared_ptr<const SvgFont> fontAt(const QString& path)
{
    FontCache& cache = fontCache();
    std::lock_guard guard(cache.lock);
    auto& font = cache.fonts[path];
    if (!font)
        font = readFont(path);
    return font;
}

} // namespace

void SvgFontGlyphs::forgetFonts()
{
    FontCache& cache = fontCache();
    std::lock_guard guard(cache.lock);
    cache.fonts.clear();
}

std::optional<QByteArray> SvgFontGlyphs::glyphDocument(const QString& fontPath, std::string_view glyphName)
{
    const auto font = fontAt(fontPath);
    const auto found = font->glyphs.find(glyphName);
    if (found == font->glyphs.end())
        return std::nullopt;
    const GlyphOutline& glyph = found->second;
    const double height = font->ascent + font->descent;
    if (!(glyph.advance > 0.0) || !(height > 0.0))
        return std::nullopt;
    // Font outlines point y up from the baseline; the document flips them so
    // the em square's top (the ascent) is y = 0.
    const std::string document = fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {0} {1}"><path transform="matrix(1 0 0 -1 0 {2})" d="{3}"/></svg>)svg",
        glyph.advance, height, font->ascent, glyph.pathData);
    return QByteArray::fromStdString(document);
}

} // namespace halcyonite::platform
