// The six field kernels on a real GL context (llvmpipe): a cursor stirs the
// field along its path, the field settles once the cursor rests, the
// autopilot keeps it alive on its own, the window pass measures distance,
// and nothing that is not a number ever survives a frame.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "FieldTestSupport.h"

namespace halcyonite::testing {
namespace {

// Grids that are not multiples of the 16 x 16 thread groups, so every
// dispatch has rounded-up threads outside the grid.
constexpr GridSize kGrid{100, 57};
constexpr float kWidth = 1000.0f;
constexpr float kHeight = 570.0f;

float at(const std::vector<float>& values, GridSize grid, std::uint32_t x, std::uint32_t y)
{
    return values[std::size_t{y} * grid.columns + x];
}

class FieldKernels : public FieldGpuTest {};

TEST_F(FieldKernels, MovingCursorStirsTheFieldAlongItsPathAndItSettlesWhenTheCursorRests)
{
    SharedFieldResources field = makeResources(kGrid);
    SimulationUniforms block = fieldBlock(kWidth, kHeight);

    // One second from left to right across the middle.
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        block.cursorPosition = {100.0f + 800.0f * static_cast<float>(i) / frames, kHeight / 2};
        block.cursorVelocity = {800.0f, 0.0f};
        block.time += block.dt;
        step(field, block);
    }
    const std::vector<float> stirred = readHalfTexture(*field.currentField());
    ASSERT_TRUE(allFinite(stirred));
    const float peak = maxAbs(stirred);
    EXPECT_GT(peak, 0.05f);
    EXPECT_LT(peak, 256.0f);

    // Non-zero along the recent path, quiet far above and below it.
    const std::uint32_t middleRow = kGrid.rows / 2;
    for (std::uint32_t x = 60; x <= 85; x += 5)
        EXPECT_GT(std::fabs(at(stirred, kGrid, x, middleRow)), 1e-3f) << "cell " << x;
    EXPECT_LT(std::fabs(at(stirred, kGrid, 80, 0)), peak * 0.05f);
    EXPECT_LT(std::fabs(at(stirred, kGrid, 80, kGrid.rows - 1)), peak * 0.05f);

