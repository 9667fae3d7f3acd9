/*
 * Builds the errors a curve expression can end in, from factories that pair a fixed code with a
 * message. The message is kept twice, as a QString for display and as UTF-8 bytes, so what() can
 * hand out a pointer without converting or allocating.
 */
#include "themes/MathExpressionError.h"

namespace halcyonite {

// Relies on the members' declaration order: description_ is filled before utf8_ converts it. The
// conversion must read the member, because the parameter has already been moved from.
MathExpressionError::MathExpressionError(int code, QString description)
    : code_(code), description_(std::move(description)), utf8_(description_.toUtf8())
{}

MathExpressionError MathExpressionError::emptyExpression()
{
    return {200, QStringLiteral("Expression cannot be empty")};
}

MathExpressionError MathExpressionError::invalidNumber(const QString& run)
{
    // A run of "1.2.3" reads: Invalid number '1.2.3'.
    return {201, QStringLiteral("Invalid number '") + run + u'\''};
}

MathExpressionError MathExpressionError::unsupportedCharacter(const QString& character)
{
    return {202, QStringLiteral("Unsupported character '") + character + u'\''};
}

MathExpressionError MathExpressionError::unmatchedClosingParenthesis()
{
    return {203, QStringLiteral("Mismatched parentheses")};
}

MathExpressionError MathExpressionError::unclosedParenthesis()
{
    // Same text as code 203, so the code alone tells the two cases apart.
    return {204, QStringLiteral("Mismatched parentheses")};
}

MathExpressionError MathExpressionError::tooLong(qsizetype maximumLength)
{
    return {205, QStringLiteral("Expression is too long (at most %1 characters)").arg(maximumLength)};
}

MathExpressionError MathExpressionError::unknownVariable(const QString& name)
{
    return {300, QStringLiteral("Unknown variable '") + name + u'\''};
}

MathExpressionError MathExpressionError::unsupportedOperator(const QString& symbol)
{
    return {301, QStringLiteral("Unsupported operator '") + symbol + u'\''};
}

MathExpressionError MathExpressionError::unsupportedFunction(const QString& name)
{
    return {302, QStringLiteral("Unsupported function '") + name + u'\''};
}

MathExpressionError MathExpressionError::nonFiniteResult()
{
    return {303, QStringLiteral("Expression evaluated to a non-finite result")};
}

MathExpressionError MathExpressionError::invalidStackState()
{
    return {304, QStringLiteral("Invalid expression stack state")};
}

} // namespace halcyonite
