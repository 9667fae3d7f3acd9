/*
 * Translates the engine's blend factors and operations into GL constants through two independent
 * switches. They hold no state and make no GL calls, so they work without a current context.
 */
#include "platform/gpu/Blending.h"

#include <epoxy/gl.h>

namespace halcyonite::gpu {

uint32_t toGlBlendFactor(BlendFactor factor)
{
    switch (factor) {
    case BlendFactor::zero: return GL_ZERO;
    case BlendFactor::one: return GL_ONE;
    case BlendFactor::sourceColor: return GL_SRC_COLOR;
    case BlendFactor::oneMinusSourceColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::sourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::oneMinusSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::destinationColor: return GL_DST_COLOR;
    case BlendFactor::oneMinusDestinationColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::destinationAlpha: return GL_DST_ALPHA;
    case BlendFactor::oneMinusDestinationAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::sourceAlphaSaturated: return GL_SRC_ALPHA_SATURATE;
    // GL calls this the constant colour: the factor reads whatever glBlendColor last set, not a
    // shader output.
    case BlendFactor::blendColor: return GL_CONSTANT_COLOR;
    case BlendFactor::oneMinusBlendColor: return GL_ONE_MINUS_CONSTANT_COLOR;
    case BlendFactor::blendAlpha: return GL_CONSTANT_ALPHA;
    case BlendFactor::oneMinusBlendAlpha: return GL_ONE_MINUS_CONSTANT_ALPHA;
    }
    // Reached only by a value cast from outside the enum, as the switch covers each enumerator.
    // Without a default label, compilers can warn when a new one lacks a case.
    return GL_ONE;
}

uint32_t toGlBlendEquation(BlendOperation operation)
{
    switch (operation) {
    case BlendOperation::add: return GL_FUNC_ADD;
    case BlendOperation::subtract: return GL_FUNC_SUBTRACT;
    case BlendOperation::reverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOperation::min: return GL_MIN;
    case BlendOperation::max: return GL_MAX;
    }
    // Plain addition is also GL's initial equation.
    return GL_FUNC_ADD;
}

} // namespace halcyonite::gpu
