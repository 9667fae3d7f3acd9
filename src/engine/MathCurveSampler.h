#pragma once

#include "engine/MathCurve.h"
#include "engine/MathCurveBuffer.h"
#include "engine/MathCurveCacheKeys.h"
#include "engine/MathCurvePoint.h"
#include "settings/MathParameters.h"
#include "themes/MathExpressionCompiled.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace halcyonite {

// Samples the math theme's curve on the CPU into a buffer the math draw
// reads: one of the five built-in presets shaped by a to e, or the user's
// x(t), y(t) expressions at 280 values of t from -pi to pi.
//
// Both kinds are cached under a key of everything they were sampled from, so
// a still curve costs nothing per frame and an animated one (a preset under
// the autopilot with a positive flow, or an expression that reads "time") is
// resampled once per frame. Expressions are compiled only when their trimmed
// text changes; a text that fails to compile is not tried again until it
// changes. No failure is reported: a bad expression, an evaluation error, a
// non-finite value or a failed buffer allocation gives no curve this frame.
//
// Runs on the render queue; nothing else touches it.
class MathCurveSampler {
public:
    static constexpr std::size_t customPointCount = 280;

    explicit MathCurveSampler(MathCurveBufferFactory makeBuffer);

    // The custom curve when the preset is custom and the custom function is
    // on, else the built-in one.
    MathCurve mathCurve(const MathParameters& math, bool autoPilotEnabled, float time);
    MathCurve customMathCurve(const MathParameters& math, float time);
    MathCurve builtInMathCurve(const MathParameters& math, bool autoPilotEnabled, float time);

    // Frees both curve buffers and forgets what they hold, for frames of
    // another theme. The compiled expressions and their texts stay, so coming
    // back to the same expressions does not compile them again.
    void dropCurves();

    bool customCurveDependsOnTime() const { return m_customCurveDependsOnTime; }

private:
    // The state of one of the two expressions.
    struct CustomAxis {
        QString sourceRaw;      // the text as last seen in the settings
        QString sourceTrimmed;  // the same without white space at either end
        QString compiledSource; // the trimmed text last compiled
        std::optional<MathExpressionCompiled> compiled;
        bool usesTime = false;
    };

    static void takeText(CustomAxis& axis, const QString& text);
    bool compileIfChanged(CustomAxis& axis);
    bool sampleCustom(const MathParameters& math, float time);
    MathCurve noCustomCurve();

    MathCurveBufferFactory m_makeBuffer;

    std::shared_ptr<MathCurveBuffer> m_customCurveBuffer;
    std::size_t m_customCurveCapacity = 0; // points
    std::array<MathCurvePoint, customPointCount> m_customCurveScratch{};
    CustomAxis m_customX;
    CustomAxis m_customY;
    bool m_customCurveDependsOnTime = false;
    std::optional<MathCurveCacheKey> m_customCurveCacheKey;
    std::uint32_t m_customCurveCachedCount = 0;

    std::shared_ptr<MathCurveBuffer> m_builtInCurveBuffer;
    std::size_t m_builtInCurveCapacity = 0; // points
    std::vector<MathCurvePoint> m_builtInCurveScratch;
    std::optional<BuiltInMathCurveCacheKey> m_builtInCurveCacheKey;
    std::uint32_t m_builtInCurveCachedCount = 0;
    std::array<float, 2> m_builtInCurveCachedDomain{1.2f, 1.2f};
};

} // namespace halcyonite
