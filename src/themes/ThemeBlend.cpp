/*
 * Fills in the standard "over" factors, then changes at most one of them for the chosen blend.
 */
#include "themes/ThemeBlend.h"

namespace halcyonite {

gpu::RenderPipelineColorAttachmentDescriptor themeColorAttachment(gpu::PixelFormat pixelFormat, ThemeBlend blend)
{
    using gpu::BlendFactor;
    gpu::RenderPipelineColorAttachmentDescriptor attachment;
    attachment.pixelFormat = pixelFormat;
    attachment.blendingEnabled = true;
    attachment.rgbBlendOperation = gpu::BlendOperation::add;
    attachment.alphaBlendOperation = gpu::BlendOperation::add;
    attachment.sourceRGBBlendFactor = BlendFactor::sourceAlpha;
    attachment.sourceAlphaBlendFactor = BlendFactor::one;
    attachment.destinationRGBBlendFactor = BlendFactor::oneMinusSourceAlpha;
    attachment.destinationAlphaBlendFactor = BlendFactor::oneMinusSourceAlpha;
    switch (blend) {
    case ThemeBlend::standard: break;
    // Source alpha 0.5 over an empty destination leaves 0.25 here, against 0.5 in standard.
    case ThemeBlend::sourceAlphaWeightedAlpha: attachment.sourceAlphaBlendFactor = BlendFactor::sourceAlpha; break;
    // Colour 0.4 at alpha 0.5 over 0.6 gives 0.8 here, against 0.5 in standard.
    case ThemeBlend::additiveColor: attachment.destinationRGBBlendFactor = BlendFactor::one; break;
    }
    return attachment;
}

} // namespace halcyonite
