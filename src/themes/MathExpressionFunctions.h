#pragma once

#include <QStringView>

namespace halcyonite {

// The twelve one-argument functions a curve expression may call. One table
// serves both the compiler (which names are functions) and the evaluator
// (what they compute). Every function is total over 32-bit floats: square
// root, logarithm, arc sine and arc cosine clamp their argument instead of
// failing, so a curve only breaks where its value really is not finite.
class MathExpressionFunctions {
public:
    using Function = float (*)(float);

    MathExpressionFunctions() = delete;

    // The function of that exact (lower-case) name, or nullptr.
    static Function find(QStringView name);
    static bool isFunctionName(QStringView name) { return find(name) != nullptr; }
};

} // namespace halcyonite
