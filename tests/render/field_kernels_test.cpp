// The field kernels on a real GL context (llvmpipe): a cursor stirs the
// field along its path, the field settles once the cursor rests, the
// autopilot keeps it alive on its own, the window pass measures distance,
// nothing that is not a number ever survives a frame, and the fused steps
// leave every texture as the six passes one after the other do.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "FieldTestSupport.h"

namespace halcyonite::testing {
namespace {

// Grids that are not multiples of the 16 x 16 thread groups, so every
// dispatch has rounded-up threads outside the grid.
constexpr GridSize kGrid{100, 57};
// With the 100 x 57 grid this makes each cell 10 x 10 points, so cell (x, y) has its centre at
// (10x + 5, 10y + 5). The cell numbers in the tests below rest on this.
constexpr float kWidth = 1000.0f;
constexpr float kHeight = 570.0f;

// Row-major lookup with no range check: x must be below the column count, or the value comes from
// a later row.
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
        // The cursor moves 800 / 60, about 13.3 points a frame, which agrees with a velocity of
        // 800 points a second at a dt of 1/60. The last position is about x = 887, in column 88,
        // and y = 285 stays in row 28.
        block.cursorPosition = {100.0f + 800.0f * static_cast<float>(i) / frames, kHeight / 2};
        block.cursorVelocity = {800.0f, 0.0f};
        block.time += block.dt;
        step(field, block);
    }
    const std::vector<float> stirred = readHalfTexture(*field.currentField());
    // This has to come before maxAbs, which skips NaN: std::max(largest, NaN) keeps largest, so a
    // broken field could still show a modest peak.
    ASSERT_TRUE(allFinite(stirred));
    const float peak = maxAbs(stirred);
    // The lower bound proves that the field was stirred at all, the upper one that it did not blow
    // up.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LT(peak, 256.0f);

    // Non-zero along the recent path, quiet far above and below it.
    const std::uint32_t middleRow = kGrid.rows / 2;
    // Columns 60 to 85 have their centres at 605 to 855 points, the later part of the path, where
    // the trace has had the least time to fade.
    for (std::uint32_t x = 60; x <= 85; x += 5)
        EXPECT_GT(std::fabs(at(stirred, kGrid, x, middleRow)), 1e-3f) << "cell " << x;
    // Rows 0 and 56 are each 28 rows, or 280 points, from the cursor's row. The limit is relative
    // to the peak, so it holds if the overall strength is tuned.
    EXPECT_LT(std::fabs(at(stirred, kGrid, 80, 0)), peak * 0.05f);
    EXPECT_LT(std::fabs(at(stirred, kGrid, 80, kGrid.rows - 1)), peak * 0.05f);

    // The cursor stops: no new force, the field decays towards rest.
    block.cursorVelocity = {0.0f, 0.0f};
    // Two seconds' worth of frames at the same dt. Zero velocity is the one change in the block;
    // the cursor stays where it stopped.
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
    // x = 500 is the left edge of column 50, so columns 53 and 46, with centres at 535 and 465,
    // lie 35 points ahead and 35 behind. That is why the two offsets checked below are 3 and 4
    // cells.
    block.cursorPosition = {500.0f, 285.0f};
    block.cursorVelocity = {1000.0f, 0.0f};
    step(field, block);

    // The force and influence textures still hold this frame's values after the step, so they can
    // be inspected directly.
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
    // In a half float, an exponent of all ones means infinity when the fraction is zero and NaN
    // otherwise.
    constexpr std::uint16_t halfNaN = 0x7E00;
    constexpr std::uint16_t halfInfinity = 0x7C00;
    // This poisons the texture that the step reads from. The step then switches fields, so
    // currentField() below names the newly written one, not this one.
    writeHalfTexture(*field.currentField(), halfNaN);
    writeHalfTexture(*field.forceTexture, halfInfinity);
    writeHalfTexture(*field.windowInfluenceTexture, halfNaN);

    SimulationUniforms block = fieldBlock(kWidth, kHeight);
    block.cursorPosition = {300.0f, 200.0f};
    // Bad numbers arrive through the uniform block as well as through the textures, so both ways
    // into the kernels are covered in a single frame.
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
    // The cursor force is zero, so whatever moved the field came from the autopilot, although the
    // block carries a cursor velocity.
    EXPECT_GT(maxAbs(first), 0.05f);

