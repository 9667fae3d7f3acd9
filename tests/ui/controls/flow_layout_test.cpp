// The wrapping layout of the theme icon bar: rows, size and placement as
// plain functions over child sizes, then the layout item placing real
// children in a window.

#include "ui/QmlViewHarness.h"

#include "ui/controls/FlowLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::flowFittingSize;
using halcyonite::ui::flowPlacement;
using halcyonite::ui::FlowRows;
using halcyonite::ui::flowRows;

struct FlowCase {
    const char* name;
    std::vector<QSizeF> sizes;
    std::optional<double> width;
    double spacing;
    FlowRows rows;
    QSizeF fitting;
    // Top-left corners in bounds (0, 0, width or 0, fitting height).
    std::vector<QPointF> corners;
};

const FlowCase kCases[] = {
    {"no_children", {}, 200.0, 2, {}, {200, 0}, {}},
    {"no_children_no_width", {}, std::nullopt, 2, {}, {0, 0}, {}},
    // Without a width nothing wraps; the size is 0 wide and as tall as the
    // tallest child; the row is centred on x = 0.
    {"no_width_one_row",
     {{40, 20}, {40, 30}, {40, 10}},
     std::nullopt,
     2,
     {{0, 1, 2}},
     {0, 30},
     {{-62, 5}, {-20, 0}, {22, 10}}},
    // 40 + 2 + 40 + 2 + 40 = 124 > 100: the third starts a row; each row
    // is centred and the rows are 2 apart.
    {"wraps_and_centres_rows",
     {{40, 20}, {40, 20}, {40, 20}},
     100.0,
     2,
     {{0, 1}, {2}},
     {100, 42},
     {{9, 0}, {51, 0}, {30, 22}}},
    // Exactly filling the width is no overflow.
    {"exact_fit_stays_in_row", {{49, 10}, {49, 10}}, 100.0, 2, {{0, 1}}, {100, 10}, {{0, 0}, {51, 0}}},
    // A child wider than the width gets a row of its own and overhangs both
    // sides equally.
    {"wide_child_overhangs",
     {{30, 10}, {160, 10}, {30, 10}},
     100.0,
     4,
     {{0}, {1}, {2}},
     {100, 38},
     {{35, 0}, {-30, 14}, {35, 28}}},
    // Children of different heights are centred in their row's height.
    {"mixed_heights_centred",
     {{20, 10}, {20, 40}, {20, 24}},
     100.0,
     0,
     {{0, 1, 2}},
     {100, 40},
     {{20, 15}, {40, 0}, {60, 8}}},
    // Spacing goes between rows only, not above the first or below the last.
    {"spacing_between_rows_only",
     {{60, 10}, {60, 10}, {60, 10}},
     100.0,
     6,
     {{0}, {1}, {2}},
     {100, 42},
     {{20, 0}, {20, 16}, {20, 32}}},
};

class FlowLayoutRules : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutRules, RowsSizeAndPlacement)
{
    const FlowCase& c = GetParam();
    EXPECT_EQ(flowRows(c.sizes, c.width, c.spacing), c.rows);
    EXPECT_EQ(flowFittingSize(c.sizes, c.width, c.spacing), c.fitting);
    const QRectF bounds(0, 0, c.width.value_or(0), c.fitting.height());
    EXPECT_EQ(flowPlacement(c.sizes, bounds, c.width, c.spacing), c.corners);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowLayoutRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

TEST(FlowLayoutRules, PlacementStartsAtTheBoundsCorner)
{
    const std::vector<QSizeF> sizes{{40, 20}};
    EXPECT_EQ(flowPlacement(sizes, QRectF(10, 30, 100, 20), 100.0, 2), (std::vector<QPointF>{{40, 30}}));
}

TEST(FlowLayoutView, PlacesRepeatedChildrenAndFollowsItsWidth)
{
    QmlViewHarness harness;
    QQuickItem* flow = harness.show(R"(
FlowLayout {
    width: 100; spacing: 2
    Repeater { model: 3; Rectangle { objectName: "box" + index; width: 40; height: 20; color: "steelblue" } }
    Rectangle { objectName: "hidden"; width: 40; height: 20; visible: false }
})",
                                    {200, 120});
    ASSERT_TRUE(flow);
    QQuickItem* box0 = harness.find("box0");
    QQuickItem* box2 = harness.find("box2");
    ASSERT_TRUE(box0 && box2);
    // The Repeater and the hidden child take no place.
    EXPECT_EQ(box0->position(), QPointF(9, 0));
    EXPECT_EQ(box2->position(), QPointF(30, 22));
    EXPECT_EQ(flow->implicitHeight(), 42);
    EXPECT_EQ(flow->height(), 42);

    // Wide enough for all three: one row, and the height follows.
    flow->setWidth(130);
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow->height() == 20; }, 5000)) << flow->height();
    EXPECT_EQ(box0->position(), QPointF(3, 0));
    EXPECT_EQ(box2->position(), QPointF(87, 0));

    // A child that grows is placed again.
    box2->setHeight(30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow->height() == 30; }, 5000)) << flow->height();
    EXPECT_EQ(box0->position(), QPointF(3, 5));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

TEST(FlowLayoutView, WithoutAWidthIsOneRowAsWideAsTheRow)
{
    QmlViewHarness harness;
    QQuickItem* row = harness.show(R"(
Row {
    FlowLayout {
        objectName: "flow"; spacing: 4
        Rectangle { width: 30; height: 10 }
        Rectangle { objectName: "last"; width: 50; height: 16 }
    }
})",
                                   {200, 80});
    ASSERT_TRUE(row);
    QQuickItem* flow = harness.find("flow");
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->width(), 84);
    EXPECT_EQ(flow->height(), 16);
    EXPECT_EQ(harness.find("last")->position(), QPointF(34, 0));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
