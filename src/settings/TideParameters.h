#pragma once
// The tide theme: two beating swells breaking on a shoreline.

namespace halcyonite {

struct TideParameters {
    float primaryPeriod = 20.0f;
    float secondaryPeriod = 18.2f;
    float waveAmplitude = 2.0f;
    float phaseOffset = 0.0f;
    float shorelineDamping = 0.55f;
    float foamThreshold = 0.62f;
    bool breathingSync = true;
    float refractionStrength = 0.5f;
    float beatSharpness = 1.43f;
    float depthGradient = 1.15f;
    float longshoreDrift = 0.0f;
    float moonPull = 0.4f;
    float foamPersistence = 0.2f;

    friend bool operator==(const TideParameters&, const TideParameters&) = default;
};

} // namespace halcyonite
