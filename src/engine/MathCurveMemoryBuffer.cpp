/*
 * Keeps the curve in two vectors: a write checks the byte length first, then overwrites the
 * leading points and replaces all the boxes.
 */
#include "engine/MathCurveMemoryBuffer.h"

#include <algorithm>
#include <stdexcept>

namespace halcyonite {

MathCurveMemoryBuffer::MathCurveMemoryBuffer(std::size_t length)
    : length_(length), points_(length / sizeof(MathCurvePoint))
{}

void MathCurveMemoryBuffer::write(std::span<const MathCurvePoint> points, std::span<const MathCurveChunkBox> boxes)
{
    // The boxes start at an even point index: 243 points with 39 boxes take 244 * 8 + 39 * 16 =
    // 2576 bytes.
    if (MathCurveChunkBox::firstBoxPoint(points.size()) * sizeof(MathCurvePoint) + boxes.size_bytes() > length_)
        throw std::length_error("curve points and boxes do not fit their buffer");
    std::copy(points.begin(), points.end(), points_.begin());
    boxes_.assign(boxes.begin(), boxes.end());
    ++writeCount_;
}

MathCurveBufferFactory MathCurveMemoryBuffer::factory()
{
    return [](std::size_t length) { return std::make_shared<MathCurveMemoryBuffer>(length); };
}

} // namespace halcyonite
