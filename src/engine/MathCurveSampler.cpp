/*
 * Turns the math settings into points and boxes in a buffer, by one path for the custom
 * expressions and another for the presets. Each path builds a key from its inputs and returns the
 * cached buffer on a match; otherwise it samples into its scratch, makes a buffer if the present
 * one is missing or too small, computes the boxes, writes both and records the key last. The
 * custom path must compile its two texts before it samples, since sampling runs the compiled
 * programs.
 */
#include "engine/MathCurveSampler.h"

#include "engine/MathCurvePresets.h"
#include "themes/MathExpressionCompiler.h"
#include "themes/MathExpressionError.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace halcyonite {
namespace {

// t runs from -pi to pi in 279 equal steps of 2 pi / 279.
constexpr float kFirstT = -std::bit_cast<float>(std::uint32_t{0x40490FDA}); // -3.1415925
constexpr float kStepT = 0.022520376f;

// Custom curves are drawn within this box whatever their values.
constexpr float kCustomLimit = 8.0f;

} // namespace

MathCurveSampler::MathCurveSampler(MathCurveBufferFactory makeBuffer) : makeBuffer_(std::move(makeBuffer))
{
    // Room for the largest preset, 243 points and 39 boxes, so that refilling the scratch for each
    // animated frame does not allocate again.
    builtInCurveScratch_.reserve(MathCurvePresets::maximumPointCount);
    builtInBoxScratch_.reserve(MathCurveChunkBox::boxCountFor(MathCurvePresets::maximumPointCount));
}

MathCurve MathCurveSampler::mathCurve(const MathParameters& math, bool autoPilotEnabled, float time)
{
    // The custom preset with its function switched off takes the built-in path, where it yields no
    // points and so an empty curve.
    if (math.preset == MathFunctionPreset::custom && math.useCustomFunction)
        return customMathCurve(math, time);
    return builtInMathCurve(math, autoPilotEnabled, time);
}

void MathCurveSampler::takeText(CustomAxis& axis, const QString& text)
{
    if (text == axis.sourceRaw)
        return;
    axis.sourceRaw = text;
    axis.sourceTrimmed = text.trimmed();
}

// Compiles the trimmed text when it differs from the one compiled last;
// returns whether it did. A failure leaves no program until the text changes.
bool MathCurveSampler::compileIfChanged(CustomAxis& axis)
{
    if (axis.sourceTrimmed == axis.compiledSource)
        return false;
    try {
        axis.compiled = MathExpressionCompiler::compile(axis.sourceTrimmed);
    } catch (const MathExpressionError&) {
        axis.compiled.reset(); // the math panel shows the error; here it only means no curve
    }
    axis.usesTime = axis.compiled && axis.compiled->readsVariable(u"time");
    // Recorded after a failure too; otherwise a bad text would be compiled again on each call.
    axis.compiledSource = axis.sourceTrimmed;
    return true;
}

MathCurve MathCurveSampler::noCustomCurve()
{
    // The buffer and its capacity stay, so the next curve that samples well is written without a
    // new allocation.
    customCurveCacheKey_.reset();
    customCurveCachedCount_ = 0;
    return {};
}

MathCurve MathCurveSampler::customMathCurve(const MathParameters& math, float time)
{
    if (math.preset != MathFunctionPreset::custom || !math.useCustomFunction)
        return {};
    takeText(customX_, math.customXExpression);
    takeText(customY_, math.customYExpression);
    if (customX_.sourceTrimmed.isEmpty() || customY_.sourceTrimmed.isEmpty())
        return {};

    // Two separate calls rather than one joined by ||, which would skip the second axis whenever
    // the first had recompiled.
    const bool recompiledX = compileIfChanged(customX_);
    const bool recompiledY = compileIfChanged(customY_);
    if (recompiledX || recompiledY)
        customCurveCacheKey_.reset();
    if (!customX_.compiled || !customY_.compiled)
        return noCustomCurve();

    customCurveDependsOnTime_ = customX_.usesTime || customY_.usesTime;
    // Time enters the key as 0 when neither expression reads it, so a still curve keeps matching
    // while the clock runs.
    const MathCurveCacheKey key{customX_.sourceTrimmed, customY_.sourceTrimmed,
                                floatBits(math.a),      floatBits(math.b),
                                floatBits(math.c),      floatBits(math.d),
                                floatBits(math.e),      customCurveDependsOnTime_ ? floatBits(time) : 0u};

    // The domain is computed from the scratch, so a match is valid only while the scratch holds
    // the same points as the buffer.
    if (key == customCurveCacheKey_ && customCurveBuffer_ && customCurveCachedCount_ > 1) {
        const std::span<const MathCurvePoint> cached(customCurveScratch_.data(), customCurveCachedCount_);
        return {customCurveBuffer_, customCurveCachedCount_, mathCurveDomain(cached)};
    }

    // Sampling overwrites the scratch in place and may stop half way, so on failure the key must
    // go too, or a later match would read mixed points.
    if (!sampleCustom(math, time))
        return noCustomCurve();

    // The count is fixed, so one buffer lasts until dropCurves(): 280 points and 44 boxes, 2240 +
    // 704 = 2944 bytes. A failed allocation records no key and is tried again on the next call.
    if (!customCurveBuffer_ || customCurveCapacity_ < customPointCount) {
        std::shared_ptr<MathCurveBuffer> buffer = makeBuffer_(MathCurveChunkBox::curveBytes(customPointCount));
        if (!buffer)
            return {};
        customCurveBuffer_ = std::move(buffer);
        customCurveCapacity_ = customPointCount;
    }
    mathCurveChunkBoxes(customCurveScratch_, customBoxScratch_);
    customCurveBuffer_->write(customCurveScratch_, customBoxScratch_);
    customCurveCacheKey_ = key;
    customCurveCachedCount_ = customPointCount;
    return {customCurveBuffer_, customCurveCachedCount_, mathCurveDomain(customCurveScratch_)};
}

