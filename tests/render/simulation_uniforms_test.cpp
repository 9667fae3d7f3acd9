// The uniform block as C++ writes it and as the shaders read it. The header
// asserts every C++ offset; this test proves the GLSL declaration agrees: a
// kernel generated from the field list below copies every field, lane by lane,
// into a buffer, and each word must be the one the C++ side wrote there.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gpu/GpuTestSupport.h"
#include "render/SimulationUniforms.h"

namespace halcyonite {
namespace {

// Checks that a C++ struct and its GLSL counterpart place their members at the same bytes. One
// macro list names the fields and their kinds; it expands into kFields, which drives the layout
// checks, the text of the probe kernel and the block of distinct values. The first two tests stay
// on the CPU and look at offsets, sizes and zeroing. The last one compiles the probe beside the
// shaders, feeds it the block and compares the output word by word. Kernel text, output size and
// comparison must walk kFields in the same order with the same lane counts, or the words stop
// lining up.
enum class Kind { Float, UInt, Float2, UInt2, Float3, Float4 };

// Every field of the block, in the order of its offsets.
#define SIMULATION_UNIFORM_FIELDS(X) \
    X(gridSize, UInt2) \
    X(dt, Float) \
    X(time, Float) \
    X(cursorPosition, Float2) \
    X(cursorVelocity, Float2) \
    X(cursorAcceleration, Float2) \
    X(masterIntensity, Float) \
    X(lineBrightness, Float) \
    X(cursorForce, Float) \
    X(windowForce, Float) \
    X(damping, Float) \
    X(lineDensity, Float) \
    X(lineWidth, Float) \
    X(displaySize, Float2) \
    X(windowInfluenceEnabled, UInt) \
    X(autoPilotEnabled, UInt) \
    X(autoPilotSpeed, Float) \
    X(smokeDensity, Float) \
    X(smokeCoverage, Float) \
    X(smokeCloudDominance, Float) \
    X(smokeSoftness, Float) \
    X(smokeTurbulence, Float) \
    X(smokeGlow, Float) \
    X(smokeParticleCoverage, Float) \
    X(smokeParticleVisibility, Float) \
    X(magneticFilingDensity, Float) \
    X(magneticFilingLength, Float) \
    X(magneticFilingThickness, Float) \
    X(magneticCursorMagnetism, Float) \
    X(magneticWindowCoupling, Float) \
    X(magneticFilamentSharpness, Float) \
    X(magneticLightIntensity, Float) \
    X(magneticLightRadius, Float) \
    X(magneticFilamentColor, Float4) \
    X(magneticHoverGlowEnabled, UInt) \
    X(magneticMode, UInt) \
    X(glyphDensity, Float) \
    X(glyphBaseSize, Float) \
    X(glyphSizeRandomness, Float) \
    X(glyphHoverScale, Float) \
    X(glyphNeighborRadius, Float) \
    X(glyphNeighborInfluence, Float) \
    X(glyphMotionInfluence, Float) \
    X(glyphLookAtStrength, Float) \
    X(glyphScaleEnabled, UInt) \
    X(glyphHoverGlowEnabled, UInt) \
    X(glyphNeighborEnabled, UInt) \
    X(glyphLookAtEnabled, UInt) \
    X(glyphSourceMode, UInt) \
    X(glyphEmojiUseTint, UInt) \
    X(asciiDensity, Float) \
    X(asciiBaseSize, Float) \
    X(asciiSizeRandomness, Float) \
    X(asciiHoverScale, Float) \
    X(asciiHoverGlowEnabled, UInt) \
    X(asciiHoverShuffleSpeed, Float) \
    X(asciiPadding0, Float) \
    X(asciiHoverShuffleRadius, Float) \
    X(asciiImageHoverShuffleEnabled, UInt) \
    X(asciiMotionInfluence, Float) \
    X(asciiFocusRadius, Float) \
    X(asciiPulseAmount, Float) \
    X(asciiOpacity, Float) \
    X(asciiGlyphCount, UInt) \
    X(asciiAtlasColumns, UInt) \
    X(asciiAtlasRows, UInt) \
    X(asciiModeImage, UInt) \
    X(asciiHasImage, UInt) \
    X(asciiImageSizingMode, UInt) \
    X(asciiImageSize, Float2) \
    X(asciiImageLevels, Float3) \
    X(asciiImageAutoLevels, UInt) \
    X(asciiImageBlackPoint, Float) \
    X(asciiImageWhitePoint, Float) \
    X(asciiImageGamma, Float) \
    X(liquidGlassRefraction, Float) \
    X(liquidGlassEdgeLensing, Float) \
    X(liquidGlassFresnel, Float) \
    X(liquidGlassSpecular, Float) \
    X(liquidGlassChromaticAberration, Float) \
    X(liquidGlassSurfaceScale, Float) \
    X(liquidGlassSurfaceSpeed, Float) \
    X(liquidGlassRippleAmplitude, Float) \
    X(liquidGlassRippleFrequency, Float) \
    X(liquidGlassRippleDecay, Float) \
    X(liquidGlassCursorRadius, Float) \
    X(liquidGlassCursorResponse, Float) \
    X(liquidGlassBlur, Float) \
    X(liquidGlassContrastBoost, Float) \
    X(liquidGlassTintOpacity, Float) \
    X(liquidGlassBrightness, Float) \
    X(liquidGlassSaturation, Float) \
    X(liquidGlassImageSizingMode, UInt) \
    X(liquidGlassClearTintMode, UInt) \
    X(liquidGlassHasImage, UInt) \
    X(liquidGlassLensEnabled, UInt) \
    X(liquidGlassImageSize, Float2) \
    X(liquidGlassLensShape, UInt) \
    X(liquidGlassLensShowBorder, UInt) \
    X(liquidGlassLensSize, Float) \
    X(liquidGlassLensCornerRadius, Float) \
    X(liquidGlassLensEdgeSoftness, Float) \
    X(liquidGlassLensCutIntensity, Float) \
    X(liquidGlassLensMagnification, Float) \
    X(liquidGlassLensRefractionBoost, Float) \
    X(liquidGlassLensBorderWidth, Float) \
    X(liquidGlassLensPadding0, Float) \
    X(pulseDensity, Float) \
    X(pulseThickness, Float) \
    X(pulsePropagationSpeed, Float) \
    X(pulseDamping, Float) \
    X(pulseGlow, Float) \
    X(pulseTurbulence, Float) \
    X(pulseFill, Float) \
    X(pulseCursorResponse, Float) \
    X(pulseWindowResponse, Float) \
    X(netDensity, Float) \
    X(netLineThickness, Float) \
    X(netHoleSize, Float) \
    X(netHoleVariation, Float) \
    X(netNeighborEffect, Float) \
    X(netCursorInfluence, Float) \
    X(netDamping, Float) \
    X(netAutoWaveIntensity, Float) \
    X(netAutoWaveSpeed, Float) \
    X(netHoleShape, UInt) \
    X(netPadding0, UInt) \
    X(netPadding1, UInt) \
    X(netPadding2, UInt) \
    X(netColor, Float3) \
    X(netColorPadding, Float) \
    X(mathPreset, UInt) \
    X(mathPadding0, UInt) \
    X(mathPadding1, UInt) \
    X(mathPadding2, UInt) \
    X(mathA, Float) \
    X(mathB, Float) \
    X(mathC, Float) \
    X(mathD, Float) \
    X(mathE, Float) \
    X(mathScale, Float) \
    X(mathThickness, Float) \
    X(mathContrast, Float) \
    X(mathFlowSpeed, Float) \
    X(mathRotation, Float) \
    X(mathPadding3, Float2) \
    X(helixRadius, Float) \
    X(helixPitch, Float) \
    X(helixStrandThickness, Float) \
    X(helixCameraDistance, Float) \
    X(helixPadding3, Float) \
    X(helixTwistSpeed, Float) \
    X(helixPhaseOffset, Float) \
    X(helixDepthShading, Float) \
    X(helixWobble, Float) \
    X(helixPadding0, Float3) \
    X(helixStrandColor, Float3) \
    X(helixPadding1, Float) \
    X(helixInstancePosition, Float3) \
    X(helixPadding2, Float) \
    X(helixPadding4, Float3) \
    X(helixRotation, Float) \
    X(tidePrimaryPeriod, Float) \
    X(tideSecondaryPeriod, Float) \
    X(tideWaveAmplitude, Float) \
    X(tidePhaseOffset, Float) \
    X(tideShorelineDamping, Float) \
    X(tideFoamThreshold, Float) \
    X(tideRefractionStrength, Float) \
    X(tideBeatSharpness, Float) \
    X(tideDepthGradient, Float) \
    X(tideLongshoreDrift, Float) \
    X(tideMoonPull, Float) \
    X(tideFoamPersistence, Float) \
    X(tideBreathingSync, UInt) \
    X(tidePadding0, UInt) \
    X(tidePadding1, UInt) \
    X(tidePadding2, UInt) \
    X(neonFlickerEnabled, UInt) \
    X(neonWireStyle, UInt) \
    X(neonPadding0, UInt) \
    X(neonPadding1, UInt) \
    X(neonFlickerAmount, Float) \
    X(neonGlowIntensity, Float) \
    X(neonTubeThickness, Float) \
    X(neonWireThickness, Float) \
    X(neonPulseSpeed, Float) \
    X(neonJitterAmount, Float) \
    X(neonScanlineAmount, Float) \
    X(neonWireColorMix, Float) \
    X(weatherRainEnabled, UInt) \
    X(weatherSnowEnabled, UInt) \
    X(weatherFogEnabled, UInt) \
    X(weatherSunEnabled, UInt) \
    X(weatherLightningEnabled, UInt) \
    X(weatherPadding0, UInt) \
    X(weatherPadding1, UInt) \
    X(weatherPadding2, UInt) \
    X(weatherSharedWindDirection, Float) \
    X(weatherSharedWindSpeed, Float) \
    X(weatherSharedTurbulence, Float) \
    X(weatherAmbientDimness, Float) \
    X(weatherRainRate, Float) \
    X(weatherRainDropLength, Float) \
    X(weatherRainDropThickness, Float) \
    X(weatherRainFallSpeed, Float) \
    X(weatherRainSplashEnabled, Float) \
    X(weatherRainSplash, Float) \
    X(weatherRainSplashSize, Float) \
    X(weatherRainSplashSpread, Float) \
    X(weatherRainSplashVerticalSpread, Float) \
    X(weatherRainSplashSpeed, Float) \
    X(weatherRainSplashGravity, Float) \
    X(weatherSnowRate, Float) \
    X(weatherSnowParticleSize, Float) \
    X(weatherSnowFallSpeed, Float) \
    X(weatherSnowFlutter, Float) \
    X(weatherSnowAccumulate, Float) \
    X(weatherSnowMelt, Float) \
    X(weatherSnowBrightness, Float) \
    X(weatherFogSpeed, Float) \
    X(weatherFogGlow, Float) \
    X(weatherFogBrightness, Float) \
    X(weatherFogCoverage, Float) \
    X(weatherFogParticleCoverage, Float) \
    X(weatherFogParticleVisibility, Float) \
    X(weatherFogPadding0, Float) \
    X(weatherFogColor, Float3) \
    X(weatherSunPosition, Float2) \
    X(weatherSunColor, Float3) \
    X(weatherSunIntensity, Float) \
    X(weatherSunBrightness, Float) \
    X(weatherSunRadius, Float) \
    X(weatherSunSoftness, Float) \
    X(weatherSunWarmth, Float) \
    X(weatherLightningFrequency, Float) \
    X(weatherLightningFlashIntensity, Float) \
    X(weatherLightningBoltLength, Float) \
    X(weatherLightningBranchComplexity, Float) \
    X(weatherLightningThickness, Float) \
    X(weatherLightningDecay, Float) \
    X(weatherBottomCollisionY, Float) \
    X(weatherBottomBandHeight, Float) \
    X(weatherRainCount, UInt) \
    X(weatherSnowCount, UInt) \
    X(weatherPadding3, UInt) \
    X(weatherPadding4, UInt) \
    X(weatherPadding5, UInt) \
    X(weatherPadding6, UInt) \
    X(weatherPadding7, Float) \
    X(weatherPadding8, Float) \
    X(weatherPadding9, Float) \
    X(weatherPadding10, Float) \
    X(spaceBlackHolePosition, Float2) \
    X(spaceBlackHoleRadius, Float) \
    X(spaceLensingStrength, Float) \
    X(spaceLensingFalloff, Float) \
    X(spacePhotonRingIntensity, Float) \
    X(spaceDiskInnerRadius, Float) \
    X(spaceDiskOuterRadius, Float) \
    X(spaceDiskThickness, Float) \
    X(spaceDiskSpin, Float) \
    X(spaceDiskTurbulence, Float) \
    X(spaceDiskInclination, Float) \
    X(spaceGasCloudDensity, Float) \
    X(spaceGasCloudScale, Float) \
    X(spaceStarDensity, Float) \
    X(spaceStarSize, Float) \
    X(spaceExposure, Float) \
    X(spaceBloom, Float) \
    X(spaceQuality, Float) \
    X(spaceAdaptiveQualityEnabled, UInt) \
    X(spaceTimeScale, Float) \
    X(spaceColorTemperature, Float) \
    X(spaceLensedArcIntensity, Float) \
    X(spaceLensedArcThickness, Float) \
    X(spaceViewElevation, Float) \
    X(spaceViewAzimuth, Float) \
    X(spaceInfallSpeed, Float) \
    X(spaceInfallDirection, Float) \
    X(spaceStarDisappearThreshold, Float) \
    X(spaceStarColor, Float3) \
    X(spaceCloudColor, Float3) \
    X(spaceBackgroundOpacity, Float) \
    X(spaceStarStretch, Float) \
    X(spacePadding0, Float) \
    X(spacePadding1, Float) \
    X(neonFloatingSpeed, Float) \
    X(neonFloatingAmplitude, Float) \
    X(neonRotationSpeed, Float) \
    X(neonRotationAmount, Float) \
    X(neonStaticAngle, Float) \
    X(neonMotionPadding, Float)

// One row of the list. The name does double duty: it is pasted into the kernel as the GLSL member
// name and shown in failure messages, so a field has to be spelt alike in C++ and GLSL.
struct Field {
    const char* name;
    std::size_t offset;
    Kind kind;
};

// Each X(name, kind) becomes a row by stringizing the name, taking its offset from the struct and
// picking the enumerator, so X(dt, Float) gives {"dt", offsetof(SimulationUniforms, dt),
// Kind::Float}. A name the struct lacks fails to compile. The kind is not checked against the
// member's C++ type here; a wrong one shows up in the tests.
constexpr Field kFields[] = {
#define FIELD_ROW(name, kind) Field{#name, offsetof(SimulationUniforms, name), Kind::kind},
    SIMULATION_UNIFORM_FIELDS(FIELD_ROW)
#undef FIELD_ROW
};

// Decides how a lane travels: float lanes go through floatBitsToUint in the kernel and get a float
// pattern in the block, the two unsigned kinds are copied as they are. A new integer kind has to
// be added here as well as to the switch below.
bool isFloat(Kind kind)
{
    return kind != Kind::UInt && kind != Kind::UInt2;
}

// Values the fill writes: a Float3 writes three and leaves its zero lane.
int writtenLanes(Kind kind)
{
    // Without a default case a compiler can warn when a new kind is not handled.
    switch (kind) {
    case Kind::Float:
    case Kind::UInt: return 1;
    case Kind::Float2:
    case Kind::UInt2: return 2;
    case Kind::Float3: return 3;
    case Kind::Float4: return 4;
    }
    // Reached only by a value that is no enumerator; the function still has to return something on
    // that path.
    return 0;
}

// Words the field occupies in the block (a Float3 takes a whole 16-byte slot).
int slotLanes(Kind kind)
{
    // Differs from writtenLanes for Float3 alone: 4 words instead of 3. Code that measures or
    // reads the block uses this count, code that fills it uses the other.
    return kind == Kind::Float3 ? 4 : writtenLanes(kind);
}

// Walks the rows once, keeping the end of the previous field. Gaps are allowed between fields but
// overlaps and steps backwards are not, and the sums at the end fix how large the gaps are in
// total.
TEST(SimulationUniformsLayout, FieldsCoverTheBlockInOrderWithoutOverlap)
{
    // The loop accepts gaps, so a row dropped from the middle of the list would pass its checks;
    // this count and the byte sum below are what notice it.
    EXPECT_EQ(std::size(kFields), 293u);
    std::size_t end = 0;
    std::size_t fieldBytes = 0;
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.name);
        const std::size_t size = 4u * slotLanes(field.kind);
        // Greater or equal, because alignment can force a gap. The fields from gridSize to
        // lineWidth fill 68 bytes when packed, and displaySize, a Float2, needs a multiple of 8,
        // so it can start at 72 at the earliest.
        EXPECT_GE(field.offset, end);
        // The required alignment equals the slot size: 4 for one word, 8 for two, 16 for Float3
        // and Float4. These are the alignments GLSL gives scalars, vec2 and vec4 in its standard
        // block layouts.
        EXPECT_EQ(field.offset % (size >= 16 ? 16 : size), 0u);
        end = field.offset + size;
        fieldBytes += size;
    }
    EXPECT_EQ(end, SimulationUniforms::fieldBytes);
    // The fields end at byte 1432, which is no multiple of 16; the struct is rounded up to 1440 =
    // 90 * 16, leaving 8 bytes of tail.
    EXPECT_EQ(sizeof(SimulationUniforms), 1440u);
    // 1432 bytes of fields, of which 88 are unnamed gaps.
    EXPECT_EQ(fieldBytes, 1432u - 88u);
}

