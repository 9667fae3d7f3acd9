// Sampling the math theme's curve: the custom x(t), y(t) curve and the five
// built-in presets, their caches (a still curve is sampled once, an animated
// one once per frame), clamps, separators and buffer growth. Runs on plain
// memory buffers; the presets are checked against Python as a reference.

#include "engine/MathCurveMemoryBuffer.h"
#include "engine/MathCurveSampler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace halcyonite {
namespace {

// One float step below the float nearest to pi, which is 3.1415927f. The first custom sample is
// compared with it exactly, so another rounding of pi would fail that test; the Python reference
// uses the same value.
constexpr float kPi = 3.1415925f;

// A sampler over memory buffers that records every buffer it was given.
struct SamplerFixture {
    // The fixture shares ownership of the buffers, so they can still be inspected after the
    // sampler has dropped them, and a use count of 1 then means that nobody else holds one.
    std::vector<std::shared_ptr<MathCurveMemoryBuffer>> made;
    // Lengths in bytes, noted before the failure switch is looked at, so a refused request is
    // recorded too.
    std::vector<std::size_t> requestedLengths;
    bool allocationFails = false;

    // Declared last, so the members its callback writes to exist before the sampler and outlive
    // it. The callback captures this, which means a fixture must stay where it was built.
    MathCurveSampler sampler{[this](std::size_t length) -> std::shared_ptr<MathCurveBuffer> {
        requestedLengths.push_back(length);
        if (allocationFails)
            return nullptr;
        made.push_back(std::make_shared<MathCurveMemoryBuffer>(length));
        return made.back();
    }};

    // Adds up the writes to all buffers handed out so far. Tests use it to tell a resampled curve
    // from one served out of a cache, which adds no write.
    int uploads() const
    {
        int total = 0;
        for (const auto& buffer : made)
            total += buffer->writeCount();
        return total;
    }

