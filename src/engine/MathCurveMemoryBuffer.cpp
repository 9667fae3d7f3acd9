#include "engine/MathCurveMemoryBuffer.h"

#include <algorithm>
#include <stdexcept>

namespace halcyonite {

MathCurveMemoryBuffer::MathCurveMemoryBuffer(std::size_t length)
    : m_length(length), m_points(length / sizeof(MathCurvePoint))
{
}

void MathCurveMemoryBuffer::write(std::span<const MathCurvePoint> points)
{
    if (points.size_bytes() > m_length)
        throw std::length_error("curve points do not fit their buffer");
    std::copy(points.begin(), points.end(), m_points.begin());
    ++m_writeCount;
}

MathCurveBufferFactory MathCurveMemoryBuffer::factory()
{
    return [](std::size_t length) { return std::make_shared<MathCurveMemoryBuffer>(length); };
}

} // namespace halcyonite