    // Five seconds later the wandering sources have moved the field on.
    block.time += 5.0f;
    // The jump in time alone changes no texture; these frames let the field respond to where the
    // sources are now.
    for (int i = 0; i < 30; ++i) {
        block.time += block.dt;
        step(field, block);
    }
    const std::vector<float> later = readHalfTexture(*field.currentField());
    ASSERT_TRUE(allFinite(later));
    float change = 0.0f;
    // The largest change in a single cell is compared, not the difference of the two peaks, since
    // a pattern can move while its peak stays the same.
    for (std::size_t i = 0; i < first.size(); ++i)
        change = std::max(change, std::fabs(later[i] - first[i]));
    EXPECT_GT(change, 0.02f);
}

// One window as the kernels read it from the buffer. The frame is x, y, width, height: {200, 100,
// 300, 200} covers 200 to 500 across and 100 to 300 down.
struct WindowRecord {
    float frame[4];
    float velocity[2];
    std::uint32_t isActiveApp;
    std::uint32_t reserved;
};
// The records are copied to the GPU byte for byte, so size and field order must match the shader's
// layout: 16 + 8 + 4 + 4 bytes. A change here needs the same change there.
static_assert(sizeof(WindowRecord) == 32);

TEST_F(FieldKernels, WindowPassMeasuresSignedDistanceAndNeverReadsPastTheRecords)
{
    SharedFieldResources field = makeResources(kGrid);
    const WindowRecord window{{200.0f, 100.0f, 300.0f, 200.0f}, {0.0f, 0.0f}, 1, 0};
    // The buffer is exactly one record long, so a second record would already lie past its end.
    auto records = device->makeBuffer(&window, sizeof window);
    SimulationUniforms block = fieldBlock(kWidth, kHeight);
    // Without this flag the step leaves the window pass out, and the distance texture would not be
    // measured.
    block.windowInfluenceEnabled = 1;
    // A count far beyond the one record the buffer holds.
    step(field, block, records, 1000);

    const std::vector<float> distance = readHalfTexture(*field.sdfTexture);
    const std::vector<float> influence = readHalfTexture(*field.windowInfluenceTexture);
    ASSERT_TRUE(allFinite(distance));
    ASSERT_TRUE(allFinite(influence));
    // Cell (35, 20) has its centre at (355, 205): inside, 95 points above the bottom edge.
    EXPECT_NEAR(at(distance, kGrid, 35, 20), -95.0f, 0.5f);
    // Inside a window the influence is full, exactly 1, and it must have faded almost to nothing
    // 255 points away.
    EXPECT_FLOAT_EQ(at(influence, kGrid, 35, 20), 1.0f);
    // Cell (75, 20) has its centre at (755, 205): 255 points right of the window.
    EXPECT_NEAR(at(distance, kGrid, 75, 20), 255.0f, 1.0f);
    EXPECT_LT(at(influence, kGrid, 75, 20), 0.05f);
}

// The six passes one after the other, as a frame ran them before they were
// fused: what step_field, step_field_windows and step_field_autopilot are
// held to.
class PassByPass {
public:
    // The pipelines are stored under their kernel names. run() looks them up with at(), so a name
    // used in encode() but absent from this list throws instead of dispatching nothing.
    PassByPass(gpu::Device& device, const std::shared_ptr<gpu::Library>& library)
    {
        for (const char* name : {"clear_decay", "build_window_sdf", "build_cursor_influence", "inject_forces",
                                 "autopilot_forces", "integrate_field"})
            passes_[name] = device.makeComputePipelineState(library->function(name));
    }