    // Copies the points out, so a later curve written to the same buffer cannot change what a test
    // holds. The curve must have a buffer, because the pointer is dereferenced without a check.
    static std::vector<MathCurvePoint> points(const MathCurve& curve)
    {
        const auto& all = dynamic_cast<const MathCurveMemoryBuffer&>(*curve.buffer).points();
        // A buffer can be longer than the curve in it, as when supernova reuses the one made for
        // sineCosine, so the copy stops at the curve's own count.
        return {all.begin(), all.begin() + curve.count};
    }
};

// Sets the custom preset and the switch together, since a custom curve is drawn only when both are
// in place.
MathParameters customMath(QString x, QString y)
{
    MathParameters math;
    math.preset = MathFunctionPreset::custom;
    math.useCustomFunction = true;
    math.customXExpression = std::move(x);
    math.customYExpression = std::move(y);
    return math;
}

MathParameters presetMath(MathFunctionPreset preset)
{
    MathParameters math;
    math.preset = preset;
    return math;
}

// The one form in which the sampler reports that there is nothing to draw: no buffer, no points
// and a domain of 1 by 1.
void expectNoCurve(const MathCurve& curve)
{
    EXPECT_EQ(curve.buffer, nullptr);
    EXPECT_EQ(curve.count, 0u);
    EXPECT_EQ(curve.domain, (std::array<float, 2>{1.0f, 1.0f}));
}

// ---------------------------------------------------------------------------
// Custom curves

TEST(MathCurveSampler, CustomCurveSamples280ValuesOfTFromMinusPiToPi)
{
    SamplerFixture f;
    const MathCurve curve = f.sampler.mathCurve(customMath("t", "sin t"), true, 0.0f);
    ASSERT_NE(curve.buffer, nullptr);
    ASSERT_EQ(curve.count, 280u);
    // The length is in bytes: 280 points of 8 bytes make 2240, and 35 + 9 boxes of 16 bytes make
    // 704, together 2944. The 279 segments need 35 chunks of eight, and those need 9 groups of
    // four.
    EXPECT_EQ(f.requestedLengths, std::vector<std::size_t>{2944}) << "280 points, 35 chunk boxes, 9 group boxes";

    const auto points = SamplerFixture::points(curve);
    EXPECT_EQ(points.front().x, -kPi);
    EXPECT_NEAR(points.back().x, kPi, 1e-5f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The step is 2 * 3.1415925 / 279, because 280 samples span 279 gaps. The comparison is
        // exact, so computing t by repeated addition, which gathers rounding errors, could fail
        // here.
        EXPECT_EQ(points[i].x, -kPi + float(i) * 0.022520376f);
        EXPECT_EQ(points[i].y, std::sin(points[i].x));
    }
    // 279 steps is odd: the middle samples fall either side of 0, neither on it.
    EXPECT_LT(points[139].x, 0.0f);
    EXPECT_GT(points[140].x, 0.0f);
    // The domain reaches as far as the largest distance from 0 on each axis: pi for x, while y
    // stays within 1 and gets 1, the least a domain can be.
    EXPECT_NEAR(curve.domain[0], 3.1415925f, 1e-5f);
    EXPECT_EQ(curve.domain[1], 1.0f);
}

TEST(MathCurveSampler, CustomValuesAreClampedToEight)
{
    SamplerFixture f;
    const MathCurve curve = f.sampler.mathCurve(customMath("100", "-t*1000"), true, 0.0f);
    ASSERT_EQ(curve.count, 280u);
    for (const MathCurvePoint& p : SamplerFixture::points(curve)) {
        EXPECT_EQ(p.x, 8.0f);
        EXPECT_GE(p.y, -8.0f);
        EXPECT_LE(p.y, 8.0f);
    }
    // At the first sample t is about -3.14, so -t*1000 is about 3142 and is cut to 8. At the other
    // end it is cut to -8, while x is 100 throughout and becomes 8 at all samples.
    EXPECT_EQ(SamplerFixture::points(curve).front().y, 8.0f);
    EXPECT_EQ(curve.domain, (std::array<float, 2>{8.0f, 8.0f}));
}

TEST(MathCurveSampler, NoCustomCurveForBadEmptyOrFailingExpressions)
{
    struct Case {
        const char* label;
        QString x;
        QString y;
    };
    // Two kinds of failure are covered: text that yields no usable expression, and values that go
    // wrong while sampling. There is no implied multiplication, so "2t" leaves two values. Near t
    // = pi, exp(t*30) is about e^94, beyond a float's range; an infinite value refuses the whole
    // curve and is not clamped to 8.
    const std::vector<Case> cases{
        {"empty x", "", "t"},
        {"blank y", "t", " \n\t "},
        {"does not compile", "t)", "t"},
        {"unknown variable", "t", "x"},
        {"two values left", "2t", "t"},
        {"overflows at the end", "t", "exp(t*30)"},
        {"not a number for t < 0", "t^0.5", "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SamplerFixture f;
        expectNoCurve(f.sampler.mathCurve(customMath(c.x, c.y), true, 1.0f));
        // Asked again at another time, so that a failure remembered from the first call cannot
        // turn into a curve on the second.
        expectNoCurve(f.sampler.mathCurve(customMath(c.x, c.y), true, 2.0f));
        // Allocation would have succeeded here, so an empty list shows that no buffer is requested
        // until the samples are known to be good.
        EXPECT_TRUE(f.made.empty());
    }
}

TEST(MathCurveSampler, CustomCurveIsOnlyDrawnForTheCustomPresetWithCustomFunctionOn)
{
    SamplerFixture f;
    MathParameters math = customMath("t", "t");
    math.useCustomFunction = false;
    expectNoCurve(f.sampler.mathCurve(math, true, 0.0f)); // the custom preset has no built-in points
    expectNoCurve(f.sampler.customMathCurve(math, 0.0f));

    math.useCustomFunction = true;
    math.preset = MathFunctionPreset::rose;
    // The custom expressions are still filled in and switched on; the preset alone decides, and
    // rose has 133 points.
    EXPECT_EQ(f.sampler.mathCurve(math, true, 0.0f).count, 133u); // the preset, not the expressions
    // Calling the custom path directly does not get round the preset check.
    expectNoCurve(f.sampler.customMathCurve(math, 0.0f));
}

// Counts writes over ten frames to show what belongs to the cache key: the time counts only when
// an expression reads it.
TEST(MathCurveSampler, CustomCurveIsRebuiltOnlyWhenItsInputsChange)
{
    struct Case {
        const char* label;
        QString y;
        int expectedUploads; // over ten frames with a moving time
    };
    // In the last case TIME*0 adds nothing to the value, yet the curve is sampled ten times. What
    // matters is that the variable is read, not whether it changes the result; the upper-case
    // spelling names the same variable.
    const std::vector<Case> cases{
        {"reads t only", "sin(a*t)", 1},
        {"reads time", "sin(a*t + time)", 10},
        {"reads time in the other axis only", "TIME*0+t", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SamplerFixture f;
        const MathParameters math = customMath("t", c.y);
        for (int frame = 0; frame < 10; ++frame) {
            // Times run from 0 to 2.25 with no repeat, so a curve that reads time cannot be served
            // from an earlier frame.
            const float time = 0.25f * float(frame);
            // Two displays draw each frame; the second is served from the cache.
            ASSERT_EQ(f.sampler.mathCurve(math, true, time).count, 280u);
            ASSERT_EQ(f.sampler.mathCurve(math, true, time).count, 280u);
        }
        EXPECT_EQ(f.uploads(), c.expectedUploads);
        EXPECT_EQ(f.made.size(), 1u); // one buffer, reused
        // The flag has to agree with the caching: it is true exactly for the cases that were
        // resampled as time moved.
        EXPECT_EQ(f.sampler.customCurveDependsOnTime(), c.expectedUploads > 1);
    }
}

TEST(MathCurveSampler, AnyParameterChangeResamplesAndSurroundingWhiteSpaceDoesNot)
{
    SamplerFixture f;
    MathParameters math = customMath("t", "a*sin(t)");
    f.sampler.mathCurve(math, true, 0.0f);
    ASSERT_EQ(f.uploads(), 1);

    // Both expressions gain only leading and trailing white space, which is trimmed before the
    // texts are compared.
    math.customXExpression = "  t\n";
    math.customYExpression = "\ta*sin(t)  \r\n";
    f.sampler.mathCurve(math, true, 0.0f);
    EXPECT_EQ(f.uploads(), 1) << "white space at the ends is not part of the expression";

    // The smallest possible change of a float, to show that parameters are compared without a
    // tolerance.
    math.e = std::nextafter(math.e, 2.0f); // e is not even read; its bits still count
    f.sampler.mathCurve(math, true, 0.0f);
    EXPECT_EQ(f.uploads(), 2);

    // Two changes in a row, to -0 and back to 0, take the count from 2 to 4. A comparison with ==
    // would treat the two zeros as equal and miss the second.
    math.a = -0.0f;
    f.sampler.mathCurve(math, true, 0.0f);
    math.a = 0.0f;
    f.sampler.mathCurve(math, true, 0.0f);
    EXPECT_EQ(f.uploads(), 4) << "-0 and 0 differ in their bits";

    math.customYExpression = "a*sin(t) ";
    f.sampler.mathCurve(math, true, 0.0f);
    EXPECT_EQ(f.uploads(), 4);
    // Spaces inside the expression are not trimmed, so this counts as a new text although it
    // computes the same curve.
    math.customYExpression = "a * sin(t)";
    f.sampler.mathCurve(math, true, 0.0f);
    EXPECT_EQ(f.uploads(), 5) << "a different text is compiled and sampled again";
}

TEST(MathCurveSampler, FailedSamplingNeverLeavesAStaleCurveBehind)
{
    SamplerFixture f;
    MathParameters math = customMath("t", "a*exp(t*a)");
    math.a = 0.1f; // y stays below 1
    const MathCurve good = f.sampler.mathCurve(math, true, 0.0f);
    ASSERT_EQ(good.count, 280u);
    // Copied now, because the curve shares its buffer with the sampler and later calls may write
    // into it.
    const auto goodPoints = SamplerFixture::points(good);
    const auto goodDomain = good.domain;
    ASSERT_EQ(goodDomain[1], 1.0f);

    // With a = 30 the product passes the float range at about t = 2.84, so most of the 280 samples
    // have been worked out before the failure shows. None of that partial work may surface as a
    // curve.
    math.a = 30.0f; // reaches 8 soon, overflows only for the last samples
    expectNoCurve(f.sampler.mathCurve(math, true, 0.0f));

    math.a = 0.1f;
    // The same parameters as before the failure must give the same curve again, whether it is kept
    // or sampled anew.
    const MathCurve again = f.sampler.mathCurve(math, true, 0.0f);
    ASSERT_EQ(again.count, 280u);
    EXPECT_EQ(again.domain, goodDomain);
    const auto againPoints = SamplerFixture::points(again);
    // Compares bits, which also tells -0 from 0. The bit_cast compiles only while a point is
    // exactly 8 bytes, two floats without padding.
    for (std::size_t i = 0; i < againPoints.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(againPoints[i]), std::bit_cast<std::uint64_t>(goodPoints[i]));
}

// An empty expression gives no curve but leaves the last good one cached. When the text comes
// back, the same buffer is returned and the upload count stays at 1.
TEST(MathCurveSampler, AnEmptiedExpressionKeepsTheCacheForItsReturn)
{
    SamplerFixture f;
    MathParameters math = customMath("t", "t*t");
    const MathCurve first = f.sampler.mathCurve(math, true, 0.0f);
    math.customYExpression = "";
    expectNoCurve(f.sampler.mathCurve(math, true, 0.0f));
    math.customYExpression = "t*t";
    const MathCurve back = f.sampler.mathCurve(math, true, 0.0f);
    EXPECT_EQ(back.buffer, first.buffer);
    EXPECT_EQ(back.count, 280u);
    EXPECT_EQ(back.domain, first.domain);
    EXPECT_EQ(f.uploads(), 1);
}

// A refused allocation must not be remembered as the result for its inputs: the same requests
// succeed as soon as buffers can be had again. Both the custom and the built-in path are tried.
TEST(MathCurveSampler, FailedAllocationGivesNoCurveAndIsRetried)
{
    SamplerFixture f;
    f.allocationFails = true;
    expectNoCurve(f.sampler.mathCurve(customMath("t", "t"), true, 0.0f));
    expectNoCurve(f.sampler.mathCurve(presetMath(MathFunctionPreset::rose), true, 0.0f));
    f.allocationFails = false;
    EXPECT_EQ(f.sampler.mathCurve(customMath("t", "t"), true, 0.0f).count, 280u);
    EXPECT_EQ(f.sampler.mathCurve(presetMath(MathFunctionPreset::rose), true, 0.0f).count, 133u);
}

TEST(MathCurveSampler, DroppingTheCurvesFreesBuffersAndResamplesOnReturn)
{
    SamplerFixture f;
    const MathParameters custom = customMath("t", "t");
    const MathParameters rose = presetMath(MathFunctionPreset::rose);
    f.sampler.mathCurve(custom, true, 0.0f);
    f.sampler.mathCurve(rose, false, 0.0f);
    // The custom and the built-in curve have a buffer each, so drawing one does not overwrite the
    // other.
    ASSERT_EQ(f.made.size(), 2u);

    f.sampler.dropCurves();
    // The curves returned above were discarded at once, so after the drop the fixture's own
    // reference is the only one left.
    EXPECT_EQ(f.made[0].use_count(), 1) << "the sampler let go of the custom buffer";
    EXPECT_EQ(f.made[1].use_count(), 1) << "the sampler let go of the built-in buffer";
    // With the curve gone there is nothing left that depends on time, so the flag must read false
    // as well.
    EXPECT_FALSE(f.sampler.customCurveDependsOnTime());

    EXPECT_EQ(f.sampler.mathCurve(custom, true, 0.0f).count, 280u);
    EXPECT_EQ(f.sampler.mathCurve(rose, false, 0.0f).count, 133u);
    // Two new buffers on top of the first two: the inputs are unchanged, so this shows that the
    // drop cleared the caches too.
    EXPECT_EQ(f.made.size(), 4u);
}

// ---------------------------------------------------------------------------
// Built-in presets

TEST(MathCurveSampler, PresetsYieldTheirPointCounts)
{
    struct Case {
        MathFunctionPreset preset;
        std::uint32_t count;
        std::size_t bytes; // the points (an odd count padded by one), then one 16-byte box for every 8
                           // segments and one for every 4 of those boxes
    };
    // For sineCosine, 243 points take 1944 bytes, padded to 1952 so that the boxes start at a
    // multiple of 16. Its 242 segments need 31 chunk boxes, and those need 8 group boxes. The
    // other rows follow the same sum.
    const std::vector<Case> cases{
        {MathFunctionPreset::sineCosine, 243, 1952 + (31 + 8) * 16},
        {MathFunctionPreset::hypotrochoid, 133, 1072 + (17 + 5) * 16},
        {MathFunctionPreset::supernova, 97, 784 + (12 + 3) * 16},
        {MathFunctionPreset::rose, 133, 1072 + (17 + 5) * 16},
        {MathFunctionPreset::lissajous, 133, 1072 + (17 + 5) * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.preset));
        // Animation may move the points but not change their number, so both modes must ask for
        // the same length.
        for (const bool autopilot : {false, true}) {
            SamplerFixture f;
            const MathCurve curve = f.sampler.mathCurve(presetMath(c.preset), autopilot, 7.5f);
            ASSERT_EQ(curve.count, c.count);
            EXPECT_EQ(f.requestedLengths, std::vector<std::size_t>{c.bytes});
            EXPECT_GE(curve.domain[0], 1.0f);
            EXPECT_GE(curve.domain[1], 1.0f);
            // The domain handed out must match one worked out afresh from the points, with any
            // separator among them.
            EXPECT_EQ(curve.domain, mathCurveDomain(SamplerFixture::points(curve)));
        }
    }
}

TEST(MathCurveSampler, SineCosineIsTwoPolylinesSplitByANaNPoint)
{
    SamplerFixture f;
    // The curve holds 121 sine points, one separator at index 121 and 121 cosine points. The
    // separator keeps the draw from joining the sine's end at x = 1 to the cosine's start at x =
    // -1.
    const auto points =
        SamplerFixture::points(f.sampler.mathCurve(presetMath(MathFunctionPreset::sineCosine), false, 0.0f));
    ASSERT_EQ(points.size(), 243u);
    EXPECT_TRUE(std::isnan(points[121].x) && std::isnan(points[121].y));
    EXPECT_EQ(points[0].x, -1.0f);
    EXPECT_EQ(points[120].x, 1.0f);
    EXPECT_EQ(points[122].x, -1.0f);
    EXPECT_EQ(points[242].x, 1.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i != 121) {
            EXPECT_TRUE(points[i].isFinite()) << i;
        }
    }
}

TEST(MathCurveSampler, NonFinitePresetPointsAreLeftOut)
{
    SamplerFixture f;
    MathParameters math = presetMath(MathFunctionPreset::sineCosine);
    // In this preset a scales the sine half alone, so infinity spoils those 121 points and no
    // others. The separator and the 121 cosine points remain, which makes 122.
    math.a = INFINITY; // the sine half has no finite point; the cosine half is untouched
    const MathCurve curve = f.sampler.mathCurve(math, false, 0.0f);
    ASSERT_EQ(curve.count, 122u);
    const auto points = SamplerFixture::points(curve);
    // The separator stays although nothing is left before it, so the curve now begins with a NaN
    // point. Code that reads a curve must cope with a separator in first place.
    EXPECT_TRUE(std::isnan(points[0].x));
    EXPECT_EQ(curve.domain, mathCurveDomain(points));

    math = presetMath(MathFunctionPreset::hypotrochoid);
    math.a = NAN; // every point is NaN: fewer than two points draw nothing
    expectNoCurve(f.sampler.mathCurve(math, false, 0.0f));
    // The second call has the same inputs, so it checks that the empty result stays empty when
    // asked for again.
    expectNoCurve(f.sampler.mathCurve(math, false, 0.0f));
}

TEST(MathCurveSampler, BuiltInCurveIsResampledOnlyWhenAnimatedWithFlow)
{
    struct Case {
        const char* label;
        bool autopilot;
        float flow;
        int expectedUploads; // over ten frames with a moving time
    };
    // Time enters the built-in curve's cache key only with autopilot on and a flow above 0. In the
    // other three cases one upload serves all ten frames although the time moves.
    const std::vector<Case> cases{
        {"still", false, 1.0f, 1},
        {"autopilot with flow", true, 1.0f, 10},
        {"autopilot without flow", true, 0.0f, 1},
        {"autopilot with negative flow", true, -2.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SamplerFixture f;
        MathParameters math = presetMath(MathFunctionPreset::lissajous);
        math.flowSpeed = c.flow;
        for (int frame = 0; frame < 10; ++frame) {
            ASSERT_EQ(f.sampler.mathCurve(math, c.autopilot, 0.5f * float(frame)).count, 133u);
            // A second request with the same time, as from another display, must add no upload.
            ASSERT_EQ(f.sampler.mathCurve(math, c.autopilot, 0.5f * float(frame)).count, 133u);
        }
        EXPECT_EQ(f.uploads(), c.expectedUploads);
    }
}

TEST(MathCurveSampler, NegativeFlowCountsAsZero)
{
    SamplerFixture f;
    MathParameters math = presetMath(MathFunctionPreset::rose);
    math.flowSpeed = -3.0f;
    const auto negative = SamplerFixture::points(f.sampler.mathCurve(math, true, 4.0f));
    math.flowSpeed = 0.0f;
    // Both flow and time differ from the first call. A single upload shows that the key is built
    // from the clamped flow, 0, and leaves the time out when there is no flow.
    const auto zero = SamplerFixture::points(f.sampler.mathCurve(math, true, 9.0f));
    EXPECT_EQ(f.uploads(), 1) << "same key: flow 0, time left out";
    EXPECT_EQ(std::memcmp(negative.data(), zero.data(), zero.size() * sizeof(MathCurvePoint)), 0);
}

// With no flow the phase is 0, but the autopilot's slow waves have fixed offsets. By the reference
// formulas a is scaled by 1 + 0.16 * sin(0.2), about 1.032, and c by about 1.104, so a piloted
// rose differs from a still one even though neither moves.
TEST(MathCurveSampler, AutopilotWithoutFlowStillBendsTheCurveALittle)
{
    SamplerFixture still;
    SamplerFixture piloted;
    MathParameters math = presetMath(MathFunctionPreset::rose);
    math.flowSpeed = 0.0f;
    const auto a = SamplerFixture::points(still.sampler.mathCurve(math, false, 3.0f));
    const auto b = SamplerFixture::points(piloted.sampler.mathCurve(math, true, 3.0f));
    ASSERT_EQ(a.size(), b.size());
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::fabs(a[i].x - b[i].x) + std::fabs(a[i].y - b[i].y));
    EXPECT_GT(largest, 1e-3f);
}

TEST(MathCurveSampler, BuiltInBufferGrowsButNeverShrinks)
{
    SamplerFixture f;
    f.sampler.mathCurve(presetMath(MathFunctionPreset::supernova), false, 0.0f);  // 97
    f.sampler.mathCurve(presetMath(MathFunctionPreset::rose), false, 0.0f);       // 133: grows
    f.sampler.mathCurve(presetMath(MathFunctionPreset::sineCosine), false, 0.0f); // 243: grows
    f.sampler.mathCurve(presetMath(MathFunctionPreset::lissajous), false, 0.0f);  // 133: fits
    f.sampler.mathCurve(presetMath(MathFunctionPreset::supernova), false, 0.0f);  // 97: fits
    // Supernova needs 784 + 15 * 16 = 1024 bytes, rose 1072 + 22 * 16 = 1424 and sineCosine 1952 +
    // 39 * 16 = 2576. The last two curves fit in the largest buffer and request nothing.
    EXPECT_EQ(f.requestedLengths, (std::vector<std::size_t>{1024, 1424, 2576}));
    // The last buffer took sineCosine and then the two shorter curves, hence three writes.
    EXPECT_EQ(f.made.back()->writeCount(), 3);
}

TEST(MathCurveSampler, EveryCurveCarriesTheBoxesOfItsOwnChunks)
{
    // The draw skips a chunk of eight segments whose box is far from the
    // pixel, so a box that misses one of its points (or belongs to the curve
    // written before) cuts the glow. Curves in turn through the same
    // sampler: buffers that grow, are reused by a shorter curve, and the
    // custom curve, resampled as its time moves.
    SamplerFixture f;
    struct Step {
        const char* label;
        MathParameters math;
        float time;
    };
    // The order matters: supernova follows the longer sineCosine in the same buffer, so boxes left
    // from the longer curve would show up, and the custom curve is written twice with different
    // times.
    const std::vector<Step> steps{
        {"sine and cosine, with a separator", presetMath(MathFunctionPreset::sineCosine), 0.0f},
        {"supernova after it, in the same buffer", presetMath(MathFunctionPreset::supernova), 0.0f},
        {"rose", presetMath(MathFunctionPreset::rose), 0.0f},
        {"custom", customMath("sin(3 * t + time)", "cos(5 * t)"), 0.0f},
        {"custom, later", customMath("sin(3 * t + time)", "cos(5 * t)"), 2.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const MathCurve curve = f.sampler.mathCurve(step.math, true, step.time);
        ASSERT_GE(curve.count, 2u);
        const auto points = SamplerFixture::points(curve);
        const auto& boxes = dynamic_cast<const MathCurveMemoryBuffer&>(*curve.buffer).boxes();
        // The number of segments, one less than the points, divided by 8 and rounded up: (n - 1 +
        // 7) / 8. For 243 points that is 249 / 8 = 31.
        const std::size_t chunks = (points.size() + 6) / 8;
        // The group boxes follow the chunk boxes directly, one for every four chunks, rounded up:
        // 31 chunks give 8 groups. The box count must fit this curve, not the capacity of the
        // buffer.
        ASSERT_EQ(boxes.size(), chunks + (chunks + 3) / 4);
        // The draw tests a chunk's box only where its group's box comes
        // near, so the group's box holds it.
        for (std::size_t k = 0; k < chunks; ++k) {
            const MathCurveChunkBox& box = boxes[k];
            // Group boxes begin at index chunks, so chunk 5 of 31 is held by box 31 + 1 = 32.
            const MathCurveChunkBox& group = boxes[chunks + k / 4];
            // An empty box has no points to protect, so its group need not hold it.
            EXPECT_TRUE(box.isEmpty()
                        || (group.lowX <= box.lowX && box.highX <= group.highX && group.lowY <= box.lowY
                            && box.highY <= group.highY))
                << "chunk " << k << " outside its group's box";
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!points[i].isFinite())
                continue;
            // Point i lies in chunk i / 8 (when the curve goes on that
            // far), and a multiple of 8 also ends the chunk before.
            std::vector<std::size_t> holders;
            // Point 8 is the end of chunk 0 and the start of chunk 1, and both boxes must hold it
            // or the glow breaks at the joint. Point 0 has no chunk before it.
            if (i % 8 == 0 && i > 0)
                holders.push_back(i / 8 - 1);
            // The last point may start no chunk: with 97 points there are 12 chunks, and point 96
            // gives 96 / 8 = 12, one past the last, so only chunk 11 holds it.
            if (i / 8 < chunks)
                holders.push_back(i / 8);
            for (const std::size_t k : holders) {
                const MathCurveChunkBox& box = boxes[k];
                EXPECT_TRUE(box.lowX <= points[i].x && points[i].x <= box.highX && box.lowY <= points[i].y
                            && points[i].y <= box.highY)
                    << "point " << i << " outside the box of chunk " << k;
            }
        }
    }
    EXPECT_EQ(f.uploads(), 5) << "each curve was written, none came from a cache";
}

// ---------------------------------------------------------------------------
// The preset formulas against Python, computed in double precision.

const char* const kPresetScript = R"PY(
import json, math, sys
PI = 3.1415925
TAU = 6.283185
def shape(p):
    a, b, c, d = (max(p[k], 0.01) for k in 'abcd')
    phase = 0.0
    if p['animated']:
        T, flow = p['time'], max(p['flow'], 0.0)
        phase = flow * T
        a *= 1 + 0.16 * math.sin(0.27 * T * flow + 0.2)
        b *= 1 + 0.1 * math.sin(0.19 * T * flow + 1.4)
        c *= 1 + 0.12 * math.sin(0.21 * T * flow + 2.1)
    return a, b, c, d, p['e'], phase
def points(p):
    a, b, c, d, e, ph = shape(p)
    out = []
    if p['preset'] == 'sineCosine':
        thetas = [(2 * i / 120 - 1) * PI for i in range(121)]
        out += [(th / PI, 0.34 * a * math.sin(ph + b * th)) for th in thetas]
        out.append(None)
        out += [(th / PI, 0.34 * c * math.cos(d * th - 0.8 * ph)) for th in thetas]
    elif p['preset'] == 'hypotrochoid':
        R, r, h = 0.14 * a + 0.6, 0.08 * b + 0.2, 0.09 * c + 0.1
        k = max((R - r) / max(r, 0.01), 0.05)
        span, s = (1.4 * d + 8) * PI, 0.55 / max(R + h, 0.001)
        for i in range(133):
            th = span * i / 132
            out.append((s * ((R - r) * math.cos(th) + h * math.cos(ph + k * th)),
                        s * ((R - r) * math.sin(th) - h * math.sin(ph + k * th))))
    elif p['preset'] == 'supernova':
        span, amp, w = (1.2 * d + 6) * PI, 0.02 * c + 0.09, 2 * a + 8
        for i in range(97):
            t = span * i / 96
            m = math.sqrt(max(t, 0)) * math.sin(ph + w * t)
            out.append((amp * math.cos(t) * m, amp * math.sin(t) * m))
    elif p['preset'] == 'rose':
        k, sc = max(2 * a, 0.1), 0.06 * c + 0.9
        for i in range(133):
            th = TAU * i / 132
            m = math.sin(ph + k * th)
            out.append((sc * math.cos(th) * m, sc * math.sin(th) * m))
    elif p['preset'] == 'lissajous':
        ee, sc = max(e, 0.01), 0.05 * d + 0.8
        for i in range(133):
            th = TAU * i / 132
            out.append((sc * math.sin(0.25 * ee + ph + a * th), sc * math.sin(c + b * th)))
    return out
json.dump([points(p) for p in json.load(sys.stdin)], sys.stdout)
)PY";

