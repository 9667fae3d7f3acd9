// The contract every theme engine builds on: pipelines from named functions
// with the engine's own error when one is missing, the blend states landing
// on a real drawable as specified, the fallback texture and the RGBA upload.

#include <QColor>
#include <QImage>

#include <array>

#include "platform/gpu/GpuTestSupport.h"
#include "themes/FallbackTexture.h"
#include "themes/TextureUpload.h"
#include "themes/ThemeBlend.h"
#include "themes/ThemeEngineError.h"
#include "themes/ThemePipelineBuilder.h"

namespace halcyonite {
namespace {

using gpu::BlendFactor;
using gpu::testing::Bgra;

// A full-screen triangle and a fragment function that writes the colour it
// is given at bytes 0, and a kernel: enough to build every kind of pipeline.
constexpr const char* kThemeShaders = R"(
//@vertex test_vertex
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
//@fragment test_fragment
layout(std140, binding = HL_BUFFER(0)) uniform Colour { vec4 colour; };
layout(location = 0) out vec4 fragColour;
void main() { fragColour = colour; }
//@fragment other_fragment
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
//@compute test_kernel local_size(8, 8)
void main() {}
)";

class ThemeEngineContractTest : public gpu::testing::GpuTest {
protected:
    // Each call makes a new builder over the small shader library above, so a function name not
    // listed there counts as missing. The format is the one drawOver gives its target, as a
    // pipeline has to match what it draws into.
    ThemePipelineBuilder builder() { return {device, library(kThemeShaders), gpu::PixelFormat::bgra8Unorm}; }

    // Draws `colour` with `blend` over a 4 x 4 drawable cleared to `clear`.
    Bgra drawOver(ThemeBlend blend, std::array<float, 4> colour, gpu::ClearColor clear)
    {
        // Both functions exist in the test library, so the smoke error is only the argument the
        // call requires and should never be thrown here. The blend is what varies between calls.
        auto pipeline =
            builder().renderPipeline("test_vertex", "test_fragment", blend, themeEngineErrors::smokeShaders);
        auto target = texture(gpu::PixelFormat::bgra8Unorm, 4, 4,
                              gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead);
        gpu::RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        // Clearing at load gives the blend a known destination colour, which is what makes the
        // expected results computable by hand.
        pass.colorAttachment.loadAction = gpu::LoadAction::clear;
        pass.colorAttachment.clearColor = clear;
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        encoder->setRenderPipelineState(pipeline);
        // The four floats are 16 bytes, exactly the std140 size of the one vec4 in the fragment
        // function's uniform block, and index 0 is the binding that block declares.
        encoder->setFragmentBytes(colour.data(), sizeof colour, 0);
        // No vertex buffer is bound: the vertex function derives the corners from the vertex
        // number. Numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3) in clip space, one
        // triangle large enough to cover the whole target.
        encoder->drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
        encoder->endEncoding();
        commandBuffer->commit();
        // The read below needs the finished picture, so encoding is ended, the work committed and
        // its completion awaited, in that order.
        commandBuffer->waitUntilCompleted();
        // Index 5 is row 1, column 1 of the 4 x 4 target. The triangle covers all the pixels with
        // one colour, so a single inner pixel stands for the result.
        return gpu::testing::readBgra(*target)[5];
    }
};

TEST_F(ThemeEngineContractTest, MissingFunctionsFailWithTheEnginesOwnCodeAndText)
{
    struct Case {
        const char* what;
        std::function<void(const ThemePipelineBuilder&)> build;
        int code;
        QString description;
    };
    const std::vector<Case> cases = {
        {"missing fragment",
         [](const ThemePipelineBuilder& b) {
             // The vertex function exists and only the fragment name is unknown; the next case
             // turns this round. The code and text come from the error entry passed in, not from
             // the name that was looked up.
             b.renderPipeline("test_vertex", "net_fragment", ThemeBlend::standard, themeEngineErrors::netShaders);
         },
         -91, "Missing net render shaders"},
        {"missing vertex",
         [](const ThemePipelineBuilder& b) {
             b.renderPipeline("smoke_vertex", "test_fragment", ThemeBlend::standard, themeEngineErrors::smokeShaders);
         },
         -21, "Missing smoke render shaders"},
        {"one of six missing, looked up before anything is built",
         [](const ThemePipelineBuilder& b) {
             // The first three names exist and only the last is missing, so a lookup that stopped
             // after the first match would not throw.
             b.requireFunctions({"test_vertex", "test_fragment", "other_fragment", "space_fragment"},
                                themeEngineErrors::contourShaders);
         },
         -2, "Missing contour render shaders"},
        {"compute function named in the text",
         [](const ThemePipelineBuilder& b) {
             // Unlike the render errors, this text ends with the name of the function asked for,
             // so the builder has to add it to the entry's own words.
             b.computePipeline("weather_update_fog_field", themeEngineErrors::weatherComputeShader);
         },
         -81, "Missing weather compute shader: weather_update_fog_field"},
    };
    // One builder serves all the cases in turn, so a failed lookup must leave it usable for the
    // next.
    const auto b = builder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.build(b);
            // Without this line a call that throws nothing would reach the end of the try block
            // and the case would pass unnoticed.
            ADD_FAILURE() << "no error thrown";
        } catch (const ThemeEngineError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.description(), c.description);
            EXPECT_STREQ(ThemeEngineError::domain, "Halcyonite");
            // One handler for the GPU layer's errors catches the engines' too.
            const gpu::Error& asGpuError = error;
            EXPECT_EQ(asGpuError.code(), gpu::ErrorCode::missingFunction);
            EXPECT_EQ(QString::fromUtf8(asGpuError.what()), c.description);
        }
    }
}

