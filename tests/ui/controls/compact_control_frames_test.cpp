// Rows, cells and sizes of the compact control grid.

#include "ui/controls/CompactControlFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace halcyonite::ui;

// Both callbacks hold their own copy of the sizes, so they outlive the argument. The height
// ignores the width handed in, and `ideal` needs an entry for each control laid out.
CompactControlSizes fixedSizes(std::vector<QSizeF> ideal)
{
    return {[ideal](int i) { return ideal[std::size_t(i)]; },
            [ideal](int i, double) { return ideal[std::size_t(i)].height(); }};
}

TEST(CompactControlFrames, RowsForOneToTenControlsInThreeColumns)
{
    // The entry for n controls sits at n - 1. No control is left alone below a full row of three:
    // 4 gives 2 + 2 instead of 3 + 1.
    const std::vector<std::vector<int>> expected{{1},    {2},       {3},       {2, 2},    {3, 2},
                                                 {3, 3}, {3, 2, 2}, {3, 3, 2}, {3, 3, 3}, {3, 3, 2, 2}};
    for (int count = 1; count <= 10; ++count)
        EXPECT_EQ(compactControlRows(count, 3), expected[std::size_t(count - 1)]) << count << " controls";
    // With two columns the odd control does stay alone.
    EXPECT_EQ(compactControlRows(3, 2), (std::vector<int>{2, 1}));
    // Zero columns count as one.
    EXPECT_EQ(compactControlRows(3, 0), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(compactControlRows(0, 3).empty());
}

TEST(CompactControlFrames, ALoneControlFillsTheWidth)
{
    const auto frames = compactControlFrames(300.0, 1, 3, 8, fixedSizes({{50, 20}}));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], QRectF(0, 0, 300, 20));
}

TEST(CompactControlFrames, FourMakeTwoRowsOfTwoEqualCells)
{
    // Cells are (208 - 8) / 2 = 100 wide. The tallest control makes the first row 30 high, so the
    // second starts at 30 + 8 = 38.
    const auto frames = compactControlFrames(208.0, 4, 3, 8, fixedSizes({{50, 20}, {50, 30}, {50, 20}, {50, 20}}));
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], QRectF(0, 0, 100, 30));
    EXPECT_EQ(frames[1], QRectF(108, 0, 100, 30));
    EXPECT_EQ(frames[2], QRectF(0, 38, 100, 20));
    EXPECT_EQ(frames[3], QRectF(108, 38, 100, 20));
}

TEST(CompactControlFrames, NoProposedWidthUsesTheWidestIdealCell)
{
    // Three cells of the widest ideal, 100, and two gaps of 8 make 316.
    const auto frames = compactControlFrames(std::nullopt, 3, 3, 8, fixedSizes({{80, 10}, {100, 10}, {90, 10}}));
    EXPECT_EQ(compactControlExtent(frames), QSizeF(316, 10));
}

TEST(CompactControlFrames, TooNarrowGivesOnePointCells)
{
    // The two gaps alone take 16 of the 4 points, so the cell width would be negative without the
    // floor of 1.
    const auto frames = compactControlFrames(4.0, 3, 3, 8, fixedSizes({{10, 10}, {10, 10}, {10, 10}}));
    for (const QRectF& f : frames)
        EXPECT_EQ(f.width(), 1);
}

TEST(CompactControlFrames, NoSpacingAfterTheLastRow)
{
    // 40 + 8 + 50 = 98.
    const auto frames = compactControlFrames(100.0, 2, 1, 8, fixedSizes({{10, 40}, {10, 50}}));
    EXPECT_EQ(compactControlExtent(frames).height(), 98);
    EXPECT_EQ(compactControlExtent({}), QSizeF(0, 0));
}

} // namespace
