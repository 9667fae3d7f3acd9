#pragma once

#include "themes/MathExpressionVariables.h"
#include "themes/RPNToken.h"

#include <QStringView>
#include <optional>
#include <vector>

namespace halcyonite {

// A curve expression compiled once and evaluated many times: its tokens in
// reverse Polish order. A plain value, freely copied; evaluating never changes it.
struct MathExpressionCompiled {
    std::vector<RPNToken> tokens;

    // The value for one set of variables, computed in 32-bit floats. Throws
    // MathExpressionError (300-304); a result that is infinite or not a number
    // is a failure (303). Intermediate values may be non-finite.
    float evaluate(const MathExpressionVariables& variables) const;

    // The same value without the error's details, for callers that only need
    // to know that there is no value (the curve sampler, sixty times a second).
    std::optional<float> evaluateIfFinite(const MathExpressionVariables& variables) const;

    // Whether a variable of exactly this name is read, e.g. "time" to know that
    // a curve changes with every frame.
    bool readsVariable(QStringView name) const;

    friend bool operator==(const MathExpressionCompiled&, const MathExpressionCompiled&) = default;
};

} // namespace halcyonite
