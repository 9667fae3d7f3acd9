#pragma once
// The pulse theme: rings spreading from the cursor.

namespace halcyonite {

struct PulseParameters {
    float density = 1.05f;
    float thickness = 0.15f;
    float propagationSpeed = 0.53f;
    float damping = 0.47f;
    float glow = 0.68f;
    float turbulence = 0.7f;
    float fill = 0.37f;
    float cursorResponse = 1.34f;
    bool centerInAutopilot = true;

    friend bool operator==(const PulseParameters&, const PulseParameters&) = default;
};

} // namespace halcyonite