TEST(SimulationUniformsLayout, NewBlockIsAllZero)
{
    // The bytes are counted over the whole object, so gaps and tail have to be zero as well as the
    // named fields.
    const SimulationUniforms block{};
    std::vector<std::byte> bytes(sizeof block);
    std::memcpy(bytes.data(), &block, sizeof block);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), std::byte{0}), static_cast<std::ptrdiff_t>(sizeof block));
}

// Builds the kernel as text, one assignment per slot lane. The first rows give "words[n++] =
// uniforms.gridSize.x;", the same for .y, then "words[n++] = floatBitsToUint(uniforms.dt);". Since
// n grows with each assignment, the order of kFields is the order of the output. The block is read
// through the included declaration, so the probe sees the layout that declaration has.
std::string probeKernel()
{
    std::string text = "//@compute uniform_layout_probe local_size(1)\n"
                       "//@include simulation_uniforms\n"
                       "layout(std430, binding = HL_BUFFER(1)) writeonly buffer Probe { uint words[]; };\n"
                       "void main() {\n"
                       "    uint n = 0u;\n";
    static const char* const lanes[] = {".x", ".y", ".z", ".w"};
    for (const Field& field : kFields) {
        // The slot count, not the written count: a Float3 is read up to .w, which also requires
        // the GLSL member to have four components, since .w on a vec3 does not compile.
        const int count = slotLanes(field.kind);
        for (int lane = 0; lane < count; ++lane) {
            // A scalar gets no suffix; wider fields get one per lane.
            std::string access = std::string("uniforms.") + field.name + (count > 1 ? lanes[lane] : "");
            // floatBitsToUint keeps the bit pattern, so the comparison later is exact. A plain
            // conversion to uint would turn 1004.25 into 1004 and lose the pattern.
            text += "    words[n++] = " + (isFloat(field.kind) ? "floatBitsToUint(" + access + ")" : access) + ";\n";
        }
    }
    return text + "}\n";
}

