/*
 * Turns a scene's stored payload and a card's flags into the text and tile state the card shows.
 * The detail text is built in two stages: liquidGlassDetail looks up the raw values by key, then
 * liquidGlassDetailParts applies the defaults and formats them. The functions hold no state, so
 * equal input gives equal output.
 */
#include "ui/main/SceneCardRules.h"

#include "settings/Theme.h"

#include <cmath>
#include <cstdio>

namespace halcyonite::ui {

namespace {

// printf-style formatting is the C locale's here: the process never calls
// setlocale for LC_NUMERIC, so "%.3f" always prints a full stop.
QString fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return QString::fromLatin1(text);
}

// NaN and infinity count as absent, so the caller's value_or default replaces them too.
std::optional<double> finite(std::optional<double> value)
{
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
}

template <typename Map>
auto lookup(const Map& map, std::string_view key) -> std::optional<typename Map::mapped_type>
{
    // The map's find has to accept a string_view directly; the result is a copy of the value, not
    // a reference into the map.
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

} // namespace

QStringList SceneCardRules::liquidGlassDetailParts(bool lensEnabled, std::optional<double> refraction,
                                                   const QString& shape, std::optional<double> lensSize)
{
    // A refraction of 1.5 with the lens on, shape "circle" and no size gives "R:1.500" and "circle
    // 0.05"; with the lens off only the first part remains.
    QStringList parts{QStringLiteral("R:") + fixed(finite(refraction).value_or(0.0), 3)};
    if (lensEnabled)
        parts << shape + QLatin1Char(' ') + fixed(finite(lensSize).value_or(0.05), 2);
    return parts;
}

std::optional<QString> SceneCardRules::liquidGlassDetail(const ScenePayload& payload)
{
    if (parseEnum<Theme>(payload.themeRawValue) != Theme::liquidGlass)
        return std::nullopt;
    const auto shape = lookup(payload.strings, "liquidGlassLensShape");
    const auto refraction = lookup(payload.numbers, "liquidGlassRefraction");
    const auto size = lookup(payload.numbers, "liquidGlassLensSize");
    const QStringList parts = liquidGlassDetailParts(lookup(payload.bools, "liquidGlassLensEnabled").value_or(false),
                                                     refraction ? std::optional<double>(*refraction) : std::nullopt,
                                                     shape ? QString::fromStdString(*shape) : QStringLiteral("circle"),
                                                     size ? std::optional<double>(*size) : std::nullopt);
    return parts.join(QStringLiteral(" \u00B7 "));
}

SceneApplyTile SceneCardRules::applyTile(bool isApplied, bool isApplying, bool isApplyEnabled)
{
    SceneApplyTile tile;
    // Applying wins over applied in the title, while the icon and kind follow isApplied alone.
    // With both set, the tile reads "Applying" with the filled icon, spins and cannot be pressed.
    tile.title = isApplying ? QStringLiteral("Applying")
        : isApplied         ? QStringLiteral("Applied")
                            : QStringLiteral("Apply");
    tile.icon = isApplied ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checkmark.circle");
    tile.pressable = isApplyEnabled && !isApplying && !isApplied;
    tile.spinning = isApplying;
    tile.kind = isApplied ? SceneTileKind::applied : SceneTileKind::primary;
    return tile;
}

} // namespace halcyonite::ui
