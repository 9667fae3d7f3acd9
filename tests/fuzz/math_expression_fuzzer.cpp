// libFuzzer target: any bytes, read as UTF-8 text, go through the curve
// expression compiler and, when they compile, through the evaluator at a few
// sets of variables. Neither may crash, hang or leak, and each must keep its
// contract: a failure is one of its own error codes with a description, and a
// value is finite.

#include "themes/MathExpressionCompiler.h"
#include "themes/MathExpressionError.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace halcyonite;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void requireCompileError(const MathExpressionError& error)
{
    require(error.code() >= 200 && error.code() <= 205);
    require(!error.description().isEmpty());
}

void checkEvaluation(const MathExpressionCompiled& compiled, const MathExpressionVariables& variables)
{
    const std::optional<float> quiet = compiled.evaluateIfFinite(variables);
    try {
        const float value = compiled.evaluate(variables);
        require(std::isfinite(value));
        require(quiet.has_value() && std::memcmp(&*quiet, &value, sizeof value) == 0);
    } catch (const MathExpressionError& error) {
        // The compiler only emits known operators and functions: 301 and 302
        // cannot come from compiled text.
        require(error.code() == 300 || error.code() == 303 || error.code() == 304);
        require(!error.description().isEmpty());
        require(!quiet.has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<MathExpressionCompiled> compiled;
    try {
        compiled = MathExpressionCompiler::compile(text);
    } catch (const MathExpressionError& error) {
        requireCompileError(error);
        return 0;
    }
    require(MathExpressionCompiler::compile(text) == *compiled); // compiling is a pure function

    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const MathExpressionVariables sets[] = {
        {0.0f, 0.0f, 1.0f, 2.0f, 0.75f, 3.0f, 1.0f},
        {-3.1415925f, 1.0e6f, -0.0f, 1.0e-38f, -7.5f, 1.0e30f, 0.5f},
        {3.1415925f, inf, nan, -inf, 0.0f, -1.0f, 1.0e-45f},
    };
    for (const MathExpressionVariables& variables : sets)
        checkEvaluation(*compiled, variables);
    return 0;
}
