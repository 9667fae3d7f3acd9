/*
 * Plain settings record whose member initialisers are the theme's defaults.
 */
#pragma once
// The magnetic theme: iron filings lining up around the cursor.

#include "settings/ColorComponents.h"
#include "settings/ThemeOptions.h"

namespace halcyonite {

struct MagneticParameters {
    MagneticMode mode = MagneticMode::classic;
    float filingDensity = 0.3f;
    float filingLength = 1.1f;
    float filingThickness = 2.0f;
    float cursorMagnetism = 1.15f;
    float filamentSharpness = 0.58f;
    float lightIntensity = 0.3f;
    float lightRadius = 0.22f;
    bool hoverGlowEnabled = true;
    RGBAColor filamentColor{0.8f, 0.87f, 0.96f, 1.0f};

    // Compares every field, floats exactly: a tiny change in one makes the records unequal, and a
    // NaN is unequal even to itself.
    friend bool operator==(const MagneticParameters&, const MagneticParameters&) = default;
};

} // namespace halcyonite
