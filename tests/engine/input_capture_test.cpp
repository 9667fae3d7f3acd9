#include "engine/InputCapture.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

using halcyonite::CursorState;
using halcyonite::InputCapture;

namespace {

// Feeds scripted pointer positions to the sampler, one per sample.
struct ScriptedPointer {
    std::deque<std::optional<QPointF>> positions;

    InputCapture::PositionReader reader()
    {
        return [this]() -> std::optional<QPointF> {
            auto next = positions.front();
            positions.pop_front();
            return next;
        };
    }
};

struct Step {
    const char* what;
    std::optional<QPointF> pointer;
    float dt;
    QVector2D velocity;
    QVector2D acceleration;
    QVector2D filteredPosition;
};

void expectNear(QVector2D actual, QVector2D expected, const char* what, const char* field)
{
    // Relative tolerance: the values run from tens to hundreds of thousands.
    const auto close = [](float a, float e) { return std::abs(a - e) <= 1e-4f * std::max(1.0f, std::abs(e)); };
    EXPECT_TRUE(close(actual.x(), expected.x()) && close(actual.y(), expected.y()))
        << what << ": " << field << " is (" << actual.x() << ", " << actual.y() << "), expected (" << expected.x()
        << ", " << expected.y() << ")";
}

} // namespace

// One pointer path through the filter, worked out by hand:
//   raw velocity = Δposition / max(dt, 1/240), each axis clamped to ±8000;
//   velocity += 0.35 (raw − velocity); position filter += 0.3 (pointer − filter);
//   acceleration = Δvelocity / step.
TEST(InputCapture, FiltersAScriptedPointerPath)
{
    const Step steps[] = {
        {"first sample reports no motion", QPointF(100, 200), 0.5f, {0, 0}, {0, 0}, {100, 200}},
        {"10 points in 20 ms", QPointF(110, 200), 0.02f, {175, 0}, {8750, 0}, {103, 200}},
        // 2000 points in 1/60 s is 120000 points/s, clamped to 8000 first.
        {"a jump is clamped before smoothing",
         QPointF(2110, 200),
         1.0f / 60.0f,
         {2913.75f, 0},
         {164325, 0},
         {705.1f, 200}},
        // A 1 ms step counts as 1/240 s; the still pointer lets velocity decay by 0.65.
        {"a short step counts as 1/240 s", QPointF(2110, 200), 0.001f, {1893.9375f, 0}, {-244755, 0}, {1126.57f, 200}},
        {"clamped downwards on the other axis",
         QPointF(2110, -1800),
         0.1f,
         {1231.059375f, -2800},
         {-6628.78125f, -28000},
         {1421.599f, -400}},
    };

    ScriptedPointer pointer;
    for (const Step& step : steps)
        pointer.positions.push_back(step.pointer);
    InputCapture capture(pointer.reader());

    for (const Step& step : steps) {
        const CursorState state = capture.sampleCursor(step.dt);
        EXPECT_EQ(state.globalPosition, QVector2D(*step.pointer)) << step.what;
        expectNear(state.velocity, step.velocity, step.what, "velocity");
        expectNear(state.acceleration, step.acceleration, step.what, "acceleration");
        expectNear(state.filteredPosition, step.filteredPosition, step.what, "filtered position");
    }
}

TEST(InputCapture, PointerAtRestDecaysVelocityAndClosesOnThePointer)
{
    ScriptedPointer pointer;
    pointer.positions = {QPointF(0, 0), QPointF(60, 0), QPointF(60, 0), QPointF(60, 0)};
    InputCapture capture(pointer.reader());
    capture.sampleCursor(0.1f);
    const CursorState moving = capture.sampleCursor(0.1f); // raw 600, velocity 210, filter at 18
    const CursorState still1 = capture.sampleCursor(0.1f);
    const CursorState still2 = capture.sampleCursor(0.1f);

    EXPECT_FLOAT_EQ(moving.velocity.x(), 210.0f);
    EXPECT_FLOAT_EQ(still1.velocity.x(), 210.0f * 0.65f);
    EXPECT_FLOAT_EQ(still2.velocity.x(), 210.0f * 0.65f * 0.65f);
    // 30 % of the remaining distance per sample: 18 → 30.6 → 39.42.
    EXPECT_FLOAT_EQ(still1.filteredPosition.x(), 30.6f);
    EXPECT_FLOAT_EQ(still2.filteredPosition.x(), 39.42f);
}

TEST(InputCapture, UnreadablePointerReadsAsTheOrigin)
{
    ScriptedPointer pointer;
    pointer.positions = {std::nullopt, QPointF(0, 30)};
    InputCapture capture(pointer.reader());

    const CursorState first = capture.sampleCursor(1.0f / 60.0f);
    EXPECT_EQ(first.globalPosition, QVector2D(0, 0));
    EXPECT_EQ(first.filteredPosition, QVector2D(0, 0));
    // The next reading measures from that origin.
    const CursorState second = capture.sampleCursor(0.1f);
    EXPECT_FLOAT_EQ(second.velocity.y(), 0.35f * 300.0f);
}
