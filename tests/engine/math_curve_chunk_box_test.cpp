// The boxes of a math curve's chunks of segments, which the draw tests each
// pixel against before walking any segment: a box that misses one of its
// chunk's points leaves a gap in the curve's glow, so every finite point of
// a chunk must lie in its box, including the end point it shares with the
// next chunk, while separators and other non-finite points stay out. A pixel
// tests a chunk's box only when its group's box comes near it, so a group's
// box must hold the boxes of all its chunks.

#include "engine/MathCurveChunkBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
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
        std::vector<Box> boxes;  // all zero: an empty box
        std::vector<Box> groups; // one for every 4 chunks
    };
    auto withBreaks = zigzag(12);
    withBreaks[0] = MathCurvePoint::separator(); // was the least x
    withBreaks[11] = {kInf, -kInf};              // was the greatest x
    auto emptyChunk = zigzag(11);
    for (int i = 8; i < 11; ++i)
        emptyChunk[std::size_t(i)] = MathCurvePoint::separator();
    auto fiveChunks = zigzag(41);
    fiveChunks[32] = MathCurvePoint::separator(); // shared by chunks 3 and 4, so by both groups
    const std::vector<Case> cases{
        {"no points", {}, {}, {}},
        {"one point: no segment", {{2, 3}}, {}, {}},
        {"two points", {{2, 3}, {-1, 5}}, {{-1, 3, 2, 5}}, {{-1, 3, 2, 5}}},
        // y of zigzag: -3 -2 1 -1 -1 1 -2 -3 | -2 1 -1 -1 ...
        {"nine points are one chunk of eight segments", zigzag(9), {{0, -3, 8, 1}}, {{0, -3, 8, 1}}},
        {"a tenth point starts a chunk that shares point 8", zigzag(10), {{0, -3, 8, 1}, {8, -2, 9, 1}},
         {{0, -3, 9, 1}}},
        {"separators and infinities are left out", withBreaks, {{1, -3, 8, 1}, {8, -2, 10, 1}}, {{1, -3, 10, 1}}},
        {"a chunk of separators only is empty", emptyChunk, {{0, -3, 7, 1}, {}}, {{0, -3, 7, 1}}},
        // y from point 33 on: 33 * 33 mod 7 = 4, then 1, 0 (point 35), 1, 4, 2, 2, 4
        {"a fifth chunk starts a second group",
         fiveChunks,
         {{0, -3, 8, 1}, {8, -3, 16, 1}, {16, -3, 24, 1}, {24, -3, 31, 1}, {33, -3, 40, 1}},
         {{0, -3, 31, 1}, {33, -3, 40, 1}}},
    };
    const auto expectBox = [](const MathCurveChunkBox& box, const Box& expected) {
        if (expected.lowX == 0 && expected.highX == 0 && expected.lowY == 0 && expected.highY == 0) {
            EXPECT_TRUE(box.isEmpty());
            return;
        }
        EXPECT_FALSE(box.isEmpty());
        EXPECT_EQ(box.lowX, expected.lowX);
        EXPECT_EQ(box.lowY, expected.lowY);
        EXPECT_EQ(box.highX, expected.highX);
        EXPECT_EQ(box.highY, expected.highY);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(MathCurveChunkBox::countFor(c.points.size()), c.boxes.size());
        ASSERT_EQ(MathCurveChunkBox::boxCountFor(c.points.size()), c.boxes.size() + c.groups.size());
        std::vector<MathCurveChunkBox> boxes(c.boxes.size() + c.groups.size());
        mathCurveChunkBoxes(c.points, boxes);
        for (std::size_t k = 0; k < c.boxes.size(); ++k) {
            SCOPED_TRACE(k);
            expectBox(boxes[k], c.boxes[k]);
        }
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            SCOPED_TRACE("group " + std::to_string(g));
            expectBox(boxes[c.boxes.size() + g], c.groups[g]);
        }
    }
}

TEST(MathCurveChunkBox, ASpanTooShortForTheGroupsIsLeftAsItWas)
{
    // A buffer holding the chunks' boxes but not their groups' would leave
    // the draw reading stale group boxes, which could hide a chunk.
    const auto points = zigzag(41);
    std::vector<MathCurveChunkBox> boxes(MathCurveChunkBox::countFor(points.size()));
    mathCurveChunkBoxes(points, boxes);
    for (const MathCurveChunkBox& box : boxes)
        EXPECT_TRUE(box.isEmpty());
}

} // namespace
} // namespace halcyonite
