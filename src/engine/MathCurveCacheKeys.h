#pragma once

#include "settings/ThemeOptions.h"

#include <QString>
#include <bit>
#include <cstdint>

namespace halcyonite {

// What a cached curve was sampled from. Floats are kept as their bit
// patterns, so any change of a parameter, however small, resamples, and a
// NaN parameter still equals itself.

inline std::uint32_t floatBits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Inputs of the custom x(t), y(t) curve.
struct MathCurveCacheKey {
    QString sourceX; // trimmed expression texts
    QString sourceY;
    std::uint32_t aBits = 0;
    std::uint32_t bBits = 0;
    std::uint32_t cBits = 0;
    std::uint32_t dBits = 0;
    std::uint32_t eBits = 0;
    std::uint32_t timeBits = 0; // 0 unless an expression reads time

    friend bool operator==(const MathCurveCacheKey&, const MathCurveCacheKey&) = default;
};

// Inputs of a built-in preset curve.
struct BuiltInMathCurveCacheKey {
    MathFunctionPreset preset = MathFunctionPreset::sineCosine;
    bool autoPilotEnabled = false;
    std::uint32_t flowBits = 0;
    std::uint32_t aBits = 0;
    std::uint32_t bBits = 0;
    std::uint32_t cBits = 0;
    std::uint32_t dBits = 0;
    std::uint32_t eBits = 0;
    std::uint32_t timeBits = 0; // 0 unless animated with a positive flow

    friend bool operator==(const BuiltInMathCurveCacheKey&, const BuiltInMathCurveCacheKey&) = default;
};

} // namespace halcyonite
