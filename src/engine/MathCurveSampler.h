#pragma once

#include "engine/MathCurve.h"
#include "engine/MathCurveBuffer.h"
#include "engine/MathCurveCacheKeys.h"
#include "engine/MathCurveChunkBox.h"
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
// x(t), y(t) expressions at 280 values of t from -pi to pi; after the points
// the buffer holds the bounding box of each chunk of segments, so the draw
// walks only the chunks near a pixel.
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

    bool customCurveDependsOnTime() const { return customCurveDependsOnTime_; }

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

    MathCurveBufferFactory makeBuffer_;

    std::shared_ptr<MathCurveBuffer> customCurveBuffer_;
    std::size_t customCurveCapacity_ = 0; // points
    std::array<MathCurvePoint, customPointCount> customCurveScratch_{};
    std::array<MathCurveChunkBox, MathCurveChunkBox::boxCountFor(customPointCount)> customBoxScratch_{};
    CustomAxis customX_;
    CustomAxis customY_;
    bool customCurveDependsOnTime_ = false;
    std::optional<MathCurveCacheKey> customCurveCacheKey_;
    std::uint32_t customCurveCachedCount_ = 0;

    std::shared_ptr<MathCurveBuffer> builtInCurveBuffer_;
    std::size_t builtInCurveCapacity_ = 0; // points
    std::vector<MathCurvePoint> builtInCurveScratch_;
    std::vector<MathCurveChunkBox> builtInBoxScratch_;
    std::optional<BuiltInMathCurveCacheKey> builtInCurveCacheKey_;
    std::uint32_t builtInCurveCachedCount_ = 0;
    std::array<float, 2> builtInCurveCachedDomain_{1.2f, 1.2f};
};

} // namespace halcyonite
