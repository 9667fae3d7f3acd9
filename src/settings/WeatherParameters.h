/*
 * Holds the weather theme's settings as plain records, one for each effect, gathered in
 * WeatherParameters beside the on/off flags and the shared wind. The default member initialisers
 * are the fresh state, so a default-constructed record is complete. Comparison runs member by
 * member through the nested records, so one changed float makes the whole record unequal.
 */
#pragma once
// The weather theme: rain, snow, fog, sun and lightning over a shared wind.
// Live weather rewrites these fields from the local conditions.

#include "settings/ColorComponents.h"

namespace halcyonite {

struct WeatherRainParameters {
    float rate = 1.6f;
    float dropLength = 1.2f;
    float dropThickness = 1.0f;
    float fallSpeed = 5.0f;
    // A switch of its own beside the amount, so splashes can be turned off without losing the
    // value of splash.
    bool splashEnabled = true;
    float splash = 50.0f;
    float splashSize = 1.7f;
    float splashSpread = 0.8f;
    float splashVerticalSpread = 1.2f;
    float splashSpeed = 1.2f;
    float splashGravity = 0.6f;

    // WeatherParameters needs this operator in each nested record; without it, its own defaulted
    // comparison would be deleted. Floats are compared exactly, so a NaN makes a record unequal
    // even to itself.
    friend bool operator==(const WeatherRainParameters&, const WeatherRainParameters&) = default;
};

struct WeatherSnowParameters {
    float rate = 0.96f;
    float particleSize = 1.28f;
    float fallSpeed = 2.6f;
    float flutter = 0.3f;
    float accumulate = 0.8f;
    float melt = 0.1f;
    float brightness = 1.0f;

    friend bool operator==(const WeatherSnowParameters&, const WeatherSnowParameters&) = default;
};

struct WeatherFogParameters {
    float speed = 0.1f;
    float glow = 0.1f;
    float brightness = 0.9f;
    float coverage = 0.18f;
    float particleCoverage = 0.35f;
    float particleVisibility = 0.3f;
    RGBColor color{0.7f, 0.8f, 0.92f};

    friend bool operator==(const WeatherFogParameters&, const WeatherFogParameters&) = default;
};

struct WeatherSunParameters {
    float positionX = 0.88f;
    float positionY = 0.12f;
    RGBColor color{1.0f, 0.93f, 0.8f};
    float intensity = 0.75f;
    float brightness = 1.0f;
    float radius = 0.28f;
    float softness = 0.82f;
    float warmth = 0.62f;

    friend bool operator==(const WeatherSunParameters&, const WeatherSunParameters&) = default;
};

struct WeatherLightningParameters {
    float frequency = 0.6f;
    float flashIntensity = 0.8f;
    float boltLength = 0.55f;
    float branchComplexity = 0.5f;
    float thickness = 1.8f;
    float decay = 0.4f;

    friend bool operator==(const WeatherLightningParameters&, const WeatherLightningParameters&) = default;
};

// The two capitalised members keep the names other parts of the system use
// for them; their payload keys are nevertheless spelled "lightning…".
struct WeatherParameters {
    bool liveSyncEnabled = false;
    // A fresh record has rain and fog on and the other three effects off.
    bool rainEnabled = true;
    bool snowEnabled = false;
    bool fogEnabled = true;
    bool sunEnabled = false;
    bool lightningEnabled = false;
    float sharedWindDirection = 80.0f;
    float sharedWindSpeed = 1.0f;
    float sharedTurbulence = 0.0f;
    float ambientDimness = 0.25f;
    // The flags sit outside these records, so clearing rainEnabled leaves the rain values in place
    // for the next time it is set.
    WeatherRainParameters rain;
    WeatherSnowParameters snow;
    WeatherFogParameters fog;
    WeatherSunParameters sun;
    WeatherLightningParameters lightning;

    friend bool operator==(const WeatherParameters&, const WeatherParameters&) = default;
};

} // namespace halcyonite
