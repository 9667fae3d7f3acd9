#pragma once

namespace halcyonite {

// The values a curve expression can read besides its constants: the sample's
// t, the frame's time and the math theme's five free parameters. Note that
// "e" is the parameter e, not Euler's number.
struct MathExpressionVariables {
    float t = 0.0f;
    float time = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float e = 0.0f;
};

} // namespace halcyonite
