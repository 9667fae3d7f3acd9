#pragma once
// The liquid glass theme: a refracting surface over a picture, with an
// optional lens that follows the cursor.

#include "settings/ThemeOptions.h"

#include <QString>

namespace halcyonite {

struct LiquidGlassParameters {
    QString imagePath;
    LiquidGlassImageSizing imageSizing = LiquidGlassImageSizing::fill;
    float refraction = 0.02f;
    float edgeLensing = 0.34f;
    float fresnel = 0.42f;
    float specular = 0.28f;
    float chromaticAberration = 0.002f;
    float surfaceScale = 1.4f;
    float surfaceSpeed = 0.24f;
    float rippleAmplitude = 0.23f;
    float rippleFrequency = 1.65f;
    float rippleDecay = 1.18f;
    float cursorRadius = 0.24f;
    float cursorResponse = 1.7f;
    bool autopilotAssist = false;
    float blur = 0.4f;
    float contrastBoost = 1.08f;
    LiquidGlassClearTintMode clearTintMode = LiquidGlassClearTintMode::clear;
    float tintOpacity = 0.18f;
    float brightness = 1.0f;
    float saturation = 1.04f;
    bool lensEnabled = true;
    LiquidGlassLensShape lensShape = LiquidGlassLensShape::circle;
    // The system symbol drawn when lensShape is sfSymbol.
    QString lensSymbol = QStringLiteral("drop.fill");
    float lensSize = 0.05f;
    float lensCornerRadius = 0.3f;
    float lensEdgeSoftness = 0.075f;
    float lensCutIntensity = 0.55f;
    float lensMagnification = 1.6f;
    float lensRefractionBoost = 2.4f;
    bool lensShowBorder = false;
    float lensBorderWidth = 0.003f;

    friend bool operator==(const LiquidGlassParameters&, const LiquidGlassParameters&) = default;
};

} // namespace halcyonite