// Sends all cases to one Python process as a JSON list and compares the answers point by point.
// The script repeats the preset formulas, so a deliberate change to a formula must be made in both
// places.
TEST(MathCurveSampler, PresetsAgreeWithPythonReference)
{
    struct Case {
        MathFunctionPreset preset;
        const char* name;
        bool animated;
        float a, b, c, d, e, flow, time;
    };
    // Several values lie below a floor on purpose: d = 0.001, c = -1 and e = -4 are raised to
    // 0.01, and the still rose's a = 0.02 gives 2a = 0.04, raised to 0.1. The last case is
    // animated with a flow of 0, so its time has no effect.
    const std::vector<Case> cases{
        {MathFunctionPreset::sineCosine, "sineCosine", false, 1.0f, 2.0f, 0.75f, 3.0f, 1.0f, 1.0f, 0.0f},
        {MathFunctionPreset::sineCosine, "sineCosine", true, 1.4f, 0.5f, 2.0f, 1.5f, 1.0f, 0.8f, 6.25f},
        {MathFunctionPreset::hypotrochoid, "hypotrochoid", false, 3.0f, 1.5f, 2.0f, 2.0f, 1.0f, 1.0f, 0.0f},
        {MathFunctionPreset::hypotrochoid, "hypotrochoid", true, 0.5f, 4.0f, 0.3f, 0.001f, 1.0f, 1.3f, 11.0f},
        {MathFunctionPreset::supernova, "supernova", false, 1.0f, 2.0f, 0.75f, 3.0f, 1.0f, 1.0f, 0.0f},
        {MathFunctionPreset::supernova, "supernova", true, 0.2f, 2.0f, 4.0f, 0.5f, 1.0f, 0.4f, 3.5f},
        {MathFunctionPreset::rose, "rose", false, 0.02f, 2.0f, 0.75f, 3.0f, 1.0f, 1.0f, 0.0f},
        {MathFunctionPreset::rose, "rose", true, 2.5f, 2.0f, -1.0f, 3.0f, 1.0f, 2.0f, 1.75f},
        {MathFunctionPreset::lissajous, "lissajous", false, 3.0f, 2.0f, 0.75f, 3.0f, -4.0f, 1.0f, 0.0f},
        {MathFunctionPreset::lissajous, "lissajous", true, 5.0f, 4.0f, 1.25f, 2.0f, 2.5f, 0.0f, 30.0f},
    };
    // The script answers in the order of the request, so answer i belongs to case i.
    QJsonArray request;
    for (const Case& c : cases) {
        request.append(QJsonObject{{"preset", c.name},
                                   {"animated", c.animated},
                                   {"a", c.a},
                                   {"b", c.b},
                                   {"c", c.c},
                                   {"d", c.d},
                                   {"e", c.e},
                                   {"flow", c.flow},
                                   {"time", c.time}});
    }
    QProcess python;
    python.start("python3", {"-c", kPresetScript});
    // The test needs python3 on the search path and fails, rather than being skipped, when it
    // cannot be started.
    ASSERT_TRUE(python.waitForStarted(10000));
    python.write(QJsonDocument(request).toJson());
    // The script's json.load reads its input to the end, so without closing the channel Python
    // would keep waiting and the next assertion would time out after a minute.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray answers = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Output that does not parse as a JSON array turns into an empty one, so this check also
    // catches a garbled answer before the loop indexes into it.
    ASSERT_EQ(answers.size(), qsizetype(cases.size()));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.name) + (c.animated ? " animated" : " still"));
        MathParameters math = presetMath(c.preset);
        math.a = c.a;
        math.b = c.b;
        math.c = c.c;
        math.d = c.d;
        math.e = c.e;
        math.flowSpeed = c.flow;
        // A fresh sampler for each case, so that no cached curve or buffer carries over from the
        // one before.
        SamplerFixture f;
        const MathCurve curve = f.sampler.mathCurve(math, c.animated, c.time);
        const QJsonArray expected = answers[qsizetype(i)].toArray();
        // The count includes the separator, which the script writes as None and which arrives as a
        // null entry in the list.
        ASSERT_EQ(qsizetype(curve.count), expected.size());
        const auto points = SamplerFixture::points(curve);
        for (std::size_t j = 0; j < points.size(); ++j) {
            const QJsonValue want = expected[qsizetype(j)];
            // A null must meet a NaN point at the same index, so a separator in the wrong place
            // fails here or in the comparison below.
            if (want.isNull()) {
                EXPECT_TRUE(std::isnan(points[j].x) && std::isnan(points[j].y)) << j;
                continue;
            }
            // Angles reach a few hundred radians, where a float's rounding moves the point by ~1e-4.
            EXPECT_NEAR(points[j].x, want[0].toDouble(), 2e-3) << j;
            EXPECT_NEAR(points[j].y, want[1].toDouble(), 2e-3) << j;
        }
    }
}

} // namespace
} // namespace halcyonite