TEST_F(ThemeEngineContractTest, PresentFunctionsBuildPipelinesInTheDrawableFormat)
{
    const auto b = builder();
    auto functions =
        b.requireFunctions({"test_vertex", "test_fragment", "other_fragment"}, themeEngineErrors::contourShaders);
    // The functions come back in the order they were asked for, and callers pick them by position,
    // so the count is asserted before index 2 is used.
    ASSERT_EQ(functions.size(), 3u);
    EXPECT_EQ(functions[2]->name(), "other_fragment");
    // This overload takes functions already found, so it needs no error entry; requireFunctions
    // has dealt with missing names before this point.
    auto pipeline = b.renderPipeline(functions[0], functions[2], ThemeBlend::sourceAlphaWeightedAlpha);
    ASSERT_TRUE(pipeline);
    EXPECT_EQ(pipeline->colorAttachment().pixelFormat, gpu::PixelFormat::bgra8Unorm);
    EXPECT_EQ(pipeline->fragmentFunctionName(), "other_fragment");
    EXPECT_TRUE(b.computePipeline("test_kernel", themeEngineErrors::weatherComputeShader));
}

TEST(ThemeBlendTest, EachVariantDiffersFromTheStandardInOneFactor)
{
    struct Case {
        ThemeBlend blend;
        BlendFactor sourceAlpha;
        BlendFactor destinationRGB;
    };
    // Only the source alpha factor and the destination colour factor vary between the rows. The
    // other factors and both operations are checked against fixed values in the loop, so a variant
    // that drifts in one of those fails too.
    for (const Case& c :
         {Case{ThemeBlend::standard, BlendFactor::one, BlendFactor::oneMinusSourceAlpha},
          Case{ThemeBlend::sourceAlphaWeightedAlpha, BlendFactor::sourceAlpha, BlendFactor::oneMinusSourceAlpha},
          Case{ThemeBlend::additiveColor, BlendFactor::one, BlendFactor::one}}) {
        SCOPED_TRACE(static_cast<int>(c.blend));
        const auto a = themeColorAttachment(gpu::PixelFormat::bgra8Unorm, c.blend);
        EXPECT_TRUE(a.blendingEnabled);
        EXPECT_EQ(a.pixelFormat, gpu::PixelFormat::bgra8Unorm);
        EXPECT_EQ(a.rgbBlendOperation, gpu::BlendOperation::add);
        EXPECT_EQ(a.alphaBlendOperation, gpu::BlendOperation::add);
        // Colour is weighted by its alpha at blend time in all three variants, so the fragment
        // functions must output colour that is not premultiplied.
        EXPECT_EQ(a.sourceRGBBlendFactor, BlendFactor::sourceAlpha);
        EXPECT_EQ(a.sourceAlphaBlendFactor, c.sourceAlpha);
        EXPECT_EQ(a.destinationRGBBlendFactor, c.destinationRGB);
        EXPECT_EQ(a.destinationAlphaBlendFactor, BlendFactor::oneMinusSourceAlpha);
    }
}

