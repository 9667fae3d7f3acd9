/*
 * Builds the full parameter record for a chosen preset by laying seven preset-dependent numbers
 * over a default-constructed MathParameters.
 */
#include "settings/MathParameters.h"

namespace halcyonite {

namespace {

// The rows below are filled by position, so reordering these fields would silently move their
// numbers.
struct PresetStart {
    float a, b, c, d, e, scale, flowSpeed;
};

PresetStart presetStart(MathFunctionPreset preset)
{
    switch (preset) {
    case MathFunctionPreset::hypotrochoid: return {2.4f, 2.9f, 0.75f, 3.0f, 1.0f, 0.85f, 1.0f};
    case MathFunctionPreset::rose: return {3.8f, 2.0f, 0.75f, 3.0f, 1.0f, 0.4f, 1.0f};
    case MathFunctionPreset::lissajous: return {4.5f, 5.6f, 4.8f, 4.0f, 1.0f, 0.3f, 0.4f};
    // These presets share the final row, which equals the record defaults and also catches a value
    // outside the enum.
    case MathFunctionPreset::sineCosine:
    case MathFunctionPreset::supernova:
    case MathFunctionPreset::custom: break;
    }
    return {1.0f, 2.0f, 0.75f, 3.0f, 1.0f, 0.85f, 1.0f};
}

} // namespace

MathParameters mathPresetDefaults(MathFunctionPreset preset)
{
    const PresetStart start = presetStart(preset);
    // Thickness, contrast and rotation are not copied: rose gets scale 0.4 but keeps thickness
    // 0.2.
    MathParameters p;
    p.preset = preset;
    p.a = start.a;
    p.b = start.b;
    p.c = start.c;
    p.d = start.d;
    p.e = start.e;
    p.scale = start.scale;
    p.flowSpeed = start.flowSpeed;
    if (preset == MathFunctionPreset::custom) {
        // The custom preset opens with a working pair of expressions so the
        // editor never starts from a blank curve.
        p.useCustomFunction = true;
        p.customXExpression = QStringLiteral("0.72 * sin(3.0 * t)");
        p.customYExpression = QStringLiteral("0.52 * cos(5.0 * t)");
    }
    return p;
}

} // namespace halcyonite