    // The block is taken by value because its grid size is overwritten here; the caller's copy
    // goes on to later frames unchanged. The order of the passes is the reference behaviour, so
    // moving one changes what the fused kernels are compared with.
    void encode(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources, SimulationUniforms block,
                const std::shared_ptr<gpu::Buffer>& windows, std::uint32_t count)
    {
        block.gridSize = {resources.gridSize.columns, resources.gridSize.rows};
        encoder.setTexture(resources.windowInfluenceTexture, 0);
        encoder.setTexture(resources.cursorInfluenceTexture, 1);
        encoder.setTexture(resources.forceTexture, 2);
        run(encoder, "clear_decay", resources);
        // The two branches exclude each other: autopilot never runs the window pass or
        // inject_forces, even when windows are enabled and a buffer is given.
        if (block.autoPilotEnabled == 0) {
            if (block.windowInfluenceEnabled != 0 && windows) {
                encoder.setTexture(resources.sdfTexture, 0);
                encoder.setTexture(resources.windowInfluenceTexture, 1);
                encoder.setBuffer(windows, 0, 0);
                encoder.setValue(count, 1);
                // The window pass takes the block in slot 2, after the records and their count.
                // The later passes take it in slot 0, which is why it is set again there.
                encoder.setValue(block, 2);
                run(encoder, "build_window_sdf", resources);
            }
            encoder.setTexture(resources.cursorInfluenceTexture, 0);
            encoder.setValue(block, 0);
            run(encoder, "build_cursor_influence", resources);
            // Each kernel numbers its textures in its own way, so they are bound again before the
            // dispatch. The block is not: inject_forces uses the one set in slot 0 for the
            // previous pass.
            encoder.setTexture(resources.windowInfluenceTexture, 0);
            encoder.setTexture(resources.cursorInfluenceTexture, 1);
            encoder.setTexture(resources.forceTexture, 2);
            run(encoder, "inject_forces", resources);
        } else {
            encoder.setTexture(resources.forceTexture, 0);
            encoder.setValue(block, 0);
            run(encoder, "autopilot_forces", resources);
            // The block bound for autopilot_forces is still in slot 0 and serves this pass too.
            encoder.setTexture(resources.cursorInfluenceTexture, 0);
            run(encoder, "build_cursor_influence", resources);
        }
        encoder.setTexture(resources.currentField(), 0);
        encoder.setTexture(resources.forceTexture, 1);
        encoder.setTexture(resources.otherField(), 2);
        encoder.setValue(block, 0);
        run(encoder, "integrate_field", resources);
        // The switch takes effect while encoding, before the GPU has run anything. The next frame
        // can be encoded at once, but currentField() holds the new values only after the commands
        // have completed.
        resources.useAAsSource = !resources.useAAsSource;
    }

private:
    void run(gpu::ComputeCommandEncoder& encoder, const char* name, const SharedFieldResources& resources)
    {
        // The builder's own dispatch helper is used so that both sides cover the grid in the same
        // way and differ only in their kernels.
        SharedFieldBuilder::dispatchFieldThreads(encoder, passes_.at(name), resources.gridSize);
    }

    std::map<std::string, std::shared_ptr<gpu::ComputePipelineState>> passes_;
};

// Raw half floats of a texture.
std::vector<std::uint16_t> halves(const gpu::Texture& texture)
{
    // The bits are kept as integers because comparing floats would hide differences: NaN never
    // equals itself, and -0 equals +0.
    std::vector<std::uint16_t> values(std::size_t{texture.width()} * texture.height());
    texture.getBytes(values.data(), std::size_t{texture.width()} * 2,
                     gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0);
    return values;
}

// Empty when both textures hold the same bits, else the first cell that
// differs and how many do.
std::string textureDifference(const gpu::Texture& texture, const gpu::Texture& expected)
{
    // Both textures must have the same size, since the loop and the cell coordinates follow the
    // first one alone.
    const std::vector<std::uint16_t> got = halves(texture);
    const std::vector<std::uint16_t> want = halves(expected);
    std::string first;
    int differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i])
            continue;
        // Only the first difference is described, the rest are counted. The index unfolds row by
        // row: at a width of 100, index 2035 is cell (35, 20).
        if (differing++ == 0)
            first = "cell (" + std::to_string(i % texture.width()) + ", " + std::to_string(i / texture.width())
                + "): " + fmt::format("{:#06x} ({})", got[i], gpu::testing::halfToFloat(got[i])) + " instead of "
                + fmt::format("{:#06x} ({})", want[i], gpu::testing::halfToFloat(want[i]));
    }
    return differing == 0 ? std::string() : first + "; " + std::to_string(differing) + " cells differ";
}

// A run of frames in one mode of the field.
struct FieldFrames {
    const char* mode;
    int frames;
    bool autopilot;
    bool windows;
};

// The runs of a case follow each other on the same pair of fields, so what one mode leaves in the
// textures is the next mode's starting point.
struct FusedCase {
    const char* name;
    bool startsNotANumber; // every texture starts as NaN or infinity
    std::vector<FieldFrames> runs;
};

