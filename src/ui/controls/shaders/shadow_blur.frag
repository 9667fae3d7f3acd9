#version 440
// One pass of the shadow and glow effects' blur: a Gaussian blur of the
// source's alpha along one direction, tinted with `color`. ShadowEffect runs
// it across, then down. Texels are read in pairs, one filtered fetch between
// two texel centres weighing both, paired from the kernel's ends inwards; an
// odd radius leaves the centre paired with its neighbour behind and the one
// ahead alone. That is the order the blur the effects replaced read them in,
// so the filter's rounding, and with it every shadow's pixels, stay as they
// were.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 dirstep;       // one texel along the pass
    float spread;       // texels per kernel step
    float kernelRadius; // steps each side of the centre
    float deviation;
    float thickness;    // the blurred alpha that shows as full colour
    vec4 color;
};
layout(binding = 1) uniform sampler2D source;

float weight(float x)
{
    return exp(-x * x / (2.0 * deviation * deviation));
}

float alphaAt(float offset)
{
    return texture(source, qt_TexCoord0 + dirstep * spread * offset).a;
}

void main()
{
    // Up to 64 steps each side; the effects ask for 10 at most.
    const int maxPairs = 32;
    float total = weight(0.0);
    float alpha = 0.0;
    for (int i = 0; i < maxPairs; ++i) {
        float far = kernelRadius - 2.0 * float(i);
        if (far < 2.0)
            break;
        float wFar = weight(far);
        float wNear = weight(far - 1.0);
        float offset = (far * wFar + (far - 1.0) * wNear) / (wFar + wNear);
        total += 2.0 * (wFar + wNear);
        alpha += (wFar + wNear) * (alphaAt(offset) + alphaAt(-offset));
    }
    if (mod(kernelRadius, 2.0) > 0.5) {
        float w0 = weight(0.0);
        float w1 = weight(1.0);
        total += 2.0 * w1;
        alpha += (w0 + w1) * alphaAt(-w1 / (w0 + w1)) + w1 * alphaAt(1.0);
    } else {
        alpha += weight(0.0) * alphaAt(0.0);
    }
    fragColor = color * clamp(alpha / total / thickness, 0.0, 1.0) * qt_Opacity;
}
