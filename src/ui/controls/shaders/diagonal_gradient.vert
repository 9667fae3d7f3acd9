#version 440
// DiagonalGradient's place along the gradient: the item's coordinates turned
// so that the diagonal runs down the ramp texture.
layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec2 rampCoord;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 matrixData; // sine and cosine of the diagonal's angle
    float l;         // 1 over the diagonal's length in item units
};
out gl_PerVertex { vec4 gl_Position; };

void main()
{
    mat2 rot = mat2(vec2(matrixData.y, -matrixData.x), vec2(matrixData.x, matrixData.y));
    rampCoord = (qt_MultiTexCoord0 * l) * rot;
    gl_Position = qt_Matrix * qt_Vertex;
}
