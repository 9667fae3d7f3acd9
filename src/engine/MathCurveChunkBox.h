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
//
// After the chunks' boxes come the boxes of their groups: group g holds
// chunks 4g to 4g + 3 (the last group fewer), and its box holds theirs. A
// pixel tests the groups first and then only the chunks of the groups near
// it, so most of the desktop, far from the curve, tests a quarter of the
// boxes: testing every chunk's box was a third of the draw on a software
// rasteriser. No chunk's box lies nearer a pixel than its group's, so the
// chunks a pixel walks are the same either way.
struct MathCurveChunkBox {
    float lowX = std::numeric_limits<float>::max();
    float lowY = std::numeric_limits<float>::max();
    float highX = -std::numeric_limits<float>::max();
    float highY = -std::numeric_limits<float>::max();

    static constexpr std::size_t segments = 8;
    static constexpr std::size_t chunksPerGroup = 4;

    // How many chunks cover `pointCount` points: none for fewer than two.
    static constexpr std::size_t countFor(std::size_t pointCount)
    {
        return pointCount < 2 ? 0 : (pointCount - 2) / segments + 1;
    }

    // How many groups cover those chunks.
    static constexpr std::size_t groupCountFor(std::size_t pointCount)
    {
        return (countFor(pointCount) + chunksPerGroup - 1) / chunksPerGroup;
    }

    // The boxes written for a curve of `pointCount` points: the chunks', then the groups'.
    static constexpr std::size_t boxCountFor(std::size_t pointCount)
    {
        return countFor(pointCount) + groupCountFor(pointCount);
    }

    // Where the boxes start, counted in points: the first even index at or
    // past the points, so that each box is one whole 16-byte row: the draw
    // reads the boxes as rows of a uniform block, which a software
    // rasteriser reads with plain loads, where it reads a storage buffer
    // through a checked loop over the pixels.
    static constexpr std::size_t firstBoxPoint(std::size_t pointCount) { return (pointCount + 1) / 2 * 2; }

    // The size of that uniform block (2688 rows: the points and boxes of
    // the longest curve the draw takes, 4096 points). A buffer bound to it
    // is made at least this long, so the block is backed whole whatever
    // the curve's own length.
    static constexpr std::size_t drawnRowBytes = 2688 * 16;

    // The bytes the draw reads for a curve of `pointCount` points: the
    // points, then their chunks' and groups' boxes.
    static constexpr std::size_t curveBytes(std::size_t pointCount)
    {
        return firstBoxPoint(pointCount) * sizeof(MathCurvePoint) + boxCountFor(pointCount) * sizeof(MathCurveChunkBox);
    }

    bool isEmpty() const { return lowX > highX || lowY > highY; }

    void include(const MathCurveChunkBox& box)
    {
        lowX = std::min(lowX, box.lowX);
        lowY = std::min(lowY, box.lowY);
        highX = std::max(highX, box.highX);
        highY = std::max(highY, box.highY);
    }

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

// Fills the first MathCurveChunkBox::boxCountFor(points.size()) of `boxes`
// with the boxes of the chunks of `points`, then of their groups; a span
// too short for them all is left as it was.
inline void mathCurveChunkBoxes(std::span<const MathCurvePoint> points, std::span<MathCurveChunkBox> boxes)
{
    if (boxes.size() < MathCurveChunkBox::boxCountFor(points.size()))
        return;
    const std::size_t count = MathCurveChunkBox::countFor(points.size());
    for (std::size_t k = 0; k < count; ++k) {
        MathCurveChunkBox box;
        const std::size_t first = k * MathCurveChunkBox::segments;
        const std::size_t last = std::min(first + MathCurveChunkBox::segments, points.size() - 1);
        for (std::size_t i = first; i <= last; ++i)
            box.include(points[i]);
        boxes[k] = box;
    }
    for (std::size_t g = 0; g < MathCurveChunkBox::groupCountFor(points.size()); ++g) {
        MathCurveChunkBox box;
        const std::size_t first = g * MathCurveChunkBox::chunksPerGroup;
        for (std::size_t k = first; k < std::min(first + MathCurveChunkBox::chunksPerGroup, count); ++k)
            box.include(boxes[k]);
        boxes[count + g] = box;
    }
}

} // namespace halcyonite
