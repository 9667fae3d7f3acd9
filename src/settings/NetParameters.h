#pragma once
// The net theme: a mesh of holes that gives way under the cursor.

#include "settings/ColorComponents.h"
#include "settings/ThemeOptions.h"

namespace halcyonite {

struct NetParameters {
    float density = 0.91f;
    float lineThickness = 0.1f;
    float holeSize = 1.944f;
    float holeVariation = 0.0f;
    NetHoleShape shape = NetHoleShape::square;
    float neighborEffect = 1.25f;
    float cursorInfluence = 1.1f;
    float damping = 1.125f;
    float autoWaveIntensity = 0.35f;
    float autoWaveSpeed = 0.9f;
    RGBColor color{0.32f, 0.32f, 0.32f};

    friend bool operator==(const NetParameters&, const NetParameters&) = default;
};

} // namespace halcyonite