// Fills the scratch with the 280 points; false at the first value that is
// not finite or fails to evaluate.
bool MathCurveSampler::sampleCustom(const MathParameters& math, float time)
{
    MathExpressionVariables variables{0.0f, time, math.a, math.b, math.c, math.d, math.e};
    for (std::size_t i = 0; i < customPointCount; ++i) {
        // Computed from i rather than summed, so rounding does not build up. The even number of
        // points steps over zero: i = 139 gives about -0.01126 and i = 140 about 0.01126.
        variables.t = kFirstT + float(i) * kStepT;
        const std::optional<float> x = customX_.compiled->evaluateIfFinite(variables);
        if (!x)
            return false;
        const std::optional<float> y = customY_.compiled->evaluateIfFinite(variables);
        if (!y)
            return false;
        customCurveScratch_[i] = {std::clamp(*x, -kCustomLimit, kCustomLimit),
                                  std::clamp(*y, -kCustomLimit, kCustomLimit)};
    }
    return true;
}

MathCurve MathCurveSampler::builtInMathCurve(const MathParameters& math, bool autoPilotEnabled, float time)
{
    // A NaN fails the comparison and becomes 0, as a negative speed does.
    const float flow = math.flowSpeed >= 0.0f ? math.flowSpeed : 0.0f;
    const bool animated = autoPilotEnabled;
    // The phase and the swing use time only multiplied by flow, so at flow 0 even an animated
    // curve can leave time out of its key.
    const BuiltInMathCurveCacheKey key{
        math.preset,       animated,          floatBits(flow),
        floatBits(math.a), floatBits(math.b), floatBits(math.c),
        floatBits(math.d), floatBits(math.e), animated && flow > 0.0f ? floatBits(time) : 0u};

    // The domain is kept beside the key instead of read from the scratch, which a failed
    // allocation may have left holding another curve's points.
    if (key == builtInCurveCacheKey_ && builtInCurveBuffer_ && builtInCurveCachedCount_ >= 2)
        return {builtInCurveBuffer_, builtInCurveCachedCount_, builtInCurveCachedDomain_};

    builtInCurveScratch_.clear();
    MathCurvePresets::append(math.preset, MathCurvePresets::shape(math, animated, flow, time), builtInCurveScratch_);
    const std::size_t count = builtInCurveScratch_.size();
    // The count of 0 keeps this key from matching above, so such settings are sampled again on
    // each call.
    if (count < 2) {
        builtInCurveCacheKey_ = key;
        builtInCurveCachedCount_ = 0;
        builtInCurveCachedDomain_ = {1.0f, 1.0f};
        return {};
    }

    // The buffer only grows: going from 133 points to 243 makes a new one, and going back reuses
    // the larger.
    if (!builtInCurveBuffer_ || builtInCurveCapacity_ < count) {
        std::shared_ptr<MathCurveBuffer> buffer = makeBuffer_(MathCurveChunkBox::curveBytes(count));
        if (!buffer)
            return {};
        builtInCurveBuffer_ = std::move(buffer);
        builtInCurveCapacity_ = count;
    }
    // Sized exactly, because write() takes the whole span: 133 points need 17 chunk boxes and 5
    // group boxes.
    builtInBoxScratch_.resize(MathCurveChunkBox::boxCountFor(count));
    mathCurveChunkBoxes(builtInCurveScratch_, builtInBoxScratch_);
    builtInCurveBuffer_->write(builtInCurveScratch_, builtInBoxScratch_);
    builtInCurveCacheKey_ = key;
    builtInCurveCachedCount_ = std::uint32_t(count);
    builtInCurveCachedDomain_ = mathCurveDomain(builtInCurveScratch_);
    return {builtInCurveBuffer_, builtInCurveCachedCount_, builtInCurveCachedDomain_};
}

void MathCurveSampler::dropCurves()
{
    customCurveBuffer_.reset();
    customCurveCapacity_ = 0;
    customCurveCacheKey_.reset();
    customCurveCachedCount_ = 0;
    // The next custom curve sets this again from the axes' usesTime, which stays with the compiled
    // expressions.
    customCurveDependsOnTime_ = false;
    builtInCurveBuffer_.reset();
    builtInCurveCapacity_ = 0;
    builtInCurveCacheKey_.reset();
    builtInCurveCachedCount_ = 0;
    builtInCurveCachedDomain_ = {1.2f, 1.2f};
    builtInCurveScratch_.clear();
    builtInBoxScratch_.clear();
}

} // namespace halcyonite
