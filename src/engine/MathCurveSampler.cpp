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

MathCurveSampler::MathCurveSampler(MathCurveBufferFactory makeBuffer)
    : m_makeBuffer(std::move(makeBuffer))
{
    m_builtInCurveScratch.reserve(MathCurvePresets::maximumPointCount);
}

MathCurve MathCurveSampler::mathCurve(const MathParameters& math, bool autoPilotEnabled, float time)
{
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
    axis.compiledSource = axis.sourceTrimmed;
    return true;
}

MathCurve MathCurveSampler::noCustomCurve()
{
    m_customCurveCacheKey.reset();
    m_customCurveCachedCount = 0;
    return {};
}

MathCurve MathCurveSampler::customMathCurve(const MathParameters& math, float time)
{
    if (math.preset != MathFunctionPreset::custom || !math.useCustomFunction)
        return {};
    takeText(m_customX, math.customXExpression);
    takeText(m_customY, math.customYExpression);
    if (m_customX.sourceTrimmed.isEmpty() || m_customY.sourceTrimmed.isEmpty())
        return {};

    const bool recompiledX = compileIfChanged(m_customX);
    const bool recompiledY = compileIfChanged(m_customY);
    if (recompiledX || recompiledY)
        m_customCurveCacheKey.reset();
    if (!m_customX.compiled || !m_customY.compiled)
        return noCustomCurve();

    m_customCurveDependsOnTime = m_customX.usesTime || m_customY.usesTime;
    const MathCurveCacheKey key{m_customX.sourceTrimmed, m_customY.sourceTrimmed,
                                floatBits(math.a), floatBits(math.b), floatBits(math.c),
                                floatBits(math.d), floatBits(math.e),
                                m_customCurveDependsOnTime ? floatBits(time) : 0u};

    if (key == m_customCurveCacheKey && m_customCurveBuffer && m_customCurveCachedCount > 1) {
        const std::span<const MathCurvePoint> cached(m_customCurveScratch.data(), m_customCurveCachedCount);
        return {m_customCurveBuffer, m_customCurveCachedCount, mathCurveDomain(cached)};
    }

    if (!sampleCustom(math, time))
        return noCustomCurve();

    if (!m_customCurveBuffer || m_customCurveCapacity < customPointCount) {
        std::shared_ptr<MathCurveBuffer> buffer = m_makeBuffer(customPointCount * sizeof(MathCurvePoint));
        if (!buffer)
            return {};
        m_customCurveBuffer = std::move(buffer);
        m_customCurveCapacity = customPointCount;
    }
    m_customCurveBuffer->write(m_customCurveScratch);
    m_customCurveCacheKey = key;
    m_customCurveCachedCount = customPointCount;
    return {m_customCurveBuffer, m_customCurveCachedCount, mathCurveDomain(m_customCurveScratch)};
}

// Fills the scratch with the 280 points; false at the first value that is
// not finite or fails to evaluate.
bool MathCurveSampler::sampleCustom(const MathParameters& math, float time)
{
    MathExpressionVariables variables{0.0f, time, math.a, math.b, math.c, math.d, math.e};
    for (std::size_t i = 0; i < customPointCount; ++i) {
        variables.t = kFirstT + float(i) * kStepT;
        const std::optional<float> x = m_customX.compiled->evaluateIfFinite(variables);
        if (!x)
            return false;
        const std::optional<float> y = m_customY.compiled->evaluateIfFinite(variables);
        if (!y)
            return false;
        m_customCurveScratch[i] = {std::clamp(*x, -kCustomLimit, kCustomLimit),
                                   std::clamp(*y, -kCustomLimit, kCustomLimit)};
    }
    return true;
}

MathCurve MathCurveSampler::builtInMathCurve(const MathParameters& math, bool autoPilotEnabled, float time)
{
    const float flow = math.flowSpeed >= 0.0f ? math.flowSpeed : 0.0f;
    const bool animated = autoPilotEnabled;
    const BuiltInMathCurveCacheKey key{math.preset, animated, floatBits(flow),
                                       floatBits(math.a), floatBits(math.b), floatBits(math.c),
                                       floatBits(math.d), floatBits(math.e),
                                       animated && flow > 0.0f ? floatBits(time) : 0u};

    if (key == m_builtInCurveCacheKey && m_builtInCurveBuffer && m_builtInCurveCachedCount >= 2)
        return {m_builtInCurveBuffer, m_builtInCurveCachedCount, m_builtInCurveCachedDomain};

    m_builtInCurveScratch.clear();
    MathCurvePresets::append(math.preset, MathCurvePresets::shape(math, animated, flow, time),
                             m_builtInCurveScratch);
    const std::size_t count = m_builtInCurveScratch.size();
    if (count < 2) {
        m_builtInCurveCacheKey = key;
        m_builtInCurveCachedCount = 0;
        m_builtInCurveCachedDomain = {1.0f, 1.0f};
        return {};
    }

    if (!m_builtInCurveBuffer || m_builtInCurveCapacity < count) {
        std::shared_ptr<MathCurveBuffer> buffer = m_makeBuffer(std::max<std::size_t>(count * sizeof(MathCurvePoint), 8));
        if (!buffer)
            return {};
        m_builtInCurveBuffer = std::move(buffer);
        m_builtInCurveCapacity = count;
    }
    m_builtInCurveBuffer->write(m_builtInCurveScratch);
    m_builtInCurveCacheKey = key;
    m_builtInCurveCachedCount = std::uint32_t(count);
    m_builtInCurveCachedDomain = mathCurveDomain(m_builtInCurveScratch);
    return {m_builtInCurveBuffer, m_builtInCurveCachedCount, m_builtInCurveCachedDomain};
}

void MathCurveSampler::dropCurves()
{
    m_customCurveBuffer.reset();
    m_customCurveCapacity = 0;
    m_customCurveCacheKey.reset();
    m_customCurveCachedCount = 0;
    m_customCurveDependsOnTime = false;
    m_builtInCurveBuffer.reset();
    m_builtInCurveCapacity = 0;
    m_builtInCurveCacheKey.reset();
    m_builtInCurveCachedCount = 0;
    m_builtInCurveCachedDomain = {1.2f, 1.2f};
    m_builtInCurveScratch.clear();
}

} // namespace halcyonite
