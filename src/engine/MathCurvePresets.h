#pragma once

#include "engine/MathCurvePoint.h"
#include "settings/MathParameters.h"

#include <cstddef>
#include <vector>

namespace halcyonite {

// The parameters a built-in curve is drawn with, after clamping and, with the
// autopilot on, the slow breathing of a, b and c.
struct MathCurveShape {
    float a = 0.01f;
    float b = 0.01f;
    float c = 0.01f;
    float d = 0.01f;
    float e = 0.0f; // as set; only the Lissajous figure reads it, clamped there
    float phase = 0.0f;
};

// The five built-in curve formulas of the math theme.
class MathCurvePresets {
public:
    MathCurvePresets() = delete;

    // The most points a preset yields (sine and cosine: 121 + separator + 121).
    static constexpr std::size_t maximumPointCount = 243;

    // a to d are kept at 0.01 or more. When animated, the phase runs with
    // flow x time and a, b and c swell and shrink a little; with flow 0 those
    // factors are constant, yet still applied.
    static MathCurveShape shape(const MathParameters& math, bool animated, float flow, float time);

    // Appends the preset's points that are finite in both coordinates, plus
    // the separator between the sine and the cosine curve. The custom preset
    // appends nothing.
    static void append(MathFunctionPreset preset, const MathCurveShape& shape, std::vector<MathCurvePoint>& points);
};

} // namespace halcyonite
