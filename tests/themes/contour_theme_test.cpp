// Building the contour family's engine: its five pipelines from the shader
// library (all at once, or the first theme's and the others on first use),
// its one error when a function is missing, the GPU layer's error passed
// through when GL refuses a function, and the blend it draws with.

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Gpu.h"
#include "platform/gpu/GpuTestSupport.h"
#include "themes/ContourTheme.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using gpu::testing::GpuTest;

// The vertex function, the five fragment functions in the engine's row
// order, and tide's waterline kernel.
const std::vector<std::string> kFunctionNames{"contour_vertex", "contour_fragment", "math_fragment", "helix_fragment",
                                              "tide_fragment",  "space_fragment",   "tide_shore"};

// The shader files the binary carries, with one marker line rewritten.
std::vector<gpu::ShaderSource> shaderFilesWith(const std::string& marker, const std::string& replacement)
{
    auto files = gpu::Library::readFolder(":/shaders");
    bool found = false;
    for (auto& file : files) {
        const auto at = file.text.find(marker + "\n");
        if (at != std::string::npos) {
            file.text.replace(at, marker.size(), replacement);
            found = true;
        }
    }
    EXPECT_TRUE(found) << marker;
    return files;
}

std::string markerOf(const std::string& name)
{
    if (name.starts_with("tide_shore"))
        return "//@compute " + name + " local_size(64)";
    return (name == "contour_vertex" ? "//@vertex " : "//@fragment ") + name;
}

class ContourThemeTest : public GpuTest {};

TEST_F(ContourThemeTest, BuildsOnePipelinePerThemeFromTheSharedVertexFunction)
{
    const auto library = device->makeDefaultLibrary();
    const ContourTheme theme(device, library, gpu::PixelFormat::bgra8Unorm);

    std::vector<std::shared_ptr<gpu::RenderPipelineState>> seen;
    for (std::size_t i = 0; i < ContourTheme::pipelineRows.size(); ++i) {
        const Theme drawnTheme = ContourTheme::pipelineRows[i].theme;
        EXPECT_TRUE(theme.isBuilt(drawnTheme)) << i << ": made without a first theme, all five are built at once";
        const auto pipeline = theme.pipeline(drawnTheme);
        ASSERT_TRUE(pipeline) << i;
        EXPECT_EQ(theme.pipeline(drawnTheme), pipeline) << "built once";
        EXPECT_EQ(pipeline->vertexFunctionName(), "contour_vertex");
        EXPECT_EQ(pipeline->fragmentFunctionName(), kFunctionNames[i + 1]);
        EXPECT_EQ(pipeline->colorAttachment().pixelFormat, gpu::PixelFormat::bgra8Unorm);
        for (const auto& earlier : seen)
            EXPECT_NE(pipeline, earlier) << "five distinct pipelines";
        seen.push_back(pipeline);
    }
    for (Theme other : {Theme::neon, Theme::smoke, Theme::weather, Theme::video})
        EXPECT_EQ(theme.pipeline(other), nullptr) << caseIndex(other);
}

// Made for the theme shown at start, the engine compiles that theme's
// fragment function alone; each other one when its pipeline is first asked for.
TEST_F(ContourThemeTest, MadeForOneThemeItCompilesOnlyThatPipelineAndTheOthersOnFirstUse)
{
    for (const auto& first : ContourTheme::pipelineRows) {
        SCOPED_TRACE(std::string(first.fragmentFunction));
        const auto library = device->makeDefaultLibrary();
        const ContourTheme theme(device, library, gpu::PixelFormat::bgra8Unorm, first.theme);
        for (const auto& row : ContourTheme::pipelineRows) {
            EXPECT_EQ(theme.isBuilt(row.theme), row.theme == first.theme) << row.fragmentFunction;
            EXPECT_EQ(library->makeFunction(row.fragmentFunction)->isCompiled(), row.theme == first.theme)
                << row.fragmentFunction;
        }
        const auto later = first.theme == Theme::tide ? Theme::space : Theme::tide;
        const auto pipeline = theme.pipeline(later);
        ASSERT_TRUE(pipeline);
        EXPECT_TRUE(theme.isBuilt(later));
        EXPECT_EQ(theme.pipeline(later), pipeline);
        EXPECT_EQ(pipeline->fragmentFunctionName(), later == Theme::tide ? "tide_fragment" : "space_fragment");
    }
}

TEST_F(ContourThemeTest, EveryPipelineWeighsTheAlphaItWritesBySourceAlpha)
{
    const ContourTheme theme(device, device->makeDefaultLibrary(), gpu::PixelFormat::bgra8Unorm);
    for (const auto& row : ContourTheme::pipelineRows) {
        const auto& color = theme.pipeline(row.theme)->colorAttachment();
        EXPECT_TRUE(color.blendingEnabled);
        EXPECT_EQ(color.rgbBlendOperation, gpu::BlendOperation::add);
        EXPECT_EQ(color.alphaBlendOperation, gpu::BlendOperation::add);
        EXPECT_EQ(color.sourceRGBBlendFactor, gpu::BlendFactor::sourceAlpha);
        EXPECT_EQ(color.sourceAlphaBlendFactor, gpu::BlendFactor::sourceAlpha);
        EXPECT_EQ(color.destinationRGBBlendFactor, gpu::BlendFactor::oneMinusSourceAlpha);
        EXPECT_EQ(color.destinationAlphaBlendFactor, gpu::BlendFactor::oneMinusSourceAlpha);
    }
}

