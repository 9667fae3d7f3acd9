// The weather theme drawn by the engine's renderer, headless on llvmpipe: the
// weather kernels in the frame's compute pass (and no field passes), the
// composite with its textures and lightning state, the rain and the snow over
// it; and the clouds of a display and of the preview both moving when the
// two are drawn one after the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "support/RenderHarness.h"
#include "themes/WeatherTheme.h"

namespace halcyonite {
namespace {

using gpu::DispatchEvent;
using gpu::DrawEvent;
using testing::RenderHarness;

std::vector<float> readFog(const gpu::Texture& texture)
{
    std::vector<std::uint16_t> halves(std::size_t{texture.width()} * texture.height());
    texture.getBytes(halves.data(), std::size_t{texture.width()} * 2,
                     gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0);
    std::vector<float> values(halves.size());
    std::transform(halves.begin(), halves.end(), values.begin(), gpu::testing::halfToFloat);
    return values;
}

SettingsSnapshot stormySettings()
{
    SettingsSnapshot settings;
    settings.theme = Theme::weather;
    settings.masterIntensity = 1.0f;
    settings.lineBrightness = 1.35f;
    settings.weather.rainEnabled = true;
    settings.weather.snowEnabled = true;
    settings.weather.fogEnabled = true;
    settings.weather.lightningEnabled = true;
    settings.weather.fog.speed = 0.3f;
    settings.weather.fog.coverage = 0.6f;
    return settings;
}

TEST(WeatherRendererTest, AFrameRunsTheWeatherKernelsThenDrawsCompositeRainAndSnow)
{
    RenderHarness harness(160, 90);
    const SettingsSnapshot settings = stormySettings();
    harness.render(settings, 10);
    harness.counter().reset();
    const std::vector<gpu::testing::Bgra> pixels = harness.render(settings, 1);

    std::vector<std::string> kernels;
    for (const DispatchEvent& dispatch : harness.counter().dispatches)
        kernels.push_back(dispatch.pipeline->functionName());
    EXPECT_EQ(kernels,
              (std::vector<std::string>{"weather_update_particles", "weather_update_precip_texture",
                                        "weather_update_bottom_accumulation", "weather_update_fog_field",
                                        "weather_update_Lightning_state"}));

    const SharedFieldResources* resources =
        harness.renderer().sharedFieldBuilder().resources(RenderHarness::defaultDisplayID);
    ASSERT_TRUE(resources);
    const WeatherTheme& weather = *harness.renderer().themeEngines().weather;
    const auto& draws = harness.counter().draws;
    ASSERT_EQ(draws.size(), 3u);

    const DrawEvent& composite = draws[0];
    EXPECT_EQ(composite.pipeline, weather.renderPipeline());
    // Snow on, the sun off: the composite that draws the snow and no sun.
    EXPECT_EQ(composite.pipeline->fragmentFunctionName(), "weather_render_composite_snow");
    EXPECT_EQ(composite.vertexCount, 3u);
    EXPECT_EQ(composite.fragment.textures.at(0), resources->weatherPrecipTexture);
    EXPECT_EQ(composite.fragment.textures.at(1), resources->weatherSnowAccumTexture);
    // The clouds as this frame's pass left them.
    EXPECT_EQ(composite.fragment.textures.at(2), resources->currentFog());
    EXPECT_EQ(composite.fragment.buffers.at(3).first, resources->weatherLightningStateBuffer);
    const auto block = composite.fragment.bytesAs<SimulationUniforms>(0);
    ASSERT_TRUE(block);

    const DrawEvent& rain = draws[1];
    EXPECT_EQ(rain.pipeline, weather.rainRenderPipeline());
    EXPECT_EQ(rain.vertexCount, 6u);
    EXPECT_EQ(rain.instanceCount, block->weatherRainCount);
    EXPECT_EQ(rain.vertex.buffers.at(0).first, resources->weatherRainBuffer);
    const auto size = rain.vertex.bytesAs<UniformFloat2>(2);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->x, 160.0f);
    EXPECT_EQ(size->y, 90.0f);

    const DrawEvent& snow = draws[2];
    EXPECT_EQ(snow.pipeline, weather.snowRenderPipeline());
    EXPECT_EQ(snow.instanceCount, block->weatherSnowCount);
    EXPECT_EQ(snow.vertex.buffers.at(0).first, resources->weatherSnowBuffer);

    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](const auto& p) { return p.a > 0; }));
}

TEST(WeatherRendererTest, ADisplayAndThePreviewBothMoveTheirClouds)
{
    // Drawn one after the other every frame, at a cloud speed that moves the
    // clouds on every second call: each surface keeps its own pace.
    RenderHarness harness(160, 90);
    SettingsSnapshot settings = stormySettings();
    settings.weather.rainEnabled = false;
    settings.weather.snowEnabled = false;
    settings.weather.fog.speed = 0.2f;
    auto& builder = harness.renderer().sharedFieldBuilder();
    const auto clouds = [&](std::uint32_t id) { return readFog(*builder.resources(id)->currentFog()); };

    std::vector<float> lastDisplay = clouds(RenderHarness::defaultDisplayID);
    std::vector<float> lastPreview = clouds(DisplayContext::previewDisplayID);
    int displayChanges = 0;
    int previewChanges = 0;
    for (int frame = 0; frame < 8; ++frame) {
        harness.render(settings, 1);
        harness.renderPreview(settings, 1);
        std::vector<float> display = clouds(RenderHarness::defaultDisplayID);
        std::vector<float> preview = clouds(DisplayContext::previewDisplayID);
        displayChanges += display != lastDisplay ? 1 : 0;
        previewChanges += preview != lastPreview ? 1 : 0;
        lastDisplay = std::move(display);
        lastPreview = std::move(preview);
    }
    EXPECT_EQ(displayChanges, 4);
    EXPECT_EQ(previewChanges, 4);
}

} // namespace
} // namespace halcyonite