    // The cursor stops: no new force, the field decays towards rest.
    block.cursorVelocity = {0.0f, 0.0f};
    for (int i = 0; i < 120; ++i)
        step(field, block);
    const std::vector<float> rested = readHalfTexture(*field.currentField());
    ASSERT_TRUE(allFinite(rested));
    EXPECT_LT(maxAbs(rested), peak * 0.02f);
}

TEST_F(FieldKernels, ForceLiesAheadOfTheCursorWithOppositeSignBehindIt)
{
    SharedFieldResources field = makeResources(kGrid);
    SimulationUniforms block = fieldBlock(kWidth, kHeight);
    block.cursorPosition = {500.0f, 285.0f};
    block.cursorVelocity = {1000.0f, 0.0f};
    step(field, block);

    const std::vector<float> force = readHalfTexture(*field.forceTexture);
    const std::vector<float> influence = readHalfTexture(*field.cursorInfluenceTexture);
    ASSERT_TRUE(allFinite(force));
    // Cell 50 holds the cursor; a few cells ahead and behind along x.
    EXPECT_GT(at(force, kGrid, 53, 28), 0.0f);
    EXPECT_LT(at(force, kGrid, 46, 28), 0.0f);
    EXPECT_GT(at(influence, kGrid, 50, 28), 0.9f);
    EXPECT_LT(at(influence, kGrid, 5, 5), 1e-3f);
}

TEST_F(FieldKernels, NotANumberInAnyTextureNeverReachesTheNextField)
{
    SharedFieldResources field = makeResources(kGrid);
    constexpr std::uint16_t halfNaN = 0x7E00;
    constexpr std::uint16_t halfInfinity = 0x7C00;
    writeHalfTexture(*field.currentField(), halfNaN);
    writeHalfTexture(*field.forceTexture, halfInfinity);
    writeHalfTexture(*field.windowInfluenceTexture, halfNaN);

    SimulationUniforms block = fieldBlock(kWidth, kHeight);
    block.cursorPosition = {300.0f, 200.0f};
    block.cursorVelocity = {std::numeric_limits<float>::quiet_NaN(), 400.0f};
    block.damping = std::numeric_limits<float>::infinity();
    step(field, block);

    EXPECT_TRUE(allFinite(readHalfTexture(*field.currentField())));
    EXPECT_TRUE(allFinite(readHalfTexture(*field.forceTexture)));
    EXPECT_TRUE(allFinite(readHalfTexture(*field.windowInfluenceTexture)));
    EXPECT_TRUE(allFinite(readHalfTexture(*field.cursorInfluenceTexture)));
}

TEST_F(FieldKernels, AutopilotKeepsTheFieldMovingWithoutAnyCursorForce)
{
    SharedFieldResources field = makeResources(kGrid);
    SimulationUniforms block = fieldBlock(kWidth, kHeight);
    block.autoPilotEnabled = 1;
    block.autoPilotSpeed = 0.5f;
    block.cursorForce = 0.0f; // contour and smoke send no cursor force under autopilot
    block.cursorPosition = {400.0f, 300.0f};
    block.cursorVelocity = {150.0f, -60.0f};
    for (int i = 0; i < 90; ++i) {
        block.time += block.dt;
        step(field, block);
    }
    const std::vector<float> first = readHalfTexture(*field.currentField());
    ASSERT_TRUE(allFinite(first));
    EXPECT_GT(maxAbs(first), 0.05f);

    // Five seconds later the wandering sources have moved the field on.
    block.time += 5.0f;
    for (int i = 0; i < 30; ++i) {
        block.time += block.dt;
        step(field, block);
    }
    const std::vector<float> later = readHalfTexture(*field.currentField());
    ASSERT_TRUE(allFinite(later));
    float change = 0.0f;
    for (std::size_t i = 0; i < first.size(); ++i)
        change = std::max(change, std::fabs(later[i] - first[i]));
    EXPECT_GT(change, 0.02f);
}

struct WindowRecord {
    float frame[4];
    float velocity[2];
    std::uint32_t isActiveApp;
    std::uint32_t reserved;
};
static_assert(sizeof(WindowRecord) == 32);

TEST_F(FieldKernels, WindowPassMeasuresSignedDistanceAndNeverReadsPastTheRecords)
{
    SharedFieldResources field = makeResources(kGrid);
    const WindowRecord window{{200.0f, 100.0f, 300.0f, 200.0f}, {0.0f, 0.0f}, 1, 0};
    auto records = device->makeBuffer(&window, sizeof window);
    SimulationUniforms block = fieldBlock(kWidth, kHeight);
    block.windowInfluenceEnabled = 1;
    // A count far beyond the one record the buffer holds.
    step(field, block, records, 1000);

    const std::vector<float> distance = readHalfTexture(*field.sdfTexture);
    const std::vector<float> influence = readHalfTexture(*field.windowInfluenceTexture);
    ASSERT_TRUE(allFinite(distance));
    ASSERT_TRUE(allFinite(influence));
    // Cell (35, 20) has its centre at (355, 205): inside, 95 points above the bottom edge.
    EXPECT_NEAR(at(distance, kGrid, 35, 20), -95.0f, 0.5f);
    EXPECT_FLOAT_EQ(at(influence, kGrid, 35, 20), 1.0f);
    // Cell (75, 20) has its centre at (755, 205): 255 points right of the window.
    EXPECT_NEAR(at(distance, kGrid, 75, 20), 255.0f, 1.0f);
    EXPECT_LT(at(influence, kGrid, 75, 20), 0.05f);
}

} // namespace
} // namespace halcyonite::testing
