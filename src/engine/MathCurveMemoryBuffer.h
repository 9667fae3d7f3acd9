#pragma once

#include "engine/MathCurveBuffer.h"

#include <vector>

namespace halcyonite {

// A curve buffer in plain memory, for running the sampler without a GPU.
// It remembers how often it was written, which is how often the curve was
// uploaded.
class MathCurveMemoryBuffer final : public MathCurveBuffer {
public:
    explicit MathCurveMemoryBuffer(std::size_t length);

    std::size_t length() const override { return m_length; }
    void write(std::span<const MathCurvePoint> points) override;

    const std::vector<MathCurvePoint>& points() const { return m_points; }
    int writeCount() const { return m_writeCount; }

    static MathCurveBufferFactory factory();

private:
    std::size_t m_length;
    std::vector<MathCurvePoint> m_points;
    int m_writeCount = 0;
};

} // namespace halcyonite
