#pragma once
// The math theme: a curve drawn from a preset formula or from two typed
// expressions x(t) and y(t). a to e are the free constants the formulas and
// expressions may name.

#include "settings/ThemeOptions.h"

#include <QString>

namespace halcyonite {

struct MathParameters {
    MathFunctionPreset preset = MathFunctionPreset::sineCosine;
    float a = 1.0f;
    float b = 2.0f;
    float c = 0.75f;
    float d = 3.0f;
    float e = 1.0f;
    float scale = 0.85f;
    float thickness = 0.2f;
    float contrast = 1.2f;
    float flowSpeed = 1.0f;
    float rotation = 0.0f;
    bool useCustomFunction = false;
    QString customXExpression;
    QString customYExpression;

    friend bool operator==(const MathParameters&, const MathParameters&) = default;
};

// The values a preset starts from when the user picks it; fields the preset
// does not name keep the record defaults.
MathParameters mathPresetDefaults(MathFunctionPreset preset);

} // namespace halcyonite