// Any one of the seven functions missing fails the whole engine with the same
// error, before a single function is compiled.
TEST_F(ContourThemeTest, AnyMissingFunctionFailsWithTheContourErrorBeforeCompilingAnything)
{
    for (const std::string& missing : kFunctionNames) {
        SCOPED_TRACE(missing);
        const auto library = device->makeLibrary(shaderFilesWith(markerOf(missing), markerOf(missing + "_renamed")));
        ASSERT_EQ(library->makeFunction(missing), nullptr);
        try {
            ContourTheme theme(device, library, gpu::PixelFormat::bgra8Unorm);
            ADD_FAILURE() << "built without " << missing;
        } catch (const ThemeEngineError& error) {
            EXPECT_EQ(error.code(), -2);
            EXPECT_EQ(error.description(), QStringLiteral("Missing contour render shaders"));
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Missing contour render shaders"));
        }
        for (const std::string& name : kFunctionNames)
            if (name != missing)
                EXPECT_FALSE(library->makeFunction(name)->isCompiled()) << name << " compiled before the lookup failed";
    }
}

// A function that is there but does not compile is not a missing function:
// GL's error is passed on as the GPU layer gives it, from where the pipeline
// is built - the construction, or the first use of a theme the engine was
// not made for (and again on each later use: nothing broken is kept).
TEST_F(ContourThemeTest, AFunctionThatDoesNotCompilePassesTheGpuErrorOn)
{
    const auto library = device->makeLibrary(
        shaderFilesWith("//@fragment tide_fragment", "//@fragment tide_fragment\nthis is not GLSL;"));
    const auto expectCompileError = [](const std::function<void()>& build, const std::string& when) {
        SCOPED_TRACE(when);
        try {
            build();
            ADD_FAILURE() << "built with a broken tide function";
        } catch (const ThemeEngineError& error) {
            ADD_FAILURE() << "reported as the engine's own error: " << error.what();
        } catch (const gpu::Error& error) {
            EXPECT_EQ(error.code(), gpu::ErrorCode::compileFailed);
            EXPECT_NE(std::string(error.what()).find("contour_tide.glsl"), std::string::npos) << error.what();
        }
    };
    expectCompileError([&] { ContourTheme theme(device, library, gpu::PixelFormat::bgra8Unorm); },
                       "made without a first theme");
    expectCompileError([&] { ContourTheme theme(device, library, gpu::PixelFormat::bgra8Unorm, Theme::tide); },
                       "made for tide");

    const ContourTheme theme(device, library, gpu::PixelFormat::bgra8Unorm, Theme::contour);
    EXPECT_TRUE(theme.pipeline(Theme::contour));
    expectCompileError([&] { theme.pipeline(Theme::tide); }, "tide first used");
    expectCompileError([&] { theme.pipeline(Theme::tide); }, "tide used again");
    EXPECT_FALSE(theme.isBuilt(Theme::tide));
    EXPECT_TRUE(theme.pipeline(Theme::space)) << "the other themes are not held back";
}

// The blend the family draws with, measured: colour is the usual "over",
// alpha is the fragment's alpha squared plus what was there times one minus
// the fragment's alpha.
TEST_F(ContourThemeTest, DrawsColourOverTheDrawableAndAlphaWeightedBySourceAlpha)
{
    std::string flat = "//@vertex contour_vertex\nvoid main() { vec2 c = vec2(float((gl_VertexID << 1) & 2), "
                       "float(gl_VertexID & 2)); gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0); }\n";
    for (std::size_t i = 1; i + 1 < kFunctionNames.size(); ++i)
        flat += "//@fragment " + kFunctionNames[i]
            + "\nlayout(location = 0) out vec4 color;\nvoid main() { color = vec4(0.5, 0.25, 1.0, 0.5); }\n";
    flat += "//@compute tide_shore local_size(64)\nvoid main() {}\n";
    const ContourTheme theme(device, library(flat), gpu::PixelFormat::rgba16Float);
    for (const auto& row : ContourTheme::pipelineRows) {
        auto target = texture(gpu::PixelFormat::rgba16Float, 4, 4,
                              gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead);
        auto commandBuffer = queue->makeCommandBuffer();
        gpu::RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        pass.colorAttachment.loadAction = gpu::LoadAction::clear;
        pass.colorAttachment.clearColor = {0.2, 0.6, 0.0, 0.4};
        auto render = commandBuffer->makeRenderCommandEncoder(pass);
        render->setRenderPipelineState(theme.pipeline(row.theme));
        render->drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
        render->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();

        std::vector<std::uint16_t> halves(4 * 4 * 4);
        target->getBytes(halves.data(), 4 * 8, gpu::Region::make2D(0, 0, 4, 4), 0);
        for (std::size_t pixel = 0; pixel < 16; ++pixel) {
            SCOPED_TRACE(std::string(row.fragmentFunction) + " pixel " + std::to_string(pixel));
            EXPECT_NEAR(gpu::testing::halfToFloat(halves[pixel * 4 + 0]), 0.5 * 0.5 + 0.2 * 0.5, 1e-3);
            EXPECT_NEAR(gpu::testing::halfToFloat(halves[pixel * 4 + 1]), 0.25 * 0.5 + 0.6 * 0.5, 1e-3);
            EXPECT_NEAR(gpu::testing::halfToFloat(halves[pixel * 4 + 2]), 1.0 * 0.5, 1e-3);
            EXPECT_NEAR(gpu::testing::halfToFloat(halves[pixel * 4 + 3]), 0.5 * 0.5 + 0.4 * 0.5, 1e-3);
        }
    }
}

} // namespace
} // namespace halcyonite
