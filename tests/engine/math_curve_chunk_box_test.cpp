// The boxes of a math curve's chunks of segments, which the draw tests each
// pixel against before walking any segment: a box that misses one of its
// chunk's points leaves a gap in the curve's glow, so every finite point of
// a chunk must lie in its box, including the end point it shares with the
// next chunk, while separators and other non-finite points stay out.

#include "engine/MathCurveChunkBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace halcyonite {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Points (i, i * i mod 7 - 3) for i in [0, count): x grows, y jumps about.
std::vector<MathCurvePoint> zigzag(int count)
{
    std::vector<MathCurvePoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({float(i), float(i * i % 7 - 3)});
    return points;
}

struct Box {
    float lowX, lowY, highX, highY;
};

TEST(MathCurveChunkBox, EachChunkBoxHoldsExactlyItsFinitePoints)
{
    struct Case {
        const char* label;
        std::vector<MathCurvePoint> points;
        std::vector<Box> boxes; // all zero: an empty box
    };
    auto withBreaks = zigzag(12);
    withBreaks[0] = MathCurvePoint::separator(); // was the least x
    withBreaks[11] = {kInf, -kInf};              // was the greatest x
    auto emptyChunk = zigzag(11);
    for (int i = 8; i < 11; ++i)
        emptyChunk[std::size_t(i)] = MathCurvePoint::separator();
    const std::vector<Case> cases{
        {"no points", {}, {}},
        {"one point: no segment", {{2, 3}}, {}},
        {"two points", {{2, 3}, {-1, 5}}, {{-1, 3, 2, 5}}},
        // y of zigzag: -3 -2 1 -1 -1 1 -2 -3 | -2 1 -1 -1
        {"nine points are one chunk of eight segments", zigzag(9), {{0, -3, 8, 1}}},
        {"a tenth point starts a chunk that shares point 8", zigzag(10), {{0, -3, 8, 1}, {8, -2, 9, 1}}},
        {"separators and infinities are left out", withBreaks, {{1, -3, 8, 1}, {8, -2, 10, 1}}},
        {"a chunk of separators only is empty", emptyChunk, {{0, -3, 7, 1}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(MathCurveChunkBox::countFor(c.points.size()), c.boxes.size());
        std::vector<MathCurveChunkBox> boxes(c.boxes.size());
        mathCurveChunkBoxes(c.points, boxes);
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            SCOPED_TRACE(k);
            if (c.boxes[k].lowX == 0 && c.boxes[k].highX == 0 && c.boxes[k].lowY == 0 && c.boxes[k].highY == 0) {
                EXPECT_TRUE(boxes[k].isEmpty());
                continue;
            }
            EXPECT_FALSE(boxes[k].isEmpty());
            EXPECT_EQ(boxes[k].lowX, c.boxes[k].lowX);
            EXPECT_EQ(boxes[k].lowY, c.boxes[k].lowY);
            EXPECT_EQ(boxes[k].highX, c.boxes[k].highX);
            EXPECT_EQ(boxes[k].highY, c.boxes[k].highY);
        }
    }
}

} // namespace
} // namespace halcyonite
