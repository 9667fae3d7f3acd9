/*
 * Prepares a GPU test with the default shader library and a field builder, and draws a cursor
 * sweep through a ThemeDrawer. Each drawFrames() call wraps the test's callbacks so that they also
 * receive the display or the field resources, which the drawer does not pass on.
 */
#include "support/ThemeDrawTest.h"

#include "settings/SettingsSnapshot.h"

namespace halcyonite::testing {

ThemeDrawTest::ThemeDrawTest(std::uint32_t width, std::uint32_t height) : kWidth(width), kHeight(height) {}

void ThemeDrawTest::SetUp()
{
    // The base class goes first: the two lines after it use its device.
    GpuTest::SetUp();
    shaders = device->makeDefaultLibrary();
    fieldBuilder = std::make_unique<SharedFieldBuilder>(device, shaders);
}

void ThemeDrawTest::TearDown()
{
    fieldBuilder.reset();
    shaders.reset();
    GpuTest::TearDown();
}

DisplayContext ThemeDrawTest::display() const
{
    DisplayContext made;
    made.id = 1;
    made.frameGlobal = QRectF(0, 0, kWidth, kHeight);
    made.visibleFrameGlobal = made.frameGlobal;
    // Whole-number division: 161 x 101 pixels give a grid of 80 x 50.
    made.gridSize = {kWidth / 2, kHeight / 2};
    return made;
}

Picture ThemeDrawTest::drawFrames(const SettingsSnapshot& settings, const CursorSweep& sweep, gpu::PixelFormat format,
                                  const Fill& fill, const Bind& bind, const Simulate& simulate)
{
    const DisplayContext shown = display();
    auto made = fieldBuilder->makeResources(shown.gridSize);
    EXPECT_TRUE(made.has_value());
    // EXPECT_TRUE records a failure without leaving the function, so this return keeps an empty
    // result from being dereferenced.
    if (!made)
        return {};
    SharedFieldResources resources = std::move(*made);
    auto target = texture(format, kWidth, kHeight, gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead);
    FrameContext first;
    first.settings = std::make_shared<const SettingsSnapshot>(settings);
    ThemeDrawer drawer(queue, *fieldBuilder);
    // An empty `simulate` has to be passed on as an empty function: wrapped in the lambda it would
    // count as set in the drawer and throw when called.
    return drawer.draw(
        resources, target, sweepFrames(first, sweep, kWidth, kHeight),
        [&](const FrameContext& frame) { return fill(frame, shown); },
        [&](gpu::RenderCommandEncoder& encoder) { bind(encoder, resources); },
        simulate ? ThemeDrawer::Simulate([&](gpu::ComputeCommandEncoder& encoder, const SimulationUniforms& block,
                                             gpu::Size size) { simulate(encoder, resources, block, size); })
                 : ThemeDrawer::Simulate{});
}

} // namespace halcyonite::testing
