#pragma once
// The smoke theme: clouds and particles stirred by the cursor.

namespace halcyonite {

struct SmokeParameters {
    float density = 1.1f;
    float coverage = 0.65f;
    float cloudDominance = 1.0f;
    float softness = 0.8f;
    float turbulence = 0.95f;
    float glow = 1.0f;
    float particleCoverage = 0.7f;
    float particleVisibility = 0.9f;

    friend bool operator==(const SmokeParameters&, const SmokeParameters&) = default;
};

} // namespace halcyonite
