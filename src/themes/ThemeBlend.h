#pragma once
// How a theme's draw lands on the drawable. Every theme pipeline blends "over"
// the cleared drawable; three variants differ in one factor each. Each maps
// one for one onto the GPU layer's colour attachment (themeColorAttachment).

#include "platform/gpu/PixelFormat.h"
#include "platform/gpu/RenderPipelineState.h"

namespace halcyonite {

enum class ThemeBlend {
    // Colour: source × srcAlpha + destination × (1 − srcAlpha);
    // alpha: source × 1 + destination × (1 − srcAlpha).
    standard,
    // As standard, but alpha too is weighted by source alpha: the contour
    // family (contour, math, helix, tide, space) and neon.
    sourceAlphaWeightedAlpha,
    // As standard, but the destination colour is kept whole (colour adds up
    // where drops overlap): the weather rain.
    additiveColor,
};

gpu::RenderPipelineColorAttachmentDescriptor themeColorAttachment(gpu::PixelFormat pixelFormat, ThemeBlend blend);

} // namespace halcyonite
