#pragma once

#include "themes/MathExpressionCompiled.h"
#include "themes/RPNToken.h"

#include <QString>
#include <vector>

namespace halcyonite {

// Turns the text of a curve expression, x(t) or y(t), into tokens in reverse
// Polish order. The renderer compiles a text once, when it changes, and
// evaluates the result at every sample of the curve; the math editor compiles
// both texts on Apply only to reject a bad one with the error's description.
//
// Grammar, case-insensitive: numbers of digits with at most one point (no
// signs or exponents: "1e3" is 1 followed by the name "e3"); names of letters,
// digits and "_" starting with a letter; + - * / ^ ( ) and ",". Unary minus
// binds tighter than "^" (-2^2 is 4); "^" is right-associative. A function
// name without parentheses applies up to the next operator: sin t + 1 is
// sin(t) + 1. Unknown names compile and fail only when evaluated.
//
// All operations are pure and may be called from any thread. Failures throw
// MathExpressionError: 200 empty, 201 bad number, 202 unsupported character,
// 203 and 204 mismatched parentheses, 205 longer than maximumLength (a text
// from a scene file can be any length, and every sample of the curve walks
// the whole program).
class MathExpressionCompiler {
public:
    using Compiled = MathExpressionCompiled;
    using RPNToken = halcyonite::RPNToken;

    // What the tokenizer yields.
    struct Token {
        enum class Kind { number, identifier, oper, lparen, rparen, comma };
        Kind kind = Kind::number;
        float value = 0.0f; // when kind is number
        QString text;       // the lower-case name, or the operator symbol
        friend bool operator==(const Token&, const Token&) = default;
    };

    static constexpr qsizetype maximumLength = 1000;

    MathExpressionCompiler() = delete;

    // Callers pass text already trimmed; white space inside is skipped anyway.
    static Compiled compile(const QString& text);
    static std::vector<Token> tokenize(const QString& text);
    static std::vector<RPNToken> toRPN(const std::vector<Token>& tokens);
};

} // namespace halcyonite
