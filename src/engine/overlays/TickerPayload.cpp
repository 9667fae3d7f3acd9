#include "engine/overlays/TickerPayload.h"

#include "platform/FontCatalog.h"
#include "settings/JsonWriter.h"

#include <cmath>

namespace halcyonite {

namespace {

// The page draws with the family the name stands for here ("Helvetica" is
// not installed, its alias is), so the band editor's list of available
// fonts and what the band shows agree. An unknown name goes as it is and
// the page falls back.
QString drawnFontFamily(const QString& fontName)
{
    const std::optional<platform::FontFace> face = platform::FontCatalog::find(fontName);
    return face ? face->family : fontName;
}

} // namespace

JsonValue tickerBandPayload(const TickerBand& band)
{
    JsonObject o;
    o.set("id", band.id.toString(QUuid::WithoutBraces).toUpper())
        .set("content", band.content)
        .set("separatorSymbol", band.separatorSymbol)
        .set("positionY", band.positionY)
        .set("height", band.height)
        .set("angle", band.angle)
        .set("scrollSpeed", band.scrollSpeed)
        .set("scrollsLeft", band.scrollsLeft)
        .set("itemSpacing", band.itemSpacing)
        .set("fontSize", band.fontSize)
        .set("fontName", drawnFontFamily(band.fontName))
        .set("fontWeight", band.fontWeight)
        .set("letterSpacing", band.letterSpacing)
        .set("bandColorR", band.bandColorR)
        .set("bandColorG", band.bandColorG)
        .set("bandColorB", band.bandColorB)
        .set("bandOpacity", band.bandOpacity)
        .set("textColorR", band.textColorR)
        .set("textColorG", band.textColorG)
        .set("textColorB", band.textColorB)
        .set("textOpacity", band.textOpacity);
    return o;
}

JsonValue tickerPayload(const TickerParameters& ticker, bool reduceMotion, double pixelScale)
{
    JsonArray bands;
    bands.reserve(ticker.bands.size());
    for (const TickerBand& band : ticker.bands)
        bands.push_back(tickerBandPayload(band));
    JsonObject o;
    o.set("reduceMotion", reduceMotion)
        .set("motionPaused", ticker.motionPaused)
        .set("pixelScale", pixelScale)
        .set("bands", std::move(bands));
    return o;
}

JsonResult<std::string> makeTickerPayloadJson(const TickerParameters& ticker, bool reduceMotion, double pixelScale)
{
    return JsonWriter::write(tickerPayload(ticker, reduceMotion, pixelScale));
}

double tickerPixelScale(double backingScale)
{
    return std::isfinite(backingScale) && backingScale > 1.0 ? backingScale : 1.0;
}

} // namespace halcyonite
