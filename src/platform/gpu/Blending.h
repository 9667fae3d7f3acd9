#pragma once

#include <cstdint>

namespace halcyonite::gpu {

// The blend factors and operations of a colour attachment, named as the
// engine's pipelines name them; each maps one for one onto GL
// (glBlendFuncSeparatei / glBlendEquationSeparatei).
enum class BlendFactor {
    zero,
    one,
    sourceColor,
    oneMinusSourceColor,
    sourceAlpha,
    oneMinusSourceAlpha,
    destinationColor,
    oneMinusDestinationColor,
    destinationAlpha,
    oneMinusDestinationAlpha,
    sourceAlphaSaturated,
    blendColor,
    oneMinusBlendColor,
    blendAlpha,
    oneMinusBlendAlpha,
};

enum class BlendOperation { add, subtract, reverseSubtract, min, max };

// Bits as the engine's pipelines use them: red 8, green 4, blue 2, alpha 1.
enum class ColorWriteMask : uint32_t { none = 0, alpha = 1, blue = 2, green = 4, red = 8, all = 15 };

constexpr ColorWriteMask operator|(ColorWriteMask a, ColorWriteMask b)
{
    return static_cast<ColorWriteMask>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

uint32_t toGlBlendFactor(BlendFactor factor);
uint32_t toGlBlendEquation(BlendOperation operation);

} // namespace halcyonite::gpu