// A distinct word for every lane of every field; zero lanes stay zero.
SimulationUniforms distinctBlock()
{
    SimulationUniforms block{};
    // Writing goes by offset and memcpy rather than by member, so one loop serves all kinds and no
    // float or integer is stored through a pointer of the wrong type.
    auto* bytes = reinterpret_cast<unsigned char*>(&block);
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const Field& field = kFields[i];
        for (int lane = 0; lane < writtenLanes(field.kind); ++lane) {
            // Four tags are set aside per field, so no two lanes share one: gridSize (row 0) has
            // tags 0 and 1, dt (row 1) has 4, cursorPosition (row 3) has 12 and 13.
            const auto tag = static_cast<std::uint32_t>(i * 4 + lane);
            if (isFloat(field.kind)) {
                // dt, with tag 4, becomes 1004.25. The largest tag is 1168, from the last row, so
                // values stay below 2169 and a float holds them exactly. The quarter makes a value
                // that was converted to an integer on the way differ from the one written.
                const float value = 1000.0f + static_cast<float>(tag) + 0.25f;
                std::memcpy(bytes + field.offset + 4 * lane, &value, 4);
            } else {
                // The high byte 0x5A keeps integer words apart from the float ones, whose patterns
                // start with 0x44 or 0x45 in this range. A swap between a float and an integer
                // field therefore shows as a mismatch too.
                const std::uint32_t value = 0x5A000000u | tag;
                std::memcpy(bytes + field.offset + 4 * lane, &value, 4);
            }
        }
    }
    return block;
}