TEST_F(FieldKernels, TheFusedStepLeavesEveryTextureAsThePassesOneAfterAnotherDo)
{
    // Cases that change mode check what happens to textures a pass no longer writes, such as the
    // window textures once the windows are switched off. "every mode in turn" also runs autopilot
    // with windows enabled, where the window pass must stay out.
    const FusedCase cases[] = {
        {"moving cursor", false, {{"cursor", 40, false, false}}},
        {"windows", false, {{"windows", 25, false, true}, {"cursor", 10, false, false}}},
        {"autopilot", false, {{"autopilot", 30, true, false}}},
        {"every mode in turn",
         false,
         {{"windows", 12, false, true},
          {"autopilot", 12, true, true},
          {"cursor", 12, false, false},
          {"windows", 12, false, true}}},
        {"not a number everywhere", true, {{"windows", 3, false, true}, {"autopilot", 3, true, false}}},
    };
    PassByPass passes(*device, device->makeDefaultLibrary());
    const WindowRecord windows[] = {{{200.0f, 100.0f, 300.0f, 200.0f}, {40.0f, 0.0f}, 1, 0},
                                    {{640.0f, 380.0f, 250.0f, 150.0f}, {0.0f, -20.0f}, 0, 0}};
    // The same two records are passed in every frame, even in modes without windows, so the flags
    // in the block alone decide whether they are used.
    auto records = device->makeBuffer(windows, sizeof windows);

    for (const FusedCase& test : cases) {
        SCOPED_TRACE(test.name);
        SharedFieldResources fused = makeResources(kGrid);
        SharedFieldResources reference = makeResources(kGrid);
        if (test.startsNotANumber) {
            // Both sides start from the same bits; otherwise a difference could come from the seed
            // and not from the kernels. 0xFC00 is negative infinity.
            for (SharedFieldResources* field : {&fused, &reference}) {
                writeHalfTexture(*field->currentField(), 0x7E00);
                writeHalfTexture(*field->forceTexture, 0x7C00);
                writeHalfTexture(*field->windowInfluenceTexture, 0x7E00);
                writeHalfTexture(*field->cursorInfluenceTexture, 0xFC00);
            }
        }
        SimulationUniforms block = fieldBlock(kWidth, kHeight);
        block.windowForce = 0.8f;
        block.autoPilotSpeed = 0.5f;
        // The count runs on across the runs of a case, so the cursor's path does not jump when the
        // mode changes. The steps of 11 and 3 points a frame match the velocity of 660 and 180
        // points a second at a dt of 1/60.
        int frame = 0;
        for (const FieldFrames& run : test.runs) {
            block.autoPilotEnabled = run.autopilot ? 1 : 0;
            block.windowInfluenceEnabled = run.windows ? 1 : 0;
            for (int i = 0; i < run.frames; ++i, ++frame) {
                block.time += block.dt;
                block.cursorPosition = {80.0f + 11.0f * static_cast<float>(frame),
                                        150.0f + 3.0f * static_cast<float>(frame)};
                block.cursorVelocity = {660.0f, 180.0f};
                // The NaN velocity is sent in the first frame alone; the later frames show whether
                // its effects linger.
                if (test.startsNotANumber && frame == 0)
                    block.cursorVelocity.x = std::numeric_limits<float>::quiet_NaN();
                // Both sides get the same block, and each is run to completion before the next
                // frame. The reference takes its own command buffer because step() submits and
                // waits for the fused one.
                step(fused, block, records, 2);
                auto commandBuffer = queue->makeCommandBuffer();
                auto encoder = commandBuffer->makeComputeCommandEncoder();
                passes.encode(*encoder, reference, block, records, 2);
                encoder->endEncoding();
                commandBuffer->commit();
                commandBuffer->waitUntilCompleted();
            }
            // The textures are compared at the end of a run, not after each frame. A difference
            // that arises earlier is caught if it is still in the textures by then.
            SCOPED_TRACE(std::string("after the ") + run.mode + " frames, frame " + std::to_string(frame));
            // Fatal, because if the two sides disagreed on the source, fields A and B would play
            // opposite roles and the comparisons below would mean nothing.
            ASSERT_EQ(fused.useAAsSource, reference.useAAsSource);
            // Pointers to members let one table pick the same texture out of both sets of
            // resources.
            const std::pair<const char*, std::shared_ptr<gpu::Texture> SharedFieldResources::*> textures[] = {
                {"window distance", &SharedFieldResources::sdfTexture},
                {"window influence", &SharedFieldResources::windowInfluenceTexture},
                {"cursor influence", &SharedFieldResources::cursorInfluenceTexture},
                {"force", &SharedFieldResources::forceTexture},
                {"field A", &SharedFieldResources::scalarTextureA},
                {"field B", &SharedFieldResources::scalarTextureB}};
            for (const auto& [name, member] : textures)
                EXPECT_EQ(textureDifference(*(fused.*member), *(reference.*member)), "") << name;
        }
        // Two fields that both stayed at rest would match perfectly, so this makes sure that the
        // case did move something.
        EXPECT_GT(maxAbs(readHalfTexture(*fused.currentField())), 0.01f);
    }
}

} // namespace
} // namespace halcyonite::testing
