#pragma once

#include "engine/MathCurveBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

namespace halcyonite {

// What the math draw binds for one frame: the points, how many there are,
// and the curve's extent (max |x|, max |y|, never below 1). Without a buffer
// the count is 0 and the domain (1, 1); the draw then runs with no curve.
struct MathCurve {
    std::shared_ptr<MathCurveBuffer> buffer;
    std::uint32_t count = 0;
    std::array<float, 2> domain{1.0f, 1.0f};
};

} // namespace halcyonite

namespace halcyonite {

// The extent of a set of points: (max |x|, max |y|), starting from (1, 1);
// separators and any other non-finite values are ignored.
inline std::array<float, 2> mathCurveDomain(std::span<const MathCurvePoint> points)
{
    std::array<float, 2> domain{1.0f, 1.0f};
    for (const MathCurvePoint& p : points) {
        if (!p.isFinite())
            continue;
        domain[0] = std::max(domain[0], std::fabs(p.x));
        domain[1] = std::max(domain[1], std::fabs(p.y));
    }
    return domain;
}

} // namespace halcyonite
