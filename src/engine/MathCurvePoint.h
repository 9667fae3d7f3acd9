#pragma once

#include <bit>
#include <cmath>
#include <limits>

namespace halcyonite {

// One sample of a math curve as the math fragment function reads it: two
// little-endian 32-bit floats, 8 bytes, packed. A point whose values are both
// NaN ends one polyline and starts the next.
struct MathCurvePoint {
    float x = 0.0f;
    float y = 0.0f;

    static MathCurvePoint separator()
    {
        return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

static_assert(sizeof(MathCurvePoint) == 8, "the math fragment function reads 8-byte points");
static_assert(std::endian::native == std::endian::little, "curve points are uploaded as they lie in memory");

} // namespace halcyonite
