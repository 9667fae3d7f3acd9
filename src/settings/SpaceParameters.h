/*
 * Plain data for one theme's look: a value record with a starting value for each field and
 * memberwise comparison. SettingsValues holds one as its space member, and the store writes it as
 * a whole through setSpace. The initialisers double as the theme's defaults, because a reset takes
 * its fresh records from a default-constructed SettingsValues.
 */
#pragma once
// The space theme: a black hole with an accretion disk, gas clouds and stars.

#include "settings/ColorComponents.h"

namespace halcyonite {

struct SpaceParameters {
    float blackHolePositionX = 0.72f;
    float blackHolePositionY = 0.48f;
    float blackHoleRadius = 0.16f;
    float lensingStrength = 2.78f;
    float lensingFalloff = 2.3f;
    float photonRingIntensity = 3.5f;
    float diskInnerRadius = 1.02f;
    float diskOuterRadius = 3.2f;
    float diskThickness = 0.6f;
    float diskSpin = 1.26f;
    float diskTurbulence = 1.2f;
    float diskInclination = 0.8f;
    float gasCloudDensity = 0.7f;
    float gasCloudScale = 2.3f;
    RGBColor cloudColor{0.4f, 0.55f, 0.88f};
    float starDensity = 0.44f;
    float starSize = 1.06f;
    RGBColor starColor{1.0f, 0.99f, 0.97f};
    float exposure = 0.75f;
    float bloom = 0.55f;
    float quality = 0.62f;
    bool adaptiveQualityEnabled = true;
    float timeScale = 0.3f;
    float colorTemperature = 0.45f;
    float lensedArcIntensity = 2.2f;
    float lensedArcThickness = 0.55f;
    float viewElevation = 0.0f;
    float viewAzimuth = 0.0f;
    bool cameraAutopilotEnabled = false;
    bool cameraMovesIntoStars = false;
    float infallSpeed = 0.1f;
    float starDisappearThreshold = 0.14f;
    float backgroundOpacity = 1.0f;
    float starStretch = 0.0f;

    // Defaulted, so a new field joins the comparison by itself. Floats compare exactly, and a
    // record holding a NaN is unequal even to itself.
    friend bool operator==(const SpaceParameters&, const SpaceParameters&) = default;
};

} // namespace halcyonite
