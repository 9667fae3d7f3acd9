#version 440
// DiagonalGradient's colour, read from the ramp of its two colours.
layout(location = 0) in vec2 rampCoord;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 matrixData;
    float l;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    fragColor = texture(source, rampCoord) * qt_Opacity;
}
