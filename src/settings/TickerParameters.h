#pragma once
// The ticker theme: bands of scrolling text over a tinted background.

#include "settings/JsonError.h"
#include "settings/JsonValue.h"

#include <QString>
#include <QUuid>

#include <optional>

#include <cstdint>
#include <vector>

namespace halcyonite {

// One scrolling band. A band made without arguments carries the values of the
// first default band and a new identifier, so two fresh bands never compare
// equal while a copy equals its original.
struct TickerBand {
    QUuid id = QUuid::createUuid();
    QString content =
        QStringLiteral("DID YOU KNOW SHARKS ARE OLDER THAN TREES AND HAVE BEEN SWIMMING THROUGH EARTHS OCEANS "
                       "FOR HUNDREDS OF MILLIONS OF YEARS");
    QString separatorSymbol = QStringLiteral("\u2D58");
    float positionY = 0.7f;
    float height = 92.0f;
    float angle = -2.0f;
    float scrollSpeed = 42.0f;
    bool scrollsLeft = true;
    float itemSpacing = 92.0f;
    float fontSize = 38.0f;
    QString fontName = QStringLiteral("Avenir Next");
    float fontWeight = 850.0f;
    float letterSpacing = 0.0f;
    float bandColorR = 0.88f;
    float bandColorG = 0.07f;
    float bandColorB = 0.12f;
    float bandOpacity = 0.88f;
    float textColorR = 1.0f;
    float textColorG = 1.0f;
    float textColorB = 1.0f;
    float textOpacity = 1.0f;

    friend bool operator==(const TickerBand&, const TickerBand&) = default;
};

// JSON coding of one band inside a scene's band list: every member in
// declaration order. Every member is optional when read: a missing one takes
// the band default, a missing id a new identifier, and a missing scrollsLeft
// follows the direction of scrollSpeed (left for zero or more).
JsonValue toJson(const TickerBand& band);
std::optional<JsonError> fromJson(const JsonValue& value, TickerBand& band);

// The three bands of a fresh ticker, each with a new identifier.
std::vector<TickerBand> defaultTickerBands();

struct TickerParameters {
    using Band = TickerBand;

    float backgroundColorR = 0.02f;
    float backgroundColorG = 0.025f;
    float backgroundColorB = 0.035f;
    float backgroundOpacity = 0.55f;
    std::int64_t selectedBandIndex = 0;
    bool motionPaused = false;
    std::vector<TickerBand> bands = defaultTickerBands();

    friend bool operator==(const TickerParameters&, const TickerParameters&) = default;
};

// Element-wise list equality, as the frame loop uses to notice overlay changes.
inline bool tickerBandsEqual(const std::vector<TickerBand>& a, const std::vector<TickerBand>& b)
{
    return a == b;
}

} // namespace halcyonite
