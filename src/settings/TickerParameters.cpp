/*
 * Turns ticker bands into JSON and back and builds the three starting bands. One field table
 * drives both directions, so the names written and the names read cannot drift apart. Reading
 * fills a temporary band, settles the scroll direction and only then replaces the caller's band.
 */
#include "settings/TickerParameters.h"

#include "settings/RecordJsonFields.h"

#include <tuple>

namespace halcyonite {

namespace {

// A member added to TickerBand needs a row here. Without one it still counts in operator==, but it
// is neither written nor read, so a band would come back unequal to the one stored.
const auto bandFields = std::tuple{
    jsonField("id", &TickerBand::id),
    jsonField("content", &TickerBand::content),
    jsonField("separatorSymbol", &TickerBand::separatorSymbol),
    jsonField("positionY", &TickerBand::positionY),
    jsonField("height", &TickerBand::height),
    jsonField("angle", &TickerBand::angle),
    jsonField("scrollSpeed", &TickerBand::scrollSpeed),
    jsonField("scrollsLeft", &TickerBand::scrollsLeft),
    jsonField("itemSpacing", &TickerBand::itemSpacing),
    jsonField("fontSize", &TickerBand::fontSize),
    jsonField("fontName", &TickerBand::fontName),
    jsonField("fontWeight", &TickerBand::fontWeight),
    jsonField("letterSpacing", &TickerBand::letterSpacing),
    jsonField("bandColorR", &TickerBand::bandColorR),
    jsonField("bandColorG", &TickerBand::bandColorG),
    jsonField("bandColorB", &TickerBand::bandColorB),
    jsonField("bandOpacity", &TickerBand::bandOpacity),
    jsonField("textColorR", &TickerBand::textColorR),
    jsonField("textColorG", &TickerBand::textColorG),
    jsonField("textColorB", &TickerBand::textColorB),
    jsonField("textOpacity", &TickerBand::textOpacity),
};

} // namespace

JsonValue toJson(const TickerBand& band)
{
    return encodeJsonFields(band, bandFields);
}

std::optional<JsonError> fromJson(const JsonValue& value, TickerBand& band)
{
    // Decoding into a local keeps the caller's band as it was when a member fails to decode and
    // the function returns early.
    TickerBand decoded; // band defaults and a new identifier
    if (auto error = decodeJsonFields(value, decoded, bandFields, MissingMember::keepsDefault))
        return error;
    // A band stored without a direction scrolls the way its speed points.
    if (!value.find("scrollsLeft"))
        decoded.scrollsLeft = decoded.scrollSpeed >= 0.0f;
    // Reached only after the direction is settled, which needs the decoded speed: -34 without a
    // stored direction gives false, 0 gives true, and with the speed missing too the default 42
    // gives true. A stored direction stands even against the speed's sign.
    band = std::move(decoded);
    return std::nullopt;
}

std::vector<TickerBand> defaultTickerBands()
{
    TickerBand sharks; // the band defaults are this band's values

    TickerBand venus;
    venus.content = QStringLiteral("A DAY ON VENUS LASTS LONGER THAN A VENUS YEAR BECAUSE THE PLANET ROTATES SO SLOWLY "
                                   "WHILE ORBITING THE SUN");
    venus.separatorSymbol = QStringLiteral("\u22B9");
    venus.positionY = 0.42f;
    venus.height = 46.0f;
    venus.angle = 2.5f;
    venus.scrollSpeed = 58.0f;
    venus.scrollsLeft = true;
    venus.itemSpacing = 74.0f;
    venus.fontSize = 18.0f;
    venus.fontName = QStringLiteral("Georgia");
    venus.fontWeight = 760.0f;
    venus.letterSpacing = 0.0f;
    venus.bandColorR = 0.02f;
    venus.bandColorG = 0.17f;
    venus.bandColorB = 0.24f;
    venus.bandOpacity = 0.84f;
    venus.textColorR = 0.7f;
    venus.textColorG = 0.95f;
    venus.textColorB = 1.0f;
    venus.textOpacity = 1.0f;

    TickerBand sunlight;
    sunlight.content =
        QStringLiteral("LIGHT FROM THE SUN TAKES ABOUT EIGHT MINUTES TO REACH EARTH SO EVERY SUNBEAM STARTED "
                       "ITS JOURNEY BEFORE YOU SAW IT");
    sunlight.separatorSymbol = QStringLiteral("\u2609");
    sunlight.positionY = 0.88f;
    sunlight.height = 34.0f;
    sunlight.angle = 1.0f;
    // The negative speed and the false direction below agree with the rule fromJson applies when
    // no direction is stored.
    sunlight.scrollSpeed = -34.0f;
    sunlight.scrollsLeft = false;
    sunlight.itemSpacing = 62.0f;
    sunlight.fontSize = 13.0f;
    sunlight.fontName = QStringLiteral("Menlo");
    sunlight.fontWeight = 700.0f;
    sunlight.letterSpacing = 0.0f;
    sunlight.bandColorR = 0.95f;
    sunlight.bandColorG = 0.65f;
    sunlight.bandColorB = 0.18f;
    sunlight.bandOpacity = 0.9f;
    sunlight.textColorR = 0.06f;
    sunlight.textColorG = 0.05f;
    sunlight.textColorB = 0.08f;
    sunlight.textOpacity = 1.0f;

    // The list copies the bands, identifiers included. Each call makes new identifiers, so the
    // results of two calls never compare equal.
    return {sharks, venus, sunlight};
}

} // namespace halcyonite
