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

    std::size_t length() const override { return length_; }
    void write(std::span<const MathCurvePoint> points, std::span<const MathCurveChunkBox> boxes) override;

    // The points last written, then what the buffer held beyond them.
    const std::vector<MathCurvePoint>& points() const { return points_; }
    // The boxes last written.
    const std::vector<MathCurveChunkBox>& boxes() const { return boxes_; }
    int writeCount() const { return writeCount_; }

    static MathCurveBufferFactory factory();

private:
    std::size_t length_;
    std::vector<MathCurvePoint> points_;
    std::vector<MathCurveChunkBox> boxes_;
    int writeCount_ = 0;
};

} // namespace halcyonite
