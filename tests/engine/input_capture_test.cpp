#include "engine/InputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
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
//   raw velocity = Δposition / step, step = max(dt, 1/240), each axis clamped
//   to ±8000; each filter closes its gap by 0.35 (velocity) or 0.3 (position)
//   per 1/60 s of the step: velocity += (1 − 0.65^(60 step)) (raw − velocity),
//   position filter += (1 − 0.7^(60 step)) (pointer − filter);
//   acceleration = Δvelocity / step.
TEST(InputCapture, FiltersAScriptedPointerPath)
{
    const Step steps[] = {
        {"first sample reports no motion", QPointF(100, 200), 0.5f, {0, 0}, {0, 0}, {100, 200}},
        // 1.2 steps of 1/60 s: 40.37 % and 34.82 % of the gaps.
        {"10 points in 20 ms", QPointF(110, 200), 0.02f, {201.8286f, 0}, {10091.43f, 0}, {103.4820f, 200}},
        // 2000 points in 1/60 s is 120000 points/s, clamped to 8000 first;
        // one step of 1/60 s closes 35 % and 30 %.
        {"a jump is clamped before smoothing",
         QPointF(2110, 200),
         1.0f / 60.0f,
         {2931.189f, 0},
         {163761.6f, 0},
         {705.437f, 200}},
        // A 1 ms step counts as 1/240 s, a quarter of a 1/60 s step.
        {"a short step counts as 1/240 s", QPointF(2110, 200), 0.001f, {2631.916f, 0}, {-71825.31f, 0}, {825.259f, 200}},
        {"clamped downwards on the other axis",
         QPointF(2110, -1800),
         0.1f,
         {198.4962f, -7396.649f},
         {-24334.20f, -73966.49f},
         {1958.851f, -1564.702f}},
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

// The pointer moves 60 points in 1/60 s and stops; half a second later the
// filters have closed on it as far at a few samples a second as at sixty:
// the velocity to 0.65^30 of its value, the filtered position to 0.7^30 of
// its gap (under a point), whatever the samples' step.
TEST(InputCapture, APointerAtRestSettlesInTheSameTimeAtAnyRate)
{
    const float moving = 3600.0f * 0.35f; // one 1/60 s step from rest
    const float gap = 60.0f * 0.7f;       // what the position filter has left
    for (const int samples : {30, 10, 5, 4, 2}) {
        SCOPED_TRACE(samples);
        ScriptedPointer pointer;
        pointer.positions = {QPointF(0, 0), QPointF(60, 0)};
        for (int i = 0; i < samples; ++i)
            pointer.positions.push_back(QPointF(60, 0));
        InputCapture capture(pointer.reader());
        capture.sampleCursor(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(capture.sampleCursor(1.0f / 60.0f).velocity.x(), moving);
        CursorState still;
        for (int i = 0; i < samples; ++i)
            still = capture.sampleCursor(0.5f / float(samples));
        EXPECT_NEAR(still.velocity.x(), moving * std::pow(0.65f, 30.0f), 1e-3f);
        EXPECT_NEAR(60.0f - still.filteredPosition.x(), gap * std::pow(0.7f, 30.0f), 1e-3f);
        EXPECT_LT(60.0f - still.filteredPosition.x(), 1e-3f);
    }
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
    EXPECT_NEAR(second.velocity.y(), (1.0f - std::pow(0.65f, 6.0f)) * 300.0f, 1e-3f); // 0.1 s: six 1/60 s steps
}
