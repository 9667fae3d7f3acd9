#pragma once

#include "engine/MathCurvePoint.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

namespace halcyonite {

// The bounding box of one chunk of a math curve, in curve units, as the math
// fragment function reads it after the points: low corner, then high corner,
// 16 bytes. The draw tests each pixel against the boxes first and walks the
// segments only of the chunks whose box, widened by the glow's reach, comes
// near it; made once per curve here, the boxes cost the pixels nothing.
//
// Chunk k holds the segments from point 8k to point 8k + 8 (the last chunk
// stops at the last point), so neighbouring chunks share their end point.
// Separators and other non-finite points take no part in a box: the draw
// skips the segments that touch them. A chunk without a finite point gets a
// box with its low corner above its high one, which no pixel is near.
struct MathCurveChunkBox {
    float lowX = std::numeric_limits<float>::max();
    float lowY = std::numeric_limits<float>::max();
    float highX = -std::numeric_limits<float>::max();
    float highY = -std::numeric_limits<float>::max();

    static constexpr std::size_t segments = 8;

    // How many chunks cover `pointCount` points: none for fewer than two.
    static constexpr std::size_t countFor(std::size_t pointCount)
    {
        return pointCount < 2 ? 0 : (pointCount - 2) / segments + 1;
    }

    // Where the boxes start, counted in points: the first even index at or
    // past the points, so that each box is one whole 16-byte row: the draw
    // reads the boxes as rows of a uniform block, which a software
    // rasteriser reads with plain loads, where it reads a storage buffer
    // through a checked loop over the pixels.
    static constexpr std::size_t firstBoxPoint(std::size_t pointCount) { return (pointCount + 1) / 2 * 2; }

    // The size of that uniform block (2560 rows: the points and boxes of
    // the longest curve the draw takes, 4096 points). A buffer bound to it
    // is made at least this long, so the block is backed whole whatever
    // the curve's own length.
    static constexpr std::size_t drawnRowBytes = 2560 * 16;

    // The bytes the draw reads for a curve of `pointCount` points: the
    // points, then their chunks' boxes.
    static constexpr std::size_t curveBytes(std::size_t pointCount)
    {
        return firstBoxPoint(pointCount) * sizeof(MathCurvePoint) + countFor(pointCount) * sizeof(MathCurveChunkBox);
    }

    bool isEmpty() const { return lowX > highX || lowY > highY; }

    void include(const MathCurvePoint& point)
    {
        if (!point.isFinite())
            return;
        lowX = std::min(lowX, point.x);
        lowY = std::min(lowY, point.y);
        highX = std::max(highX, point.x);
        highY = std::max(highY, point.y);
    }
};

static_assert(sizeof(MathCurveChunkBox) == 16, "the math fragment function reads 16-byte boxes");

// Fills the first MathCurveChunkBox::countFor(points.size()) of `boxes`
// (as many as it holds) with the boxes of the chunks of `points`.
inline void mathCurveChunkBoxes(std::span<const MathCurvePoint> points, std::span<MathCurveChunkBox> boxes)
{
    const std::size_t count = std::min(boxes.size(), MathCurveChunkBox::countFor(points.size()));
    for (std::size_t k = 0; k < count; ++k) {
        MathCurveChunkBox box;
        const std::size_t first = k * MathCurveChunkBox::segments;
        const std::size_t last = std::min(first + MathCurveChunkBox::segments, points.size() - 1);
        for (std::size_t i = first; i <= last; ++i)
            box.include(points[i]);
        boxes[k] = box;
    }
}

} // namespace halcyonite
