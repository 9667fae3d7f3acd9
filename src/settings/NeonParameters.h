/*
 * Plain settings record for the sign's text, glow, wire and motion, with the defaults as member
 * initialisers.
 */
#pragma once
// The neon theme: a text drawn as a glowing sign.

#include "settings/ThemeOptions.h"

#include <QString>

namespace halcyonite {

struct NeonParameters {
    QString text = QStringLiteral("Halcyonite");
    QString fontName = QStringLiteral("TimesNewRomanPSMT");
    float fontSize = 140.0f;
    bool flickerEnabled = true;
    float flickerAmount = 0.2f;
    float glowIntensity = 0.85f;
    float tubeThickness = 1.0f;
    float wireThickness = 0.8f;
    float pulseSpeed = 0.7f;
    float jitterAmount = 0.25f;
    float scanlineAmount = 0.4f;
    NeonWireStyle wireStyle = NeonWireStyle::single;
    float wireColorMix = 0.7f;
    // Off at first, yet speed and amplitude already hold non-zero values, as they do for rotation
    // below.
    bool floatingEnabled = false;
    float floatingSpeed = 0.4f;
    float floatingAmplitude = 0.15f;
    bool rotationEnabled = false;
    float rotationSpeed = 0.3f;
    float rotationAmount = 0.1f;
    float staticAngle = 0.0f;

    // Values behind a switch that is off still count, so records differing only in floatingSpeed
    // are unequal.
    friend bool operator==(const NeonParameters&, const NeonParameters&) = default;
};

} // namespace halcyonite