TEST_F(ThemeEngineContractTest, BlendStatesLandOnTheDrawableAsSpecified)
{
    // Red is given at full strength beside an alpha of 0.5, not premultiplied. A halved red in the
    // result therefore comes from the blend.
    const std::array<float, 4> halfRed{1.0f, 0.0f, 0.0f, 0.5f};
    const gpu::ClearColor transparent{0, 0, 0, 0};
    const gpu::ClearColor opaqueBlue{0, 0, 1, 1};

    // Over transparent: colour 1 × 0.5; alpha 0.5 × 1 (standard) or 0.5 × 0.5.
    Bgra standard = drawOver(ThemeBlend::standard, halfRed, transparent);
    // An 8-bit channel cannot hold 0.5 exactly, as 127 and 128 lie on either side of it, so the
    // results are compared with a tolerance.
    EXPECT_TRUE(gpu::testing::near(standard.r, 0.5)) << standard;
    EXPECT_TRUE(gpu::testing::near(standard.a, 0.5)) << standard;
    Bgra weighted = drawOver(ThemeBlend::sourceAlphaWeightedAlpha, halfRed, transparent);
    EXPECT_TRUE(gpu::testing::near(weighted.r, 0.5)) << weighted;
    EXPECT_TRUE(gpu::testing::near(weighted.a, 0.25)) << weighted;

    // Over opaque blue: standard halves the blue; additive keeps it whole.
    Bgra over = drawOver(ThemeBlend::standard, halfRed, opaqueBlue);
    // Blue is 0 × 0.5 + 1 × (1 - 0.5) = 0.5, and alpha is 0.5 × 1 + 1 × (1 - 0.5) = 1, so drawing
    // over an opaque target leaves it opaque.
    EXPECT_TRUE(gpu::testing::near(over.b, 0.5)) << over;
    EXPECT_TRUE(gpu::testing::near(over.a, 1.0)) << over;
    Bgra additive = drawOver(ThemeBlend::additiveColor, halfRed, opaqueBlue);
    // Red is 1 × 0.5 + 0 × 1 = 0.5, the same as with the standard blend; only the destination's
    // share differs, with blue 0 × 0.5 + 1 × 1 = 1.
    EXPECT_TRUE(gpu::testing::near(additive.r, 0.5)) << additive;
    EXPECT_TRUE(gpu::testing::near(additive.b, 1.0)) << additive;
}

TEST_F(ThemeEngineContractTest, FallbackTextureIsOneShaderReadPixel)
{
    for (const RGBAPixel pixel : {kFallbackOpaqueWhite, kFallbackTransparent}) {
        auto fallback = makeFallbackTexture(*device, pixel);
        ASSERT_TRUE(fallback);
        EXPECT_EQ(fallback->width(), 1u);
        EXPECT_EQ(fallback->height(), 1u);
        EXPECT_EQ(fallback->pixelFormat(), gpu::PixelFormat::rgba8Unorm);
        EXPECT_EQ(fallback->mipmapLevelCount(), 1u);
        EXPECT_EQ(fallback->usage(), gpu::TextureUsage::shaderRead);
        RGBAPixel read{};
        fallback->getBytes(read.data(), 4, gpu::Region::make2D(0, 0, 1, 1), 0);
        EXPECT_EQ(read, pixel);
    }
    // The loop compares each texture with the constant it was made from, so a wrong constant would
    // go unnoticed there. This line pins the white one to actual bytes.
    EXPECT_EQ(kFallbackOpaqueWhite, (RGBAPixel{255, 255, 255, 255}));
}

TEST_F(ThemeEngineContractTest, UploadKeepsSizeRowOrderAndPremultipliesAlpha)
{
    // 3 x 2, every pixel different, so a flipped or mirrored copy shows.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(1, 0, QColor(0, 255, 0));
    image.setPixelColor(2, 0, QColor(0, 0, 255));
    image.setPixelColor(0, 1, QColor(255, 255, 255));
    image.setPixelColor(1, 1, QColor(0, 0, 0, 0));
    // Premultiplying scales red and green from 255 to 255 × 128 / 255 = 128, and blue stays 0, so
    // the bytes 128, 128, 0, 128 are expected at the end of the second row.
    image.setPixelColor(2, 1, QColor(255, 255, 0, 128)); // half-transparent yellow

    auto uploaded = makeRGBATexture(image, *device);
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->width(), 3u);
    EXPECT_EQ(uploaded->height(), 2u);
    EXPECT_EQ(uploaded->pixelFormat(), gpu::PixelFormat::rgba8Unorm);
    EXPECT_EQ(uploaded->usage(), gpu::TextureUsage::shaderRead);

    std::array<std::uint8_t, 24> bytes{}; // rows of 12 bytes
    uploaded->getBytes(bytes.data(), 12, gpu::Region::make2D(0, 0, 3, 2), 0);
    // Bytes run red, green, blue, alpha, the top row first: red, green and blue, then white, fully
    // transparent and the halved yellow. A swap of red and blue would show in the first pixel
    // already.
    const std::array<std::uint8_t, 24> expected{
        255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255, //
        255, 255, 255, 255, 0, 0,   0, 0,   128, 128, 0,   128, //
    };
    EXPECT_EQ(bytes, expected);
}

TEST_F(ThemeEngineContractTest, UploadOfAnEmptyImageGivesNoTexture)
{
    // Both images are null to Qt, the second because its width is 0. The upload answers with an
    // empty pointer and does not throw, so callers have to test the result before using it.
    EXPECT_FALSE(makeRGBATexture(QImage(), *device));
    EXPECT_FALSE(makeRGBATexture(QImage(0, 5, QImage::Format_ARGB32), *device));
}

} // namespace
} // namespace halcyonite