class SimulationUniformsOnGpu : public gpu::testing::GpuTest {};

TEST_F(SimulationUniformsOnGpu, EveryFieldReadsBackThroughTheShaderDeclaration)
{
    auto sources = gpu::Library::readFolder(":/shaders");
    // The probe joins the sources of the shader folder before the library is made, so that its
    // include can name the declaration the shaders use.
    sources.push_back({"uniform_layout_probe.glsl", probeKernel()});
    auto library = device->makeLibrary(sources);
    auto probe = device->makeComputePipelineState(library->function("uniform_layout_probe"));

    // Has to add up to the number of assignments probeKernel emits, so it uses the same slotLanes.
    // With the 1344 field bytes the layout test expects, that is 336 words.
    std::size_t wordCount = 0;
    for (const Field& field : kFields)
        wordCount += slotLanes(field.kind);
    auto output = device->makeBuffer(wordCount * 4);
    ASSERT_TRUE(output);

    // Kept in a variable because it is needed twice: as the input of the dispatch and as the
    // expected values afterwards.
    const SimulationUniforms block = distinctBlock();
    auto commandBuffer = queue->makeCommandBuffer();
    auto encoder = commandBuffer->makeComputeCommandEncoder();
    encoder->setComputePipelineState(probe);
    // Index 0 carries the uniform block; the output goes to index 1, matching HL_BUFFER(1) in the
    // kernel text.
    encoder->setBytes(&block, sizeof block, 0);
    encoder->setBuffer(output, 0, 1);
    // One thread in a group of one is enough, as a single run of main writes all the words.
    encoder->dispatchThreads({1, 1, 1}, {1, 1, 1});
    encoder->endEncoding();
    commandBuffer->commit();
    // The output is read on the CPU right below, so the GPU has to be finished first.
    commandBuffer->waitUntilCompleted();

    const auto* words = static_cast<const std::uint32_t*>(output->contents());
    const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
    // Counts output words across all fields, in step with the kernel's own n. It is not a block
    // offset: the unnamed gaps are skipped in the output.
    std::size_t n = 0;
    int mismatches = 0;
    for (const Field& field : kFields) {
        // Runs over the slot, so the fourth lane of a Float3 is compared as well; distinctBlock
        // left it zero, and the shader has to read zero there.
        for (int lane = 0; lane < slotLanes(field.kind); ++lane, ++n) {
            std::uint32_t expected = 0;
            std::memcpy(&expected, bytes + field.offset + 4 * lane, 4);
            // The counter rises only on a mismatch and goes on rising past 20, while the messages
            // stop there. One shifted field can put many later ones out of place, and the first
            // few names show where it began.
            if (words[n] != expected && ++mismatches <= 20)
                ADD_FAILURE() << field.name << " lane " << lane << ": shader read 0x" << std::hex << words[n]
                              << ", C++ wrote 0x" << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace halcyonite
