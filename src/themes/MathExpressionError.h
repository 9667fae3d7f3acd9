#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace halcyonite {

// Why a curve expression could not be compiled (codes 200-205) or evaluated
// (codes 300-304). The description is what the math editor shows the user.
class MathExpressionError : public std::exception {
public:
    static constexpr const char* domain = "MathExpression";

    MathExpressionError(int code, QString description);

    int code() const { return code_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // Compiling.
    static MathExpressionError emptyExpression();
    static MathExpressionError invalidNumber(const QString& run);
    static MathExpressionError unsupportedCharacter(const QString& character);
    static MathExpressionError unmatchedClosingParenthesis();
    static MathExpressionError unclosedParenthesis();
    static MathExpressionError tooLong(qsizetype maximumLength);
    // Evaluating.
    static MathExpressionError unknownVariable(const QString& name);
    static MathExpressionError unsupportedOperator(const QString& symbol);
    static MathExpressionError unsupportedFunction(const QString& name);
    static MathExpressionError nonFiniteResult();
    static MathExpressionError invalidStackState();

private:
    int code_;
    QString description_;
    QByteArray utf8_;
};

} // namespace halcyonite
