/*
 * Samples the built-in curve formulas at evenly spaced angles into a list of points. The settings
 * first go through shape(), which clamps them and, when animated, sets the phase and scales a, b
 * and c; append() then picks the formula by preset. Points go after whatever the list already
 * holds, so a caller that reuses its list clears it first.
 */
#include "engine/MathCurvePresets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace halcyonite {
namespace {

constexpr float kPi = std::bit_cast<float>(std::uint32_t{0x40490FDA});  // 3.1415925
constexpr float kTau = std::bit_cast<float>(std::uint32_t{0x40C90FDA}); // 6.283185

void appendIfFinite(std::vector<MathCurvePoint>& points, float x, float y)
{
    // A dropped point leaves no separator behind, so the points on either side of it become
    // neighbours in the list.
    const MathCurvePoint point{x, y};
    if (point.isFinite())
        points.push_back(point);
}

void sineCosine(const MathCurveShape& s, std::vector<MathCurvePoint>& points)
{
    const auto theta = [](int i) { return (2.0f * float(i) / 120.0f - 1.0f) * kPi; };
    for (int i = 0; i <= 120; ++i)
        appendIfFinite(points, theta(i) / kPi, 0.34f * s.a * std::sin(s.phase + s.b * theta(i)));
    // Pushed directly, because appendIfFinite would drop the NaN pair and the sine's last point
    // would then be joined to the cosine's first.
    points.push_back(MathCurvePoint::separator());
    for (int i = 0; i <= 120; ++i)
        appendIfFinite(points, theta(i) / kPi, 0.34f * s.c * std::cos(s.d * theta(i) - 0.8f * s.phase));
}

void hypotrochoid(const MathCurveShape& s, std::vector<MathCurvePoint>& points)
{
    const float bigR = 0.14f * s.a + 0.6f;
    const float r = 0.08f * s.b + 0.2f;
    const float h = 0.09f * s.c + 0.1f;
    // With a = b = 1 this is (0.74 - 0.28) / 0.28, about 1.64. A large b makes bigR - r negative,
    // as 0.74 - 1.0 at b = 10; k then stays at 0.05, while the points below still use the negative
    // difference.
    const float k = std::max((bigR - r) / std::max(r, 0.01f), 0.05f);
    const float span = (1.4f * s.d + 8.0f) * kPi;
    const float scale = 0.55f / std::max(bigR + h, 0.001f);
    for (int i = 0; i <= 132; ++i) {
        const float theta = span * float(i) / 132.0f;
        appendIfFinite(points, scale * ((bigR - r) * std::cos(theta) + h * std::cos(s.phase + k * theta)),
                       scale * ((bigR - r) * std::sin(theta) - h * std::sin(s.phase + k * theta)));
    }
}

void supernova(const MathCurveShape& s, std::vector<MathCurvePoint>& points)
{
    const float span = (1.2f * s.d + 6.0f) * kPi;
    const float amplitude = 0.02f * s.c + 0.09f;
    const float w = 2.0f * s.a + 8.0f;
    for (int i = 0; i <= 96; ++i) {
        const float t = span * float(i) / 96.0f;
        const float m = std::sqrt(std::max(t, 0.0f)) * std::sin(s.phase + w * t);
        appendIfFinite(points, amplitude * std::cos(t) * m, amplitude * std::sin(t) * m);
    }
}

void rose(const MathCurveShape& s, std::vector<MathCurvePoint>& points)
{
    const float k = std::max(2.0f * s.a, 0.1f);
    const float scale = 0.06f * s.c + 0.9f;
    for (int i = 0; i <= 132; ++i) {
        const float theta = kTau * float(i) / 132.0f;
        // Serves as a signed radius: where it is negative, the point lands on the opposite side of
        // the centre from theta.
        const float m = std::sin(s.phase + k * theta);
        appendIfFinite(points, scale * std::cos(theta) * m, scale * std::sin(theta) * m);
    }
}

void lissajous(const MathCurveShape& s, std::vector<MathCurvePoint>& points)
{
    const float e = std::max(s.e, 0.01f);
    const float scale = 0.05f * s.d + 0.8f;
    for (int i = 0; i <= 132; ++i) {
        const float theta = kTau * float(i) / 132.0f;
        appendIfFinite(points, scale * std::sin(0.25f * e + s.phase + s.a * theta),
                       scale * std::sin(s.c + s.b * theta));
    }
}

} // namespace

MathCurveShape MathCurvePresets::shape(const MathParameters& math, bool animated, float flow, float time)
{
    MathCurveShape s{std::max(math.a, 0.01f),
                     std::max(math.b, 0.01f),
                     std::max(math.c, 0.01f),
                     std::max(math.d, 0.01f),
                     math.e,
                     0.0f};
    if (animated) {
        s.phase = flow * time;
        // The swing comes after the clamp, so a runs from 0.84 to 1.16 times its clamped value.
        // With flow 0 the factor is 1 + 0.16 * sin(0.2), about 1.03.
        s.a *= 1.0f + 0.16f * std::sin(0.27f * time * flow + 0.2f);
        s.b *= 1.0f + 0.1f * std::sin(0.19f * time * flow + 1.4f);
        s.c *= 1.0f + 0.12f * std::sin(0.21f * time * flow + 2.1f);
    }
    return s;
}

void MathCurvePresets::append(MathFunctionPreset preset, const MathCurveShape& shape,
                              std::vector<MathCurvePoint>& points)
{
    switch (preset) {
    case MathFunctionPreset::sineCosine: sineCosine(shape, points); break;
    case MathFunctionPreset::hypotrochoid: hypotrochoid(shape, points); break;
    case MathFunctionPreset::supernova: supernova(shape, points); break;
    case MathFunctionPreset::rose: rose(shape, points); break;
    case MathFunctionPreset::lissajous: lissajous(shape, points); break;
    // The list stays as it was, which the sampler sees as fewer than two points and so as no
    // curve.
    case MathFunctionPreset::custom: break;
    }
}

} // namespace halcyonite
