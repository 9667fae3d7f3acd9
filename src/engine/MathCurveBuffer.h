#pragma once

#include "engine/MathCurveChunkBox.h"
#include "engine/MathCurvePoint.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace halcyonite {

// Where the sampled points of a math curve and their chunks' boxes go for
// the draw. The renderer
// hands in a factory of shared-storage GPU buffers (a thin subclass that
// copies into the buffer's mapped contents and keeps the buffer for binding);
// tests use MathCurveMemoryBuffer.
class MathCurveBuffer {
public:
    virtual ~MathCurveBuffer() = default;

    // Size in bytes, fixed when the buffer is made.
    virtual std::size_t length() const = 0;
    // Copies the points to the start of the buffer and the boxes right after
    // them; together they never take more than length().
    virtual void write(std::span<const MathCurvePoint> points, std::span<const MathCurveChunkBox> boxes) = 0;
};

// Makes a buffer of the given length in bytes, or returns null when it cannot.
using MathCurveBufferFactory = std::function<std::shared_ptr<MathCurveBuffer>(std::size_t length)>;

} // namespace halcyonite
